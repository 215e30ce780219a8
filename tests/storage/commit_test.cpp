/*
 * Saves of libraries that were mostly built byte by byte, in order to pin down what a commit may
 * change in the file and what it must leave alone. A typical test installs a handmade package,
 * opens it for writing, edits it and saves, then reads the result with the independent decoder or
 * through a restarted manager. Some packages have an old format, a schema that differs from the
 * manager's, or damaged stores and contents entries. A save that could lose or mix up values has
 * to be refused with a report, and the file must then stay as it was.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/storage/library_errors.h"
#include "handmade_library.h"
#include "helpers/host_stream.h"
#include "helpers/package_format.h"
#include "helpers/report_log.h"
#include "helpers/serialization.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Shared steps of the commit tests. They lean on the fixture for installing, opening and reading
// back, and the values that a handmade note does not take from its name and count are fixed here.
class CommitTest : public StoredLibraryTest {
 protected:
  /// Checks every value of a note that was made by hand with `count`.
  static void ExpectNote(const Held<IAssetLibrary>& library, const std::string& name, std::int32_t count) {
    // Name and count vary; the rest follows from them or is constant. A note "a" made with 11 must
    // show "a!" as its UIName, 11 as its count and 5 as its revision.
    const auto note = Preset(library, name);
    EXPECT_EQ(GetText(note, "BaseSchema"), "NoteSchema");
    EXPECT_EQ(GetText(note, "UIName"), name + "!");
    EXPECT_EQ(GetText(note, "description"), "about");
    EXPECT_EQ(GetInteger(note, "count"), count) << name;
    EXPECT_EQ(GetInteger(note, "revision"), 5) << name;
  }

  /// Checks that the save is refused with one report, which names `subject` and `detail`.
  void ExpectRefusal(const Held<IAssetLibrary>& library, const char* subject, const char* detail) {
    // Created right before the save, so that it collects that save's reports only. ElementsAre
    // with one matcher also fails when a second error is reported.
    ReportLog log;
    EXPECT_TRUE(RefusesToSave(library));
    EXPECT_THAT(log.errors(), ElementsAre(AllOf(HasSubstr(subject), HasSubstr(detail))));
  }

  /// The saved values, as the independent decoder finds them.
  StoredAssets Decoded() const { return DecodePackage(ReadFile(Path(kFile))); }

  /// Installs `files` with `spoil` done to them, for a manager that starts afresh.
  template <class Spoil>
  void InstallSpoiled(PackageFiles files, const Spoil& spoil) {
    RestartManager();
    // `files` was taken by value, so the caller's package stays sound and can be spoiled in
    // another way in the next round.
    spoil(files);
    Install(files);
  }

  // The new property defaults to 42. The tests look for that number in presets that were stored
  // before the property existed.
  void AddInteger(std::string_view schema, std::string_view name, PropertyFlags flags) {
    Required(Schema(schema)->AddIntegerProperty(Utf8(name), flags, Utf8(), 42, nullptr), name);
  }
};

TEST_F(CommitTest, UnchangedLibraryKeepsItsBytesInEveryFormat) {
  // With and without the version guid: a save that has nothing to store must not upgrade the older
  // format in passing.
  for (const HandmadeFormat format : {HandmadeFormat{}, HandmadeFormat{.version_guid = false}}) {
    const PackageFiles before = HandmadeLibrary({{"a", 1, {"b"}}, {"b"}}, format);
    Install(before);
    {
      const auto library = OpenForWriting(kFile);
      // These writes go to the objects that Preset hands out. The comparison of the stores below
      // demands that neither reaches the file.
      SetInteger(Preset(library, "a"), "count", 9);
      SetText(Preset(library, "a"), "BaseSchema", "CommonSchema");
      EXPECT_TRUE(Save(library));
    }
    const PackageFiles after = Saved();
    for (const char* file : {kVersionTableFile, kContentsFile, kIteratorStoreFile, kInstanceStoreFile}) {
      EXPECT_EQ(after.at(file), before.at(file)) << file;
    }
  }
}

TEST_F(CommitTest, EveryOldFormatBecomesTheCurrentOneWithAllItsValues) {
  // The three bits switch the three format flags, so 0 to 7 covers every combination. For 5, the
  // first and the third flag are set.
  for (int bits = 0; bits < 8; ++bits) {
    SCOPED_TRACE(bits);
    RestartManager();
    Install(
        HandmadeLibrary({{"a", 11, {"b"}}, {"b", 12}}, {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}));
    {
      const auto library = OpenForWriting(kFile);
      // The added preset gives the save something to write. Without it the old bytes would stay,
      // as the test above requires.
      AddPreset(library, "new", NewNote(13));
      EXPECT_TRUE(Save(library));
    }
    // The version table has to be the current one whatever the format was before, so the records
    // must all have been brought to that format too. The checks after it read them back.
    EXPECT_EQ(Saved().at(kVersionTableFile), VersionTable());
    const auto library = OpenAfresh();
    ExpectNote(library, "a", 11);
    ExpectNote(library, "b", 12);
    EXPECT_EQ(LinkCount(library, "a", "next"), 1);
    EXPECT_EQ(GetInteger(Preset(library, "new"), "count"), 13);
  }
}

TEST_F(CommitTest, NewVersionTableAloneRewritesRecordsWithoutVersionGuid) {
  Install(HandmadeLibrary({{"a", 11}}, {.version_guid = false}));
  {
    const auto library = OpenForWriting(kFile);
    // No preset is touched. The changed library version alone makes the save write, and the record
    // of "a", stored without a version guid, must still read correctly afterwards.
    library->SetVersion(2);
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  EXPECT_EQ(library->GetVersion(), 2);
  ExpectNote(library, "a", 11);
}

TEST_F(CommitTest, OldBaseSchemaFieldIsFoundBeforeOrAfterAPropertyOfADerivedSchema) {
  const HandmadeFormat old{.base_schema_in_instance_record = true};
  // The two strings mark where the value of "Axis" is put in: right after the library's name,
  // ahead of the base schema field, or after that field. A reader that expected a fixed place
  // would take one for the other.
  for (const std::string& before_axis : {Counted("lib"), Counted("lib") + Counted("NoteSchema")}) {
    PackageFiles files = HandmadeLibrary({{"a", 11}}, old);
    files[kNoteSchemaFile] =
        SchemaXml("NoteSchema", std::string(kNoteProperties) + R"(<Integer id="Axis" val="0"/>)");
    // The store is emptied and its record appended again, so the changed record is the only one
    // and gets the same id as before.
    files[kInstanceStoreFile].clear();
    AppendRecord(files[kInstanceStoreFile],
                 Replaced(InstanceRecord({"a", 11}, old), before_axis, before_axis + U32(3)));
    Install(files);

    const auto library = Open(kFile);
    ExpectNote(library, "a", 11);
    EXPECT_EQ(GetInteger(Preset(library, "a"), "Axis"), 3);
  }
}

TEST_F(CommitTest, SchemaThatGrowsWhileTheLibraryIsOpenLosesNoValue) {
  for (const char* schema : {"NoteSchema", "CommonSchema"}) {
    // Each schema, derived and base, grows once by a property of the instance record and once by
    // one of the iterator record, because the two are stored separately.
    for (const PropertyFlags flags : {PropertyFlags::Public, PropertyFlags::DefinitionIteratorData}) {
      RestartManager();
      Install(HandmadeLibrary({{"loaded", 11}, {"unread", 12}}));
      {
        const auto library = OpenForWriting(kFile);
        // Loads this preset before the schema grows. "unread" is left alone, so the save has to
        // fetch its record itself and decode it by the old layout.
        Preset(library, "loaded");
        // Made while the schema was still small, but stored after it has grown.
        const auto made_earlier = NewNote(13);
        AddInteger(schema, "Added", flags);
        AddPreset(library, "new", made_earlier);
        EXPECT_TRUE(Save(library));
        // A second growth on the same open library. The layout to decode by is now the one that
        // the save just before has written.
        AddInteger(schema, "added later", flags);
        EXPECT_TRUE(Save(library));
      }
      const auto library = OpenAfresh();
      ExpectNote(library, "loaded", 11);
      ExpectNote(library, "unread", 12);
      EXPECT_EQ(GetInteger(Preset(library, "new"), "count"), 13);
      // "unread" was stored without this property, so it must show the default, 42.
      EXPECT_EQ(GetInteger(Preset(library, "unread"), "Added"), 42);
      EXPECT_EQ(GetInteger(Preset(library, "new"), "added later"), 42);
    }
  }
}

TEST_F(CommitTest, NewerSchemaLoadedAfterOpeningReachesTheFile) {
  Install(HandmadeLibrary({{"a", 11}}));
  {
    const auto library = OpenForWriting(kFile);
    // The manager gets a schema with one more instance property and one more iterator property
    // than the library has, after the library was opened. The save must carry both into the file
    // with their defaults, without disturbing the values of "a".
    LoadSchema("NoteSchema", std::string(kNoteProperties) + R"(<Float id="depth" val="4"/>
               <String id="Author" definitionIteratorData="true" val="nobody"/>)");
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  ExpectNote(library, "a", 11);
  EXPECT_EQ(GetScalar(Preset(library, "a"), "depth"), 4);
  EXPECT_EQ(GetText(Preset(library, "a"), "Author"), "nobody");
}

TEST_F(CommitTest, PresetThatTheLibrarysSchemaCannotHoldBlocksTheSaveUntilRemoved) {
  // In each pair the manager's declaration can hold something that the library's cannot: a
  // different type, a writable value, several texts or a connection.
  const struct {
    const char* property;
    const char* in_manager;
    const char* in_library;
  } clashes[] = {
      {"count", R"(<Integer id="count" val="7"/>)", R"(<Float id="count" val="7"/>)"},
      {"count", R"(<Integer id="count" val="7"/>)", R"(<Integer id="count" readonly="true" val="7"/>)"},
      {"files", R"(<TextureURI id="files" val=""/>)", R"(<URL id="files" val=""/>)"},
      {"tint", R"(<Float id="tint" allowconnectedassets="single" val="1"/>)",
       R"(<Float id="tint" val="1"/>)"},
  };
  for (const auto& clash : clashes) {
    SCOPED_TRACE(clash.in_library);
    RestartManager();
    LoadSchema("OddSchema", clash.in_manager);
    PackageFiles files = HandmadeLibrary({{"a", 11}});
    files["lib/Schemas/OddSchema.xml"] = SchemaXml("OddSchema", clash.in_library);
    Install(files);
    const auto library = OpenForWriting(kFile);

    const auto odd = NewInstance("OddSchema");
    const std::string_view property = clash.property;
    // Each value uses just the ability that the library's schema lacks, such as two files in a
    // property that holds one there, or a connected note on a plain number.
    if (property == "count") SetInteger(odd, property, 13);
    if (property == "files") SetTexts(odd, property, {"1.png", "2.png"});
    if (property == "tint") Connect(odd, property, NewNote(1));
    AddPreset(library, "unfit", odd);
    ExpectRefusal(library, "\"unfit\"", clash.property);

    // With the unfit preset gone the same open library saves, so the refusal must have left
    // nothing half done.
    Remove(library, "unfit");
    EXPECT_TRUE(Save(library));
    EXPECT_EQ(Decoded().at("a").at("count"), "11");
  }
}

TEST_F(CommitTest, LibraryWithAClashingSchemaKeepsItsOwnPresetsButCannotGrow) {
  // The manager's NoteSchema has a Float where the library's has an Integer, so the two contradict
  // each other.
  LoadSchema("NoteSchema", Replaced(kNoteProperties, "Integer", "Float"));
  Install(HandmadeLibrary({{"a", 11}}));
  const auto library = OpenForWriting(kFile);
  // An instance made from the library's own preset carries the library's schema, so it can be
  // stored there even though the manager knows another.
  AddPreset(library, "own", Instantiate(library, "a"));
  EXPECT_TRUE(Save(library));
  EXPECT_EQ(Decoded().at("own").at("count"), "11");

  const auto other = Create("other.zip", "other");
  // Copying succeeds and the save is what fails: it is then that the schemas of both sides have to
  // be brought together.
  EXPECT_TRUE(other->CopyAssetDefinition(Preset(library, "a").get(), nullptr));
  EXPECT_FALSE(Save(other));

  // Growing the manager's schema would now have to reach the library too, and that is impossible
  // while the two contradict each other.
  AddInteger("NoteSchema", "added", PropertyFlags::Public);
  ExpectRefusal(library, "NoteSchema", "contradicts");
}

TEST_F(CommitTest, UntouchedPropertyNeedsNoField) {
  LoadSchema("NoteSchema", std::string(kNoteProperties) + R"(<Integer id="fixed" val="2"/>)");
  PackageFiles files = HandmadeLibrary({{"a", 11}});
  // Here "fixed" is readonly, while the manager lets it be written. The clash does not matter as
  // long as the new note leaves the property at its default.
  files[kNoteSchemaFile] = SchemaXml(
      "NoteSchema", std::string(kNoteProperties) + R"(<Integer id="fixed" readonly="true" val="2"/>)");
  Install(files);
  const auto library = OpenForWriting(kFile);
  AddPreset(library, "new", NewNote(13));
  EXPECT_TRUE(Save(library));
  EXPECT_EQ(Decoded().at("new").at("count"), "13");
}

TEST_F(CommitTest, TextureStaysEmbeddedInALibraryThatDeclaresAPlainUri) {
  LoadSchema("NoteSchema", kNoteProperties);
  {
    const auto library = Create(kFile, "lib", 1);
    AddPreset(library, "old", NewNote(1));
    EXPECT_TRUE(Save(library));
  }
  RestartManager();
  // The manager now has a texture property where the stored schema has a plain URL, so the note's
  // file must be embedded by what the manager says and stored by what the library can hold.
  LoadSchema("NoteSchema", Replaced(kNoteProperties, "URL", "TextureURI"));
  const auto library = OpenForWriting(kFile);
  const auto note = NewNote(13, folder_.Write("bark.png", "bark"));
  Connect(note, "next", NewNote(14));
  AddPreset(library, "new", note);
  EXPECT_TRUE(Save(library));

  // Once the image is deleted, the second save can only keep what the first one embedded. Falling
  // back to the path on disk would lose the file.
  std::filesystem::remove(Path("bark.png"));
  // Adding "new" also stored the note connected to its "next", and it is addressed here as
  // "new_next". Removing it gives the second save a change to write.
  Remove(library, "new_next");
  EXPECT_TRUE(Save(library));
  EXPECT_EQ(Decoded().at("new").at("file"), "'qel:?asset=/lib/Resources/new/file/0/bark_png'");
}

TEST_F(CommitTest, GrowthFromAnotherLibraryReachesLoadedUnreadAndCopiedPresets) {
  LoadSchema("NoteSchema", std::string(kNoteProperties) + R"(<Integer id="depth" val="4"/>
             <String id="Author" definitionIteratorData="true" val="nobody"/>)");
  {
    const auto newer = Create("newer.zip", "newer");
    const auto note = NewNote(13);
    // Values other than the defaults 4 and "nobody", so the copied preset can be told from the
    // ones that merely grow.
    SetInteger(note, "depth", 9);
    SetText(note, "Author", "me");
    AddPreset(newer, "copied", note);
    EXPECT_TRUE(Save(newer));
  }
  RestartManager();
  // Three states of a stored preset: one loaded before the growth, one never read before the save,
  // and one whose record is cut short by six.
  Install(HandmadeLibrary({{"loaded", 11}, {"unread", 12, {"loaded"}}, {.name = "short", .cut = 6}}));
  const auto library = OpenForWriting(kFile);
  Preset(library, "loaded");
  const auto newer = Open("newer.zip");
  EXPECT_TRUE(library->CopyAssetDefinition(Preset(newer, "copied").get(), nullptr));
  // The copied preset brings a larger schema, so all the records would have to be written anew.
  // That cannot be done for "short", whose values are not fully known.
  ExpectRefusal(library, "\"short\"", "could not be read");
  Remove(library, "short");

  // The second save starts from what the first has written, so it shows that the state in memory
  // still agrees with the file.
  for (int save = 0; save < 2; ++save) EXPECT_TRUE(Save(library));
  const StoredAssets saved = Decoded();
  EXPECT_EQ(saved.at("loaded").at("count"), "11");
  // Not given in the old record, so it takes the default of the new schema, whereas "copied" below
  // keeps its own 9.
  EXPECT_EQ(saved.at("unread").at("depth"), "4");
  EXPECT_EQ(saved.at("unread").at("next->"), "(True, ['loaded'])");
  EXPECT_EQ(saved.at("copied").at("depth"), "9");
  EXPECT_EQ(saved.at("copied").at("Author"), "'me'");
}

TEST_F(CommitTest, RecordWithBytesLeftOverIsReadButNeverRewritten) {
  PackageFiles files = HandmadeLibrary({{"long", 11}});
  files[kInstanceStoreFile].clear();
  // Four bytes follow the last known field. The values before them decode, but rewriting the
  // record would drop bytes that nobody could interpret.
  AppendRecord(files[kInstanceStoreFile], InstanceRecord({"long", 11}, {}) + U32(99));
  Install(files);
  const auto library = OpenForWriting(kFile);
  ExpectNote(library, "long", 11);
  // Saves without trouble, because nothing calls for this record to be written.
  EXPECT_TRUE(Save(library));
  // A longer schema means a longer record, so now "long" would have to be rewritten, and the save
  // is refused.
  AddInteger("NoteSchema", "Added", PropertyFlags::Public);
  ExpectRefusal(library, "\"long\"", "could not be read");
}

TEST_F(CommitTest, DanglingRecordIdDoesNotComeToNameANewRecord) {
  // The contents entry names instance record 1. Records added later must not take that number, or
  // "dangling" would suddenly show their values.
  Install(HandmadeLibrary({{.name = "dangling", .instance_id = 1}}));
  {
    const auto library = OpenForWriting(kFile);
    // Two saves with one preset each, so that more than one new record id is handed out after the
    // dangling one.
    for (const char* name : {"first", "second"}) {
      AddPreset(library, name, NewNote(13));
      EXPECT_TRUE(Save(library));
    }
  }
  const auto library = OpenAfresh();
  // Still 7. If a new record had been given the id 1, this would read 13.
  EXPECT_EQ(GetInteger(Preset(library, "dangling"), "count"), 7);
  for (const char* name : {"first", "second"}) EXPECT_EQ(GetInteger(Preset(library, name), "count"), 13);
}

TEST_F(CommitTest, DamagedAssetsStayAsTheyWere) {
  // One preset with a schema that the library does not hold, and one whose record is too short.
  const PackageFiles before =
      HandmadeLibrary({{.name = "alien", .schema = "Unknown"}, {.name = "short", .cut = 6}});
  Install(before);
  {
    const auto library = OpenForWriting(kFile);
    AddPreset(library, "written", NewNote(13));
    EXPECT_TRUE(Save(library));
  }
  const PackageFiles after = Saved();
  for (const char* file : {kContentsFile, kIteratorStoreFile, kInstanceStoreFile}) {
    // The old bytes must be a prefix of the new ones: what is added goes behind them, and neither
    // the records nor the headers in front of them may change.
    EXPECT_THAT(after.at(file), testing::StartsWith(before.at(file))) << file;
  }
}

TEST_F(CommitTest, DamagedAssetThatWouldNeedWritingBlocksTheSaveUntilRemoved) {
  Install(HandmadeLibrary({{"a", 11}, {.name = "short", .cut = 6}}));
  {
    const auto library = OpenForWriting(kFile);
    AddInteger("NoteSchema", "Added", PropertyFlags::DefinitionIteratorData);
    // Asked twice, since a refusal must not count as a save: the need to write the records has to
    // persist until the obstacle is gone.
    EXPECT_TRUE(RefusesToSave(library));
    EXPECT_TRUE(RefusesToSave(library));
    EXPECT_TRUE(Remove(library, "short"));
    EXPECT_TRUE(Save(library));
  }
  ExpectNote(OpenAfresh(), "a", 11);
}

TEST_F(CommitTest, OldFormatWithADamagedAssetIsNotHalfUpgraded) {
  Install(HandmadeLibrary({{.name = "short", .cut = 6}}, {.version_guid = false}));
  const auto library = OpenForWriting(kFile);
  // Storing a preset would bring the whole library to the current format, which means rewriting
  // "short" as well. Since that is impossible, the save has to be refused as a whole; a mix of
  // formats could not be described by one version table.
  AddPreset(library, "new", NewNote(13));
  EXPECT_TRUE(RefusesToSave(library));
}

/// A library to damage, and by its instance store: "a" in the blocks 0 and 1, "a_next" in 2, "b" in 3 and 4.
const Note kNoteB{"b", 12, {}, std::string(150, 'y')};

/// A file that no value refers to, which the library never reads unless asked.
constexpr char kEmbeddedFile[] = "lib/Resources/a/file/0/a_png";

PackageFiles LibraryToDamage() {
  // A block carries 128 bytes of its record, so the 150 letters alone push "a" and "b" into a
  // second block, while "a_next" fits in one. The damages below rely on these block numbers.
  PackageFiles files =
      HandmadeLibrary({{"a", 11, {"a_next"}, std::string(150, 'x')}, {"a_next", 58}, kNoteB});
  files[kEmbeddedFile] = RandomBytes(300);
  return files;
}

// Each block begins with the number of the next block of its record, followed by the count of
// bytes used in it. In the header of the store, the eight bytes from offset 4 hold two block
// numbers of the free chain, the first being where the chain starts.
constexpr std::size_t kBlockOffset[] = {BlockOffset(0), BlockOffset(1), BlockOffset(2), BlockOffset(3),
                                        BlockOffset(4)};

/// Gives the text "file" of "a_next", which its count 58 comes before, a length beyond the end of the record.
void SpoilConnectedAsset(PackageFiles& files) {
  const std::string record = InstanceRecord({"a_next", 58}, {});
  // The count takes four bytes, and the length of the text follows at once. Setting its lowest
  // byte to 0x80 makes the length at least 128, more than is left in a record that fits in one
  // block.
  files[kInstanceStoreFile][kBlockOffset[2] + kBlockHeader + record.find(U32(58)) + 4] = '\x80';
}

TEST_F(CommitTest, DamagedLibraryIsRefusedOrKeptButNeverOverwritten) {
  // Each row says how to spoil the package, whether it still opens and, if the save is to be
  // refused, what the report names. Without a subject the save must succeed.
  const struct {
    const char* name;
    void (*spoil)(PackageFiles&);
    bool opens = true;
    /// What the report of the refused save names; nothing if the save succeeds.
    const char* subject = nullptr;
    const char* detail = nullptr;
    /// An entry whose central header says that it is a folder, though its name does not end in '/'.
    const char* marked_as_folder = nullptr;
  } damages[] = {
      {"sound", [](PackageFiles&) {}},
      {"folder attribute on an embedded file", [](PackageFiles&) {}, true, nullptr, nullptr, kEmbeddedFile},
      {"folder attribute on a stream", [](PackageFiles&) {}, true, nullptr, nullptr, kVersionTableFile},
      {"folder attribute on a package part",
       [](PackageFiles& files) { files["[Content_Types].xml"] = "<Types/>"; }, true, nullptr, nullptr,
       "[Content_Types].xml"},
      {"folder attribute on a folder's properties",
       [](PackageFiles& files) {
         files["lib/core.xml"] =
             R"(<root version="1" name="root"><group name="content">)"
             R"(<node name="asset" class="schema.quorvane.package.1.asset"/></group></root>)";
       },
       true, nullptr, nullptr, "lib/core.xml"},
      {"folder attribute on a folder's connections",
       [](PackageFiles& files) {
         files["lib/cnx.xml"] = R"(<root version="1" name="root"><group name="default"/></root>)";
       },
       true, nullptr, nullptr, "lib/cnx.xml"},
      {"lost iterator store", [](PackageFiles& files) { files.erase(kIteratorStoreFile); }, false},
      {"lost instance store", [](PackageFiles& files) { files.erase(kInstanceStoreFile); }, false},
      {"connected asset with a wrong length", SpoilConnectedAsset, true, "Cannot save the asset",
       "could not be read"},
      {"store cut inside a record",
       [](PackageFiles& files) {
         // The record of "b" fills the 128 bytes of block 3, and the rest is in block 4. Ending
         // the store five bytes before the end of that rest cuts into the record itself, not just
         // into unused space.
         const std::size_t used_in_last_block = InstanceRecord(kNoteB, {}).size() - 128;
         files[kInstanceStoreFile].resize(kBlockOffset[4] + kBlockHeader + used_in_last_block - 5);
       },
       true, "\"lib\"", "InstanceProperties.bin"},
      {"free chain into a record",
       [](PackageFiles& files) { files[kInstanceStoreFile].replace(4, 8, U32(4) + U32(4)); }, true, "\"lib\"",
       "InstanceProperties.bin"},
      {"records that share a tail",
       [](PackageFiles& files) { files[kInstanceStoreFile].replace(kBlockOffset[3], 4, U32(1)); }, true,
       "\"lib\"", "InstanceProperties.bin"},
      {"free chain into an iterator record",
       [](PackageFiles& files) { files[kIteratorStoreFile].replace(4, 8, U32(1) + U32(1)); }, true, "\"lib\"",
       "DefinitionIteratorProperties.bin"},
  };
  for (const auto& damage : damages) {
    // A working copy and a library opened in place are both tried, since neither way of writing
    // may overwrite a damaged file.
    for (const bool working_copy : {false, true}) {
      SCOPED_TRACE(std::string(damage.name) + (working_copy ? " on a working copy" : " in place"));
      RestartManager();
      PackageFiles files = LibraryToDamage();
      damage.spoil(files);
      std::string before = MakeZipOf(files);
      // Done on the finished zip bytes, because the attribute is in the central header and not in
      // the content that PackageFiles describes.
      if (damage.marked_as_folder) MarkAsFolder(before, damage.marked_as_folder);
      folder_.Write(kFile, before);

      const auto path = Utf8(Path(kFile));
      // Opened for reading first. The two lost stores are the cases in which this and the opening
      // for writing must fail.
      EXPECT_EQ(Hold(manager().OpenAssetLibrary(path)) != nullptr, damage.opens);
      if (const auto library = Hold(working_copy ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                                                 : manager().OpenAssetLibraryForWriting(path));
          library) {
        // Read before the edits: damage to a store or a folder attribute on the entry must not
        // make the embedded file unreadable.
        EXPECT_EQ(ReadResource(library, std::string("qel:?asset=/") + kEmbeddedFile),
                  files.at(kEmbeddedFile));
        // Replacing "a" by an instance of itself changes no value but forces its records to be
        // written again, along with the asset connected to it. That is what brings a damaged
        // "a_next" to light.
        EXPECT_TRUE(Replace(library, "a", Instantiate(library, "a")));
        // A new record needs free or added blocks, so the save has to trust the free chain and the
        // end of the store. Both are spoiled in some of the cases.
        EXPECT_TRUE(AddPreset(library, "new", NewNote(13)));
        if (damage.subject) {
          ExpectRefusal(library, damage.subject, damage.detail);
        } else {
          EXPECT_TRUE(Save(library));
        }
      } else {
        EXPECT_FALSE(damage.opens);
      }
      if (damage.subject || !damage.opens) {
        // Byte for byte, because a refused save must not even repack the zip.
        EXPECT_EQ(ReadFile(Path(kFile)), before);
      } else {
        EXPECT_EQ(Saved().at(kEmbeddedFile), files.at(kEmbeddedFile));
        // Not edited here, so "b" has to come through the save with its record unharmed.
        ExpectNote(OpenAfresh(), "b", 12);
      }
    }
  }
}

TEST_F(CommitTest, EmptyEntryWithTheFolderAttributeIsAFolderOnlyAboveAnotherEntry) {
  const std::string data = RandomBytes(300);
  const std::string folder = "lib/Resources/a/file/0";
  // An empty entry with the attribute can be a file or a folder. The cases tell them apart by
  // whether another entry lies below it, in either order of listing.
  const struct {
    const char* what;
    /// Behind the other files of the library, in this order.
    std::vector<ZipEntry> resources;
    std::string marked;  ///< The entry that has the folder attribute.
    std::string embedded;
  } cases[] = {
      {"an empty embedded file", {{kEmbeddedFile, ""}}, kEmbeddedFile, ""},
      {"its folder, listed before it", {{folder, ""}, {kEmbeddedFile, data}}, folder, data},
      {"its folder, listed after it", {{kEmbeddedFile, data}, {folder, ""}}, folder, data},
      {"an empty folder named with '/'",
       {{kEmbeddedFile, data}, {"lib/Resources/b/", ""}},
       "lib/Resources/b/",
       data},
  };
  const std::string resource = std::string("qel:?asset=/") + kEmbeddedFile;
  for (const auto& [what, resources, marked, embedded] : cases) {
    for (const bool working_copy : {false, true}) {
      SCOPED_TRACE(std::string(what) + (working_copy ? " on a working copy" : " in place"));
      RestartManager();
      PackageFiles files = LibraryToDamage();
      files.erase(kEmbeddedFile);
      // A list and not a map, because the position of the folder entry, before or after the file
      // in it, is what two of the cases are about.
      std::vector<ZipEntry> entries;
      for (const auto& [name, content] : files) entries.push_back({name, content});
      entries.insert(entries.end(), resources.begin(), resources.end());
      // Stored without compression, so that an entry's bytes in the archive are simply its
      // content.
      std::string before = MakeZip(entries, ZipMethod::kStored);
      MarkAsFolder(before, marked);
      folder_.Write(kFile, before);

      EXPECT_EQ(ReadResource(Open(kFile), resource), embedded);
      // The manager starts afresh, so that the library is opened for writing without anything left
      // from the reading above.
      RestartManager();
      {
        const auto path = Utf8(Path(kFile));
        const auto library =
            Hold(Required(working_copy ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                                       : manager().OpenAssetLibraryForWriting(path),
                          kFile));
        EXPECT_TRUE(AddPreset(library, "new", NewNote(13)));
        EXPECT_TRUE(Save(library));
      }
      // Never read by the save, the file is copied as it is stored, and nothing is put below it.
      const std::string after = ReadFile(Path(kFile));
      // Compares the entry as it is stored. A save that unpacked the file and packed it again, or
      // took it for a folder, would show here.
      EXPECT_EQ(StoredEntry(after, kEmbeddedFile), StoredEntry(before, kEmbeddedFile));
      for (const auto& [name, content] : ZipFiles(after)) {
        // If the save had taken the file for a folder, new parts could have landed under its name.
        EXPECT_FALSE(name.starts_with(kEmbeddedFile + std::string("/"))) << name;
      }
      const auto library = OpenAfresh();
      EXPECT_EQ(ReadResource(library, resource), embedded);
      EXPECT_EQ(GetInteger(Preset(library, "new"), "count"), 13);
    }
  }
}

TEST_F(CommitTest, CopiesOfADamagedAssetAreDamagedAndTheOtherPresetsSaveAsBefore) {
  PackageFiles files = LibraryToDamage();
  SpoilConnectedAsset(files);
  Install(files);
  const auto library = OpenForWriting(kFile);
  // "b" is not connected to the damaged asset, so writing it again is allowed, and the save must
  // not be held up by "a_next".
  EXPECT_TRUE(Replace(library, "b", Instantiate(library, "b")));
  EXPECT_TRUE(Save(library));
  // Block 2 holds the damaged record of "a_next". It has to survive the save with its damage,
  // neither repaired nor reused.
  EXPECT_EQ(Saved().at(kInstanceStoreFile).substr(kBlockOffset[2], kBlock),
            files[kInstanceStoreFile].substr(kBlockOffset[2], kBlock));

  // The instance of "a" brings the connected "a_next" with it, whose values could not be read in
  // full, so the copy counts as damaged as well.
  EXPECT_TRUE(AddPreset(library, "copy", Instantiate(library, "a")));
  ExpectRefusal(library, "Cannot save the asset", "could not be read");

  const auto other = Create("other.zip", "other");
  // The damage travels with the definition: the target library is sound, and still its save must
  // fail with one report.
  EXPECT_TRUE(other->CopyAssetDefinition(Preset(library, "a").get(), nullptr));
  ReportLog log;
  EXPECT_FALSE(Save(other));
  EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("could not be read")));
}

TEST_F(CommitTest, EntriesThatReadingSkipsAreKeptWithTheRecordsTheyName) {
  PackageFiles with_c = LibraryToDamage();
  // Records for "c" are put in both stores without an entry in the contents. Each case then adds
  // an entry that names one or both of them but that reading passes over.
  const std::uint32_t iterator_of_c = AppendRecord(with_c[kIteratorStoreFile], IteratorRecord({"c", 3}, {}));
  const std::uint32_t instance_of_c = AppendRecord(with_c[kInstanceStoreFile], InstanceRecord({"c", 3}, {}));
  constexpr std::uint32_t kInstanceRecordOfA = 0;
  // An entry is skipped if it lacks one of its records or if a later entry has the same name. In
  // the last case the entry names the record of "a", which the first edit removes, so those blocks
  // must stay in use although their preset is gone.
  const struct {
    const char* name;
    const char* entry_name;
    std::uint32_t iterator_record, instance_record;
  } entries[] = {
      {"no iterator record", "c", kNoRecordId, instance_of_c},
      {"no instance record", "c", iterator_of_c, kNoRecordId},
      {"the name of a later entry", "b", iterator_of_c, instance_of_c},
      {"no iterator record, and the instance record of a removed preset", "c", kNoRecordId,
       kInstanceRecordOfA},
  };
  for (const auto& skipped : entries) {
    for (const bool working_copy : {false, true}) {
      SCOPED_TRACE(std::string(skipped.name) + (working_copy ? " on a working copy" : " in place"));
      const std::string entry =
          ContentsEntry(skipped.entry_name, skipped.iterator_record, skipped.instance_record, "NoteSchema");
      // The entry is put in front, so that the real "b" comes later and hides the one with its
      // name.
      InstallSpoiled(with_c,
                     [&](PackageFiles& files) { files[kContentsFile] = entry + files[kContentsFile]; });
      const auto open_for_writing = [&] {
        RestartManager();
        const auto path = Utf8(Path(kFile));
        return Hold(Required(working_copy ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                                          : manager().OpenAssetLibraryForWriting(path),
                             kFile));
      };
      const auto expect_kept = [&] {
        const PackageFiles saved = Saved();
        // The skipped entry must still be in the contents byte for byte. Its records are compared
        // next, with the copy taken before any save.
        EXPECT_THAT(saved.at(kContentsFile), HasSubstr(entry));
        for (const auto& [store, id] : {std::pair(kIteratorStoreFile, skipped.iterator_record),
                                        std::pair(kInstanceStoreFile, skipped.instance_record)}) {
          if (id != kNoRecordId) {
            EXPECT_EQ(RecordBlocks(saved.at(store), id), RecordBlocks(with_c.at(store), id)) << store;
          }
        }
      };
      // Each save begins with a library that the one before it wrote.
      const struct {
        std::function<void(const Held<IAssetLibrary>&)> edit;
        std::vector<std::string> presets;
        bool grows_the_instance_store = false;
      } saves[] = {
          {[this](const Held<IAssetLibrary>& library) {
             EXPECT_TRUE(Remove(library, "a"));
             EXPECT_TRUE(AddPreset(library, "new", NewNote(13)));
           },
           {"a_next", "b", "new"}},
          {[](const Held<IAssetLibrary>& library) {
             const auto b = Instantiate(library, "b");
             SetInteger(b, "count", 14);
             EXPECT_TRUE(Replace(library, "b", b));
           },
           {"a_next", "b", "new"}},
          // The instance record of "grown" is longer than all the free blocks together.
          {[this](const Held<IAssetLibrary>& library) {
             EXPECT_TRUE(Remove(library, "a_next"));
             EXPECT_TRUE(AddPreset(library, "grown", NewNote(15, std::string(600, 'g'))));
           },
           {"b", "grown", "new"},
           true},
      };
      for (const auto& [edit, presets, grows_the_instance_store] : saves) {
        // Measured before the edit, so that the third save can be shown to have lengthened the
        // store and not squeezed "grown" into the blocks of the skipped entry.
        const std::size_t instances = Saved().at(kInstanceStoreFile).size();
        {
          const auto library = open_for_writing();
          edit(library);
          EXPECT_TRUE(Save(library));
        }
        expect_kept();
        if (grows_the_instance_store) {
          EXPECT_GT(Saved().at(kInstanceStoreFile).size(), instances);
        }
        // The names must be just the visible presets; the skipped entry must not turn into one
        // after any of the saves.
        EXPECT_EQ(PresetNames(OpenAfresh()), presets);
      }
      const auto library = OpenAfresh();
      EXPECT_EQ(GetInteger(Preset(library, "b"), "count"), 14);
      EXPECT_EQ(GetInteger(Preset(library, "new"), "count"), 13);
      EXPECT_EQ(GetInteger(Preset(library, "grown"), "count"), 15);
    }
  }
}

TEST_F(CommitTest, PresetWhoseRecordAnotherEntryNamesTooReadsInFullButIsNotStoredAgain) {
  PackageFiles with_c = LibraryToDamage();
  const std::uint32_t iterator_of_c = AppendRecord(with_c[kIteratorStoreFile], IteratorRecord({"c", 3}, {}));
  const std::uint32_t instance_of_c = AppendRecord(with_c[kInstanceStoreFile], InstanceRecord({"c", 3}, {}));
  constexpr std::uint32_t kIteratorRecordOfA = 0, kInstanceRecordOfA = 0;
  // Takes the entry by value and keeps a copy in the returned function, which runs long after the
  // argument is gone.
  const auto entry_before = [](std::string entry) {
    return [entry](PackageFiles& files) { files[kContentsFile] = entry + files[kContentsFile]; };
  };
  // The full text is compared, so the case also checks that the reason is the sharing and not a
  // failure to read. A record used by two entries can be complete and still hold the other one's
  // values.
  const std::string shared =
      "Cannot save the asset \"a\": its records are another entry's too, so what was read from them may be "
      "that one's.";
  // The first four cases let another entry name a record of "a", once through an entry that is
  // itself a preset. The last has no second entry but a record that breaks off.
  const struct {
    const char* name;
    std::function<void(PackageFiles&)> spoil;
    std::string report;
  } cases[] = {
      {"entry without an iterator record",
       entry_before(ContentsEntry("c", kNoRecordId, kInstanceRecordOfA, "NoteSchema")), shared},
      {"entry without an instance record",
       entry_before(ContentsEntry("c", kIteratorRecordOfA, kNoRecordId, "NoteSchema")), shared},
      {"entry that a later one of its name hides",
       entry_before(ContentsEntry("b", iterator_of_c, kInstanceRecordOfA, "NoteSchema")), shared},
      {"preset", entry_before(ContentsEntry("c", kIteratorRecordOfA, instance_of_c, "NoteSchema")), shared},
      // The second block of the instance record of "a" ends inside its text "file".
      {"record that ends too soon",
       [](PackageFiles& files) { files[kInstanceStoreFile][kBlockOffset[1] + 4] = 1; },
       "Cannot save the asset \"a\": it could not be read in full, and would have to be written again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSpoiled(with_c, c.spoil);
    const auto library = OpenForWriting(kFile);
    // Sharing alone does not stop the reading: all the values of "a" are still there. In the last
    // case the record breaks off, so this check is left out.
    if (c.report == shared) ExpectNote(library, "a", 11);
    // Forces "a" to be written again. Untouched, it could stay as it is stored.
    EXPECT_TRUE(Replace(library, "a", Instantiate(library, "a")));
    ReportLog log;
    EXPECT_TRUE(RefusesToSave(library));
    EXPECT_THAT(log.errors(), ElementsAre(c.report));
  }
}

TEST_F(CommitTest, EntryThatReadingSkipsAndThatNamesABlockThatWritingMayTakeMakesEverySaveFail) {
  // Saved once "gone" was removed, so that each store begins its free chain with the blocks of "gone".
  Install(HandmadeLibrary({{"a", 11}, {"gone", 9, {}, std::string(150, 'g')}, kNoteB}));
  {
    const auto library = OpenForWriting(kFile);
    EXPECT_TRUE(Remove(library, "gone"));
    EXPECT_TRUE(Save(library));
  }
  const PackageFiles with_free_blocks = Saved();
  const auto first_free = [&](const char* store) {
    // The start of the free chain, read from offset 4 of the header of the store.
    std::uint32_t block;
    std::memcpy(&block, with_free_blocks.at(store).data() + 4, sizeof block);
    return block;
  };
  const std::uint32_t free_iterator = first_free(kIteratorStoreFile);
  const std::uint32_t free_instance = first_free(kInstanceStoreFile);
  // Makes sure that the chain is not empty. Otherwise the cases below would name no free block,
  // and would test nothing.
  ASSERT_NE(free_instance, kNoRecordId);
  // Blocks are counted in order of writing. In the instance store "a" has 0, "gone" has 1 and 2,
  // and "b" starts at 3; in the iterator store each has one block, which puts "b" at 2.
  constexpr std::uint32_t kIteratorRecordOfB = 2, kInstanceRecordOfB = 3;
  // Where each store ends, and so where it grows.
  const auto end_of = [&](const char* store) {
    // The header is not a block, so it is taken off first. The number of blocks is at the same
    // time the number of the next one to be appended.
    return static_cast<std::uint32_t>((with_free_blocks.at(store).size() - kStoreHeader) / kBlock);
  };
  const std::uint32_t end_of_iterators = end_of(kIteratorStoreFile);
  const std::uint32_t end_of_instances = end_of(kInstanceStoreFile);
  // No store below 4 GiB reaches this block.
  constexpr std::uint32_t kBeyondTheLongestStore = 0x20000000;

  const auto damaged = [](const char* store) {
    return std::string("Cannot save the library \"lib\": its record store \"") + store +
           "\" is damaged, and writing it could overwrite records.";
  };
  // A refusal is expected where an entry that is no preset names a block that this save could hand
  // to a new record: a free one, one of the removed "b", or one where the store grows. The report
  // names the store concerned. An entry that is a preset itself does not block the save.
  const struct {
    const char* name;
    std::string entry;
    /// The report of the refused save; nothing if the save succeeds.
    std::optional<std::string> report;
  } cases[] = {
      {"sound", "", std::nullopt},
      {"entry that a later one of its name hides",
       ContentsEntry("b", free_iterator, free_instance, "NoteSchema"), damaged(kInstanceStoreFile)},
      {"hidden entry that names a free iterator block only",
       ContentsEntry("b", free_iterator, kInstanceRecordOfB, "NoteSchema"), damaged(kIteratorStoreFile)},
      {"hidden entry that names a free instance block only",
       ContentsEntry("b", kIteratorRecordOfB, free_instance, "NoteSchema"), damaged(kInstanceStoreFile)},
      {"entry without an iterator record", ContentsEntry("c", kNoRecordId, free_instance, "NoteSchema"),
       damaged(kInstanceStoreFile)},
      {"entry without an iterator record, at the second block of a record",
       ContentsEntry("c", kNoRecordId, kInstanceRecordOfB + 1, "NoteSchema"), damaged(kInstanceStoreFile)},
      {"entry without an iterator record, at the end of the store",
       ContentsEntry("c", kNoRecordId, end_of_instances, "NoteSchema"), damaged(kInstanceStoreFile)},
      {"hidden entry past the end of the iterator store only",
       ContentsEntry("b", end_of_iterators + 3, kInstanceRecordOfB, "NoteSchema"),
       damaged(kIteratorStoreFile)},
      {"entry without an instance record, beyond the longest store",
       ContentsEntry("c", kBeyondTheLongestStore, kNoRecordId, "NoteSchema"), std::nullopt},
      // A preset of defaults, which can be removed; so it is damaged, and the others save.
      {"preset", ContentsEntry("c", free_iterator, free_instance, "NoteSchema"), std::nullopt},
      {"preset past the end of the stores",
       ContentsEntry("c", end_of_iterators, end_of_instances, "NoteSchema"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSpoiled(with_free_blocks,
                   [&](PackageFiles& files) { files[kContentsFile] = c.entry + files[kContentsFile]; });
    {
      const auto library = OpenForWriting(kFile);
      ExpectNote(library, "b", 12);
      // Frees the blocks of "b", which matters for the case whose entry points at the second of
      // them, block 4.
      EXPECT_TRUE(Remove(library, "b"));
      // Its instance record is longer than the free blocks, and goes to the end of its store.
      EXPECT_TRUE(AddPreset(library, "new", NewNote(13, std::string(600, 'n'))));
      if (c.report) {
        ReportLog log;
        EXPECT_TRUE(RefusesToSave(library));
        EXPECT_THAT(log.errors(), ElementsAre(*c.report));
      } else {
        EXPECT_TRUE(Save(library));
      }
    }
    {
      const auto library = OpenAfresh();
      ExpectNote(library, "a", 11);
      const bool lists_b = std::ranges::count(PresetNames(library), "b") == 1;
      // "b" was removed before the save, so finding it again means that the refused save left the
      // file alone, and missing it means that the other save took effect.
      EXPECT_EQ(lists_b, c.report.has_value());
      if (lists_b) ExpectNote(library, "b", 12);
      EXPECT_EQ(std::ranges::count(PresetNames(library), "new"), c.report ? 0 : 1);
    }
    // After a successful save the library is opened and changed once more, because that save must
    // not have left a file which the next one has to refuse.
    if (!c.report) {
      const auto library = OpenForWriting(kFile);
      EXPECT_EQ(GetInteger(Preset(library, "new"), "count"), 13);
      const auto a = Instantiate(library, "a");
      SetInteger(a, "count", 14);
      EXPECT_TRUE(Replace(library, "a", a));
      EXPECT_TRUE(Save(library));
    }
  }
}

/// Notes of one layout, so that the record of either decodes with the other's tail. By the instance store:
/// "a" in the blocks 0 and 1, "b" in 2 and 3, "c" in 4; by the iterator store, in the blocks 0, 1 and 2.
std::vector<Note> LikeNotes() {
  // The first two differ only in name, count and the letter that fills "file", so their records
  // are equally long. A chain from one into the other's second block therefore decodes without an
  // error, and only the sharing of blocks can give it away.
  return {{"a", 11, {}, std::string(150, 'x')}, {"b", 12, {}, std::string(150, 'y')}, {"c", 13}};
}

PackageFiles LibraryOfLikeNotes() { return HandmadeLibrary(LikeNotes()); }

/// The same as a serialized stream of instances, whose records name a definition too; in the same blocks.
PackageFiles StreamOfLikeNotes() {
  PackageFiles files = LibraryOfLikeNotes();
  std::string& store = files[kInstanceStoreFile];
  store.clear();
  for (const Note& note : LikeNotes()) {
    // The extra field goes behind the schema and the name. Replacing the two together makes sure
    // that the right place is found, even if one of these texts occurs elsewhere in the record.
    const std::string names = Counted(note.schema) + Counted(note.name);
    AppendRecord(store, Replaced(InstanceRecord(note, {}), names, names + Counted("note")));
  }
  return files;
}

TEST_F(CommitTest, PresetsThatShareRecordsAreDamagedAndTheOthersCopyAsBefore) {
  // Must match the handmade entry byte for byte, because the cases below find it in the contents
  // by its text and put another one in its place.
  const std::string entry_of_b = ContentsEntry("b", 1, 2, "NoteSchema");
  const struct {
    const char* name;
    std::function<void(PackageFiles&)> spoil;
    // The presets whose copies must not be saved. Where two presets share a block both are listed,
    // since the file does not tell whose it is.
    std::set<std::string> damaged;
    /// What the report of a refused save of a copy says.
    const char* reason = "could not be read in full";
  } damages[] = {
      // The first block of "b" loses a bit of the number of its next one, 3, and leads to 1, the tail of "a".
      {"chain into the tail of another record",
       [](PackageFiles& files) { files[kInstanceStoreFile][kBlockOffset[2]] ^= 2; },
       {"a", "b"}},
      {"id of another preset's instance record",
       [&](PackageFiles& files) {
         files[kContentsFile] =
             Replaced(files[kContentsFile], entry_of_b, ContentsEntry("b", 1, 0, "NoteSchema"));
       },
       {"a", "b"},
       "are another entry's too"},
      {"id of another preset's iterator record",
       [&](PackageFiles& files) {
         files[kContentsFile] =
             Replaced(files[kContentsFile], entry_of_b, ContentsEntry("b", 0, 2, "NoteSchema"));
       },
       {"a", "b"},
       "are another entry's too"},
      // The free chain starts at 3, the tail of "b".
      {"chain into the free chain",
       [](PackageFiles& files) { files[kInstanceStoreFile].replace(4, 8, U32(3) + U32(3)); },
       {"b"}},
      {"entry given twice", [&](PackageFiles& files) { files[kContentsFile] += entry_of_b; }, {}},
  };
  const std::pair<std::string, std::int32_t> presets[] = {{"a", 11}, {"b", 12}, {"c", 13}};
  // Numbers the target files, so that every copy goes into a library of its own and no result
  // depends on an earlier one.
  int libraries = 0;
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    InstallSpoiled(LibraryOfLikeNotes(), damage.spoil);
    const auto library = Open(kFile);
    // "a" still reads correctly in every case, even where its copies are refused. "b" is not
    // checked, as what it reads can be the values of "a".
    ExpectNote(library, "a", 11);
    ExpectNote(library, "c", 13);

    for (const auto& [name, count] : presets) {
      SCOPED_TRACE(name);
      const bool damaged = damage.damaged.contains(name);
      const auto copied = Create(std::to_string(++libraries) + ".zip");
      const auto stored = Create(std::to_string(++libraries) + ".zip");
      // The two ways of copying are tried side by side: the definition is copied as it is, or an
      // instance is made from the preset and stored as a new one.
      EXPECT_TRUE(copied->CopyAssetDefinition(Preset(library, name).get(), nullptr));
      EXPECT_TRUE(AddPreset(stored, name, Instantiate(library, name)));
      for (const auto* other : {&copied, &stored}) {
        ReportLog log;
        EXPECT_EQ(Save(*other), !damaged);
        if (damaged) {
          EXPECT_THAT(log.errors(), ElementsAre(HasSubstr(damage.reason)));
        } else {
          EXPECT_EQ(GetInteger(Preset(*other, name), "count"), count);
        }
      }
    }
  }
}

TEST_F(CommitTest, SharedPresetIsDamagedInWhicheverCopyIsMadeFirst) {
  // The first block of "b" leads into the tail of "a", as above; "c" is sound.
  const auto spoil = [](PackageFiles& files) { files[kInstanceStoreFile][kBlockOffset[2]] ^= 2; };
  int libraries = 0;
  // The ways in which a copy can leave the library. Each is tried as the first thing done with a
  // fresh library, so the damage must be found without the help of an earlier copy or save.
  const struct {
    const char* name;
    std::function<bool(const Held<IAssetInstance>& instance, const std::string& preset)> save_a_copy;
  } first_copies[] = {
      {"instance stored in another library",
       [&](const Held<IAssetInstance>& instance, const std::string& preset) {
         const auto other = Create(std::to_string(++libraries) + ".zip");
         return AddPreset(other, preset, instance) && Save(other);
       }},
      {"clone of the instance stored in another library",
       [&](const Held<IAssetInstance>& instance, const std::string& preset) {
         const auto other = Create(std::to_string(++libraries) + ".zip");
         // The clone is an object of its own, so the mark of damage has to be handed on when an
         // instance is cloned.
         return AddPreset(other, preset, Hold(Required(instance->Clone(), "a clone"))) && Save(other);
       }},
      {"instance serialized",
       [&](const Held<IAssetInstance>& instance, const std::string&) {
         const auto serializer = Hold(Required(manager().CreateAssetSerializer({}), "a serializer"));
         Register(serializer, instance);
         HostStream stream;
         return serializer->Serialize(&stream);
       }},
  };
  for (const auto& copy : first_copies) {
    for (const auto& [preset, count, damaged] : {std::tuple("b", 12, true), std::tuple("c", 13, false)}) {
      SCOPED_TRACE(std::string(copy.name) + " of " + preset);
      // Installed again for each pair, because having copied one preset could already have shown
      // the library that the record is shared.
      InstallSpoiled(LibraryOfLikeNotes(), spoil);
      const auto library = Open(kFile);
      // Even "b" reads as expected, because the tail it borrows from "a" differs from its own in
      // the text "file" only, which is not compared here.
      ExpectNote(library, preset, count);
      const auto instance = Instantiate(library, preset);
      EXPECT_EQ(GetInteger(instance, "count"), count);

      ReportLog log;
      // For a damaged preset one of the steps may fail, whichever it is; what counts is that no
      // copy gets saved.
      EXPECT_EQ(copy.save_a_copy(instance, preset), !damaged);
      if (damaged) {
        EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("could not be read")));
      }
    }
  }
}

TEST_F(CommitTest, SharedPresetHeldPastLeavingItsLibraryIsDamagedInCopies) {
  // "b" names the instance record of "a"; "c" is sound.
  const auto spoil = [](PackageFiles& files) {
    files[kContentsFile] = Replaced(files[kContentsFile], ContentsEntry("b", 1, 2, "NoteSchema"),
                                    ContentsEntry("b", 1, 0, "NoteSchema"));
  };
  const struct {
    const char* name;
    // Reloading is tried on a working copy, and saving with reopening on a library opened in
    // place.
    bool working_copy;
    std::function<void(const Held<IAssetLibrary>& library)> leave;
  } departures[] = {
      {"removed, and the library saved and reopened", false,
       [&](const Held<IAssetLibrary>& library) {
         // "b" no longer exists in the saved file, and only "a" still names the record. What is
         // known about the sharing must therefore stay with the preset that is held, because the
         // library can no longer tell.
         EXPECT_TRUE(Remove(library, "b") && Remove(library, "c"));
         EXPECT_TRUE(Save(library));
         IAssetLibrary* traded = library.get();
         EXPECT_EQ(manager().ReopenAssetLibraryReadOnly(traded), library.get());
       }},
      {"the working copy reloaded", true,
       [](const Held<IAssetLibrary>& library) { EXPECT_TRUE(library->Reload()); }},
  };
  int libraries = 0;
  for (const auto& departure : departures) {
    SCOPED_TRACE(departure.name);
    InstallSpoiled(LibraryOfLikeNotes(), spoil);
    const auto path = Utf8(Path(kFile));
    const auto library =
        Hold(Required(departure.working_copy ? manager().OpenAssetLibraryWorkingCopyForWriting(path)
                                             : manager().OpenAssetLibraryForWriting(path),
                      kFile));
    // Both are fetched before the library changes and are used afterwards. The sound one shows
    // that leaving the library does not by itself make a preset damaged.
    const auto shared = Preset(library, "b");
    const auto sound = Preset(library, "c");
    // The entry of "b" names the record of "a", so the count is 11 and not the 12 of its own
    // record.
    EXPECT_EQ(GetInteger(shared, "count"), 11);
    departure.leave(library);

    for (const auto& [name, preset, count, damaged] :
         {std::tuple("b", &shared, 11, true), std::tuple("c", &sound, 13, false)}) {
      SCOPED_TRACE(name);
      const auto other = Create(std::to_string(++libraries) + ".zip");
      EXPECT_TRUE(other->CopyAssetDefinition(preset->get(), nullptr));
      ReportLog log;
      EXPECT_EQ(Save(other), !damaged);
      if (damaged) {
        EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("are another entry's too")));
      } else {
        EXPECT_EQ(GetInteger(Preset(other, name), "count"), count);
      }
    }
  }
}

TEST_F(CommitTest, InstanceOfAStreamWhoseRecordIsSharedIsDamagedAfterTheReaderHasGone) {
  PackageFiles files = StreamOfLikeNotes();
  // Clears the bit worth 2 in the number of the next block, as before: "b" now leads from block 2
  // to block 1, the tail of "a".
  files[kInstanceStoreFile][kBlockOffset[2]] ^= 2;
  for (const auto& [preset, count, damaged] : {std::tuple("b", 12, true), std::tuple("c", 13, false)}) {
    SCOPED_TRACE(preset);
    HostStream stream(MakeZipOf(files));
    // Declared outside the block, so that the instance is still held when the deserializer is
    // gone. The copy is made only after that, and the damage must still be known.
    Held<IAssetInstance> instance;
    {
      const auto deserializer = Hold(manager().CreateAssetDeSerializer());
      ASSERT_TRUE(deserializer->Open(&stream, nullptr));
      instance = Hold(Required(deserializer->GetAsset(Utf8(preset)), preset));
    }
    EXPECT_EQ(GetInteger(instance, "count"), count);
    const auto other = Create(std::string(preset) + ".zip");
    ReportLog log;
    EXPECT_EQ(AddPreset(other, preset, instance) && Save(other), !damaged);
    if (damaged) {
      EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("could not be read")));
    }
  }
}

/// LikeNotes() as materials of `schema`, in the same blocks; and then "d", which links "d_next". By the
/// instance store, "d" is in the block 5 and "d_next" in 6 and 7; by the iterator store, in 3 and 4.
PackageFiles LibraryOfLikeMaterials(const std::string& schema, std::string_view schema_xml) {
  std::vector<Note> notes = LikeNotes();
  // The note connected to "d" is a preset of its own, "d_next". It is long enough for two blocks,
  // so its chain can be spoiled like that of "b" while "d" itself stays sound.
  notes.push_back({"d", 14, {"d_next"}});
  notes.push_back({"d_next", 15, {}, std::string(150, 'z')});
  for (Note& note : notes) note.schema = schema;
  PackageFiles files = HandmadeLibrary(notes);
  // GenericSchema is added in every case, even if the notes use another schema.
  files["lib/Schemas/GenericSchema.xml"] = SchemaXml("GenericSchema", kNoteProperties);
  files["lib/Schemas/" + schema + ".xml"] = schema_xml;
  return files;
}

TEST_F(CommitTest, DamagedPresetIsRefusedUnderItsNameInEveryLayoutAndEveryCopy) {
  // The legacy layout holds a material of a schema that it does not know as a generic one, which its
  // rules fill with the material's values, and with copies of the assets that the mapped properties connect.
  const auto schema_with_rules = [&](const std::string& schema, const std::string& maps) {
    // The rules go into a file on disk, and the schema refers to it by its path, so the file has
    // to exist before the library is read.
    const std::string rules = folder_.Write(
        schema + ".rules.xml", "<rules><bindings name='root' target=''>" + maps + "</bindings></rules>");
    return SchemaXml(schema, std::string(kNoteProperties) +
                                 R"(<implementation id="ImplementationGeneric" val=")" + rules + R"("/>)");
  };
  const std::string map_name = "<map_interface source='UIName' destination='UIName'/>";
  // The first flag says that the serializer's legacy layout stores a generic material in place of
  // this one. The second says that the generic one also takes over "next", and with it the
  // connected asset.
  const struct {
    const char* name;
    std::string schema;
    std::string schema_xml;
    bool replaced_in_serialized_legacy_layout;
    bool replacement_holds_connected = false;
  } materials[] = {
      {"a schema that the legacy layout knows", "GenericSchema", SchemaXml("GenericSchema", kNoteProperties),
       false},
      {"a schema that the legacy layout replaces by its name", "VelvetSchema",
       schema_with_rules("VelvetSchema", map_name), true},
      {"a schema that the legacy layout replaces by its name and connections", "SatinSchema",
       schema_with_rules("SatinSchema", map_name + "<map_interface source='next' destination='next'/>"), true,
       true},
  };
  const struct {
    const char* name;
    std::function<void(PackageFiles&, const std::string& schema)> spoil;
    const char* reason;
  } damages[] = {
      {"entries that name another preset's iterator record",
       [](PackageFiles& files, const std::string& schema) {
         std::string& contents = files[kContentsFile];
         // "b" and "d_next" now both name the iterator record 0, that of "a", while their instance
         // records stay their own.
         contents = Replaced(contents, ContentsEntry("b", 1, 2, schema), ContentsEntry("b", 0, 2, schema));
         contents =
             Replaced(contents, ContentsEntry("d_next", 4, 6, schema), ContentsEntry("d_next", 0, 6, schema));
       },
       "its records are another entry's too, so what was read from them may be that one's."},
      {"chains into the tail of another record",
       [](PackageFiles& files, const std::string&) {
         // Turns 3 into 1 for "b", as in the tests above.
         files[kInstanceStoreFile][kBlockOffset[2]] ^= 2;
         // The first block of "d_next" leads to the last of "a".
         files[kInstanceStoreFile].replace(BlockOffset(6), 4, U32(1));
       },
       "it could not be read in full, and would have to be written again."},
  };
  struct Layout {
    const char* name;
    std::uint32_t embed_option;
    SerializeOptions serialize_options;
  };
  // In the embed option 8 stands for the legacy layout and 1 for embedded files, so the last
  // layout has 8 + 1 = 9. The serializer is given the same choice as flags.
  const Layout layouts[] = {
      {"current layout", 0, {}},
      {"legacy layout", 8, {.legacy_layout = true}},
      {"legacy layout with files", 9, {.embed_files = true, .legacy_layout = true}},
  };

  /// What became of one saved copy.
  struct Outcome {
    bool saved = false;
    bool untouched = false;  ///< The file or stream holds what it held before the save.
    std::string ui_name;     ///< That of the copy, as read from what was saved.
  };
  using Copier = std::function<Outcome(const Held<IAssetLibrary>& source, const std::string& preset,
                                       const std::string& file, const Layout& layout)>;
  /// Makes a library of the layout with the copy that `add` stores, and saves it.
  const auto into_library = [&](const auto& add) -> Copier {
    // `add` is captured by value because the returned function is called after into_library has
    // returned, when its parameter no longer exists.
    return [&, add](const Held<IAssetLibrary>& source, const std::string& preset, const std::string& file,
                    const Layout& layout) {
      Outcome outcome;
      {
        const auto target = Create(file, "Target", layout.embed_option);
        // Read after Create, so that the comparison shows the effect of the save alone.
        const std::string before = ReadFile(Path(file));
        EXPECT_TRUE(add(target, source, preset));
        outcome.saved = Save(target);
        outcome.untouched = ReadFile(Path(file)) == before;
      }
      // A refused copy has nothing to read back, so its name stays empty.
      if (!outcome.saved) return outcome;
      if (layout.embed_option == 0) {
        outcome.ui_name = GetText(Preset(Open(file), preset), "UIName");
      } else {
        // A reader of the scene finds a schema by its interface file, which these lack; so the text is read.
        const std::regex ui_name(
            R"(<string name="fullname">)" + preset +
            R"(</string>.*?<string name="UIName"><name locale="yxo">V</name> <val>([^<]*)</val>)");
        std::smatch found;
        const std::string scene = LegacyFileIn(ReadFile(Path(file)), "objects.xml");
        if (std::regex_search(scene, found, ui_name)) outcome.ui_name = found[1];
      }
      return outcome;
    };
  };
  const struct {
    const char* name;
    Copier save_a_copy;
    bool serializes = false;
  } copies[] = {
      {"definition copied in", into_library([](const Held<IAssetLibrary>& target,
                                               const Held<IAssetLibrary>& source, const std::string& preset) {
         return target->CopyAssetDefinition(Preset(source, preset).get(), nullptr);
       })},
      {"preset made from an instance",
       into_library([](const Held<IAssetLibrary>& target, const Held<IAssetLibrary>& source,
                       const std::string& preset) {
         return target->CreatePreset(Instantiate(source, preset).get(), 1);
       })},
      {"instance serialized",
       [&](const Held<IAssetLibrary>& source, const std::string& preset, const std::string&,
           const Layout& layout) {
         const auto serializer =
             Hold(Required(manager().CreateAssetSerializer(layout.serialize_options), "a serializer"));
         const auto instance = Instantiate(source, preset);
         const std::string name = Register(serializer, instance);
         HostStream stream;
         Outcome outcome;
         outcome.saved = serializer->Serialize(&stream);
         // The stream began empty, so a refused run must have written nothing at all.
         outcome.untouched = stream.bytes.empty();
         if (outcome.saved) {
           // The deserializer reads from a copy of the bytes, whose stream starts afresh and not
           // where the writing left off.
           HostStream saved(stream.bytes);  // Read by the deserializer until that is released.
           const auto deserializer = Hold(manager().CreateAssetDeSerializer());
           EXPECT_TRUE(deserializer->Open(&saved, nullptr));
           outcome.ui_name = GetText(Hold(Required(deserializer->GetAsset(Utf8(name)), name)), "UIName");
         }
         return outcome;
       },
       true},
  };

  // "b" is damaged itself, "d" only through the asset connected to it, and "c" not at all. The
  // last one keeps the test from passing if every copy were refused.
  const struct {
    const char* name;
    const char* damaged;  ///< The asset of its tree that is damaged; null if none is.
  } presets[] = {{"b", "b"}, {"d", "d_next"}, {"c", nullptr}};

  int files = 0;
  // Three materials, two damages, three presets, three layouts and three ways of copying make 162
  // copies.
  for (const auto& material : materials) {
    for (const auto& damage : damages) {
      InstallSpoiled(LibraryOfLikeMaterials(material.schema, material.schema_xml),
                     [&](PackageFiles& spoiled) { damage.spoil(spoiled, material.schema); });
      const auto source = Open(kFile);
      // The serializer's legacy mode bases an unknown definition on the system library's.
      const quorvane::platform::core::string::WideString system_id(
          IAssetLibraryManager::kSystemLibraryIdentifier);
      // A new file name for each library that is installed, drawn from the same counter as the
      // copies, so that no two collide.
      const auto system = Create("system" + std::to_string(++files) + ".zip", system_id.toUTF8());
      ASSERT_TRUE(AddPreset(system, "Generic", NewInstance("GenericSchema")));

      for (const auto& preset : presets) {
        for (const auto& layout : layouts) {
          for (const auto& copy : copies) {
            SCOPED_TRACE(std::string(damage.name) + ": " + copy.name + " of " + preset.name + ", of " +
                         material.name + ", in the " + layout.name);
            ReportLog log;
            const Outcome outcome =
                copy.save_a_copy(source, preset.name, std::to_string(++files) + ".zip", layout);
            // A generic material stands for the whole tree of the preset, and holds what its rules take.
            const bool replaced = material.replaced_in_serialized_legacy_layout &&
                                  layout.serialize_options.legacy_layout && copy.serializes;
            // Take "d", whose damaged asset is "d_next". As "VelvetSchema" in the serializer's
            // legacy layout, the generic material takes the name alone, the damage is never
            // written and the save succeeds. As "SatinSchema" it takes the connection too, and the
            // save is refused. A damaged preset itself is refused in every case.
            const bool writes_damaged =
                preset.damaged && (!replaced || material.replacement_holds_connected ||
                                   std::string_view(preset.damaged) == preset.name);
            if (writes_damaged) {
              EXPECT_FALSE(outcome.saved);
              EXPECT_TRUE(outcome.untouched);
              EXPECT_THAT(log.errors(), ElementsAre("Cannot save the asset \"" +
                                                    std::string(replaced ? preset.name : preset.damaged) +
                                                    "\": " + damage.reason));
              continue;
            }
            EXPECT_TRUE(outcome.saved);
            EXPECT_THAT(log.errors(), testing::IsEmpty());
            // The UIName is the preset's name with "!", so "c" must come back as "c!". A copy of
            // the wrong preset would show here.
            EXPECT_EQ(outcome.ui_name, std::string(preset.name) + "!");
          }
        }
      }
    }
  }
}

TEST_F(CommitTest, PresetsThatShareARecordAndWouldNeedWritingBlockTheSaveUntilRemoved) {
  // "twin" names the instance record 0, which is that of "a".
  Install(HandmadeLibrary({{"a", 11}, {.name = "twin", .instance_id = 0}, {"c", 13}}));
  {
    const auto library = OpenForWriting(kFile);
    // Every record of this schema now has to be written again. For the shared one it is unknown
    // whose values it holds, so the save must not store them under either name.
    AddInteger("NoteSchema", "Added", PropertyFlags::DefinitionIteratorData);
    ExpectRefusal(library, "Cannot save the asset", "are another entry's too");
    // Both go, since the two are marked as damaged and either one would go on blocking the save.
    EXPECT_TRUE(Remove(library, "a") && Remove(library, "twin"));
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  EXPECT_THAT(PresetNames(library), ElementsAre("c"));
  ExpectNote(library, "c", 13);
}

TEST_F(CommitTest, LostStoreOfALibraryWithoutPresetsIsMadeAnew) {
  for (const char* store : {kIteratorStoreFile, kInstanceStoreFile}) {
    // Without presets no entry names a record, so a missing store loses nothing and can be created
    // again. With presets the library does not open, as the lost stores in the damage test show.
    PackageFiles files = HandmadeLibrary({});
    files.erase(store);
    Install(files);
    {
      const auto library = OpenForWriting(kFile);
      AddPreset(library, "new", NewNote(13));
      EXPECT_TRUE(Save(library)) << store;
    }
    EXPECT_EQ(GetInteger(Preset(OpenAfresh(), "new"), "count"), 13) << store;
  }
}

TEST_F(CommitTest, NewerRecordFormatIsReadButNeverWritten) {
  PackageFiles files = HandmadeLibrary({{"a", 11}});
  // One of the three versions is 4.0, beyond what the library may write, although the record of
  // "a" still decodes.
  files[kVersionTableFile] = VersionTable("3.7", "3.2", "4.0");
  Install(files);
  const auto library = OpenForWriting(kFile);
  ExpectNote(library, "a", 11);
  // Refused although nothing was edited, so the version alone is enough to block a save.
  EXPECT_TRUE(RefusesToSave(library));
}

TEST_F(CommitTest, WrongOrSharedRecordIdFreesNobodyElsesBlocks) {
  // The record of "a" takes the blocks 0 to 2.
  Install(HandmadeLibrary({{"a", 11, {}, std::string(300, 'x')},
                           {.name = "inside", .instance_id = 1},
                           {.name = "twin", .instance_id = 0}}));
  {
    const auto library = OpenForWriting(kFile);
    // Both entries point into the record of "a", at its middle block and at its start. Removing
    // them must not release those blocks, for "new" would then be written over a record that is
    // still in use.
    EXPECT_TRUE(Remove(library, "inside") && Remove(library, "twin"));
    AddPreset(library, "new", NewNote(13));
    EXPECT_TRUE(Save(library));
  }
  // The text of 300 letters needs three blocks of 128 bytes, and a single one taken by "new" would
  // break the chain of "a".
  ExpectNote(OpenAfresh(), "a", 11);
}

TEST_F(CommitTest, RecordsOfReplacedAndRemovedPresetsAreReused) {
  const PackageFiles before = HandmadeLibrary({{"a"}, {"b"}});
  Install(before);
  const auto library = OpenForWriting(kFile);
  Remove(library, "b");
  AddPreset(library, "c", NewNote(1));
  // Each round replaces the record that the round before has written. If old blocks were not given
  // back, the store would grow by a record every time.
  for (int round = 0; round < 3; ++round) {
    Replace(library, "a", NewNote(round));
    EXPECT_TRUE(Save(library));
  }
  // Two presets before and two after, with records that take as much room, so the store must have
  // kept its exact size.
  EXPECT_EQ(Saved().at(kInstanceStoreFile).size(), before.at(kInstanceStoreFile).size());
}

TEST_F(CommitTest, SchemaFilesAreNamedAfterTheirIdsAndParkedOnesStay) {
  PackageFiles files = HandmadeLibrary({{"a", 11}});
  // Two files now declare NoteSchema: the full text is under a foreign name, and the file with the
  // right name holds an empty schema. The save has to keep the full one and put it under the name
  // that follows from its id.
  files["lib/Schemas/Another"] = files[kNoteSchemaFile];
  files[kNoteSchemaFile] = SchemaXml("NoteSchema", "");
  // Built with "Absent", a schema that this test never supplies. The file cannot be put to use, so
  // it is to be carried along unchanged and not dropped.
  files["lib/Schemas/waiting.xml"] = SchemaXml("Waiting", "", "Absent");
  Install(files);
  // No edit is made, so the tidying of the schema files alone must be enough for the save to
  // write.
  EXPECT_TRUE(Save(OpenForWriting(kFile)));

  const PackageFiles after = Saved();
  EXPECT_FALSE(after.contains("lib/Schemas/Another"));
  // "count" occurs in the full schema and not in the empty one, so it tells which of the two has
  // survived.
  EXPECT_THAT(after.at(kNoteSchemaFile), HasSubstr("count"));
  EXPECT_EQ(after.at("lib/Schemas/waiting.xml"), files["lib/Schemas/waiting.xml"]);
  ExpectNote(OpenAfresh(), "a", 11);
}

TEST_F(CommitTest, SchemaIdCannotNameAnotherFile) {
  PackageFiles files = HandmadeLibrary({{"a"}});
  // The id begins with a slash, and schema files are named after their ids. Taken literally, it
  // would lead to another path than a plain file in the schema folder.
  files["lib/Schemas/z.xml"] = SchemaXml("/NoteSchema", "");
  Install(files);
  const auto library = OpenForWriting(kFile);
  // The save throws here and does not return false, so callers have to expect both kinds of
  // failure.
  EXPECT_THAT([&] { Save(library); }, ThrowsAt<QelFsErr>(1326));
}

TEST_F(CommitTest, SchemaThatWouldNotReadBackBlocksTheSave) {
  Install(HandmadeLibrary({{"a"}}));
  const auto library = OpenForWriting(kFile);
  // The bell is a control character that XML 1.0 does not allow, not even as a reference, so a
  // schema file with this default could be written but not parsed again.
  Schema("NoteSchema")->AddStringProperty(Utf8("bell"), PropertyFlags::Public, Utf8(), Utf8("\a"));
  ExpectRefusal(library, "NoteSchema", "would not be read back");
}

TEST_F(CommitTest, CommitThatThrewHalfwayCanBeRepeated) {
  LoadSchema("NoteSchema", kNoteProperties);
  {
    const auto library = Create(kFile, "lib", 1);
    AddPreset(library, "-first", NewNote(1));
    AddPreset(library, "last", NewNote(2));
    EXPECT_TRUE(Save(library));

    // Forces "-first" and "last" to be written again in the save that is going to fail, so that
    // the repeated save has to cope with records it may already have handled.
    AddInteger("NoteSchema", "Added", PropertyFlags::DefinitionIteratorData);
    // The second needs a folder where the first stores its file.
    AddPreset(library, "p", NewNote(3, folder_.Write("a.png", "bytes")));
    AddPreset(library, "p/file/0/a_png", NewNote(4, folder_.Write("b.png", "bytes")));
    EXPECT_THAT([&] { Save(library); }, ThrowsAt<QelFsErr>(663));
    // With the two presets gone the conflict is gone, and the save is repeated on the same library
    // object. It must not treat anything from the failed attempt as already stored.
    Remove(library, "p/file/0/a_png");
    Remove(library, "p");
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  // Neither of the removed presets may have slipped into the file through the attempt that threw.
  EXPECT_THAT(PresetNames(library), ElementsAre("-first", "last"));
  for (const char* name : {"-first", "last"}) EXPECT_EQ(GetInteger(Preset(library, name), "Added"), 42);
  EXPECT_EQ(GetInteger(Preset(library, "last"), "count"), 2);
}

TEST_F(CommitTest, IteratorRecordHoldsPlainValuesOnlyAndInstanceRecordNoMapChannel) {
  // Three of the properties are marked for the iterator record: a texture path, a number that
  // allows a connection, and a map channel. The fourth is a map channel outside it.
  LoadSchema("OddSchema", R"(
      <TextureURI id="Icon" definitionIteratorData="true" val=""/>
      <Integer id="Linked" definitionIteratorData="true" allowconnectedassets="single" val="0"/>
      <Integer id="texture_MapChannel" definitionIteratorData="true" val="1"/>
      <Integer id="unifiedbitmap_MapChannel" val="1"/>)");
  {
    const auto odd = NewInstance("OddSchema");
    SetTexts(odd, "Icon", {"1/Mats/a.png"});
    for (const char* name : {"Linked", "texture_MapChannel", "unifiedbitmap_MapChannel"}) {
      // All three get 3, which is the default of none, so a value that was not stored can be
      // recognised after reading back.
      SetInteger(odd, name, 3);
    }
    const auto library = Create(kFile, "lib");
    AddPreset(library, "odd", odd);
    EXPECT_TRUE(Save(library));
  }
  // The path, stored as a list of one, is followed directly by the 3 of "texture_MapChannel".
  // "Linked" also got a 3, but it allows a connection and so must not stand between or beside
  // them.
  EXPECT_THAT(Saved().at(kIteratorStoreFile),
              HasSubstr(U32(1) + Counted("1/Mats/a.png") + U32(3) + Counted("")));
  const auto library = OpenAfresh();
  const auto odd = Preset(library, "odd");
  EXPECT_THAT(GetTexts(odd, "Icon"), ElementsAre("1/Mats/a.png"));
  EXPECT_EQ(GetInteger(odd, "texture_MapChannel"), 3);
  // Set to 3 above but read as its default, 1, because the instance record leaves map channels
  // out. The one in the iterator record has kept its 3.
  EXPECT_EQ(GetInteger(odd, "unifiedbitmap_MapChannel"), 1);
}

}  // namespace
}  // namespace quorvane::platform::assets
