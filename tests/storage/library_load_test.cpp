/*
 * Opens, changes and commits libraries made by hand, many of them damaged, at two levels. The
 * EngineTest cases drive GeneralLibrary directly over a package in memory, where the exact
 * exceptions can be seen, and the LibraryLoadTest cases go through the manager and a zip file. A
 * typical engine test fills the package, opens it and checks the result, and after a failed open
 * also that no temporary entry or namespace remains. Record contents come from the helpers for
 * notes, so expected values such as revision 5 or a UI name ending in '!' originate there.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/manager/asset_library_manager.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/storage/general_library.h"
#include "calyxon4/storage/qel_fs.h"
#include "handmade_library.h"
#include "helpers/throws.h"
#include "rux/common/archive/binary.h"
#include "rux/common/option.h"
#include "rux/torvek/vfs/in_memory.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;

/// The engine by itself, over a package in memory: the manager's operations swallow what it throws.
class EngineTest : public ManagerTest {
 protected:
  // Removing "lib" first keeps the files of an earlier case from completing a later package that
  // lacks them on purpose.
  void Fill(const PackageFiles& files) {
    torvek::fs::recursive_remove(memory_, "lib");
    for (const auto& [path, content] : files) {
      const auto stream = torvek::fs::open_archive_create_dirs(memory_, path);
      rux::archive::block_write(*stream->query_writer(), rux::as_bytes(content));
    }
  }

  static StorageContext& context() { return AssetLibraryManager::Instance(); }
  static torvek::Namespace parent() { return context().TypeRegistry().root().root().findChild("usr"); }

  std::unique_ptr<GeneralLibrary> OpenEngine(StoreAccess access = StoreAccess::kReadWrite) {
    return GeneralLibrary::Open(context(), package_, parent(), access);
  }

  std::unique_ptr<GeneralLibrary> CreateEngine(const char* root, EmbedOption option = EmbedOption::kNone) {
    return GeneralLibrary::Create(context(), package_, parent(), root, option);
  }

  // Holds only while no library is open, since an open one has its namespace under `parent()`.
  static bool LeftNothingBehind() {
    for (const torvek::fs::VfsNode& entry : context().GetTempFs().listChildren("")) {
      if (entry.path.view().starts_with("library")) return false;
    }
    return parent().empty();
  }

  torvek::fs::InMemory memory_{"memory"};
  // Points to `memory_`, which must be declared first so that it is destroyed last.
  QelFs package_{&memory_, "package"};
};

TEST_F(EngineTest, PackageThatIsNoLibraryThrowsAndLeavesNothingBehind) {
  EXPECT_THAT([&] { OpenEngine(); }, ThrowsAt<QelFsErr>(241));

  // Without `content` the file is missing from the package; otherwise the content replaces or adds
  // it. The code "(" accepts any error whose message has a parenthesis, for failures without a
  // fixed code here. In the last case 99 stands where the next string of the entry would begin,
  // and nothing follows it.
  const struct {
    const char* file;
    std::optional<std::string> content;
    const char* code;
  } cases[] = {
      {kVersionTableFile, VersionTable("4.0"), "generallibrary(998)"},
      {kContentsFile, std::nullopt, "generallibrary(1002)"},
      {kInstanceStoreFile, std::nullopt, "generallibrary(1057)"},
      {"lib/Schemas/stray.txt", "<AssetSchema><UID val='NoBase'/></AssetSchema>", "generallibrary(744)"},
      {"lib/Schemas/folder/inside.xml", "", "generallibrary(744)"},
      {"lib/Schemas/nameless.xml", "<AssetSchema><Base val='CommonSchema'/></AssetSchema>",
       "generallibrary(744)"},
      {"lib/Schemas/stray.txt", "no XML", "("},
      {kContentsFile, Counted("cut off") + U32(99), "("},
  };
  for (const auto& c : cases) {
    PackageFiles files = HandmadeLibrary({{"a"}});
    files.erase(c.file);
    if (c.content) files[c.file] = *c.content;
    Fill(files);
    EXPECT_THAT([&] { OpenEngine(StoreAccess::kReadOnly); },
                testing::ThrowsMessage<rux::exception>(testing::HasSubstr(c.code)))
        << c.file;
    EXPECT_TRUE(LeftNothingBehind()) << c.file;
  }
}

TEST_F(EngineTest, LostStoreIsNotMadeAnewWhileTheContentsNameRecordsInIt) {
  // The entry without an instance record stands for no asset, but its other record stays.
  const std::pair<const char*, Note> cases[] = {
      {kIteratorStoreFile, {"a"}},
      {kInstanceStoreFile, {"a"}},
      {kIteratorStoreFile, {.name = "skipped", .instance_id = kNoRecordId}},
  };
  // In the third case the helper still appends an instance record, so that store exists. Only the
  // iterator store is lost, and the contents still name record 0 in it.
  for (const auto& [store, note] : cases) {
    PackageFiles files = HandmadeLibrary({note});
    files.erase(store);
    Fill(files);
    EXPECT_THAT([&] { OpenEngine(StoreAccess::kReadWrite); }, ThrowsAt<QelFsErr>(1057)) << store;
    // Write access would allow creating the store, but an empty one would hide the loss of the
    // records.
    EXPECT_FALSE(package_.entryState(store).exists()) << store;
    EXPECT_TRUE(LeftNothingBehind()) << store;
  }
}

TEST_F(EngineTest, RootThatCouldNotBeFoundAgainIsRefused) {
  for (const char* root : {"yxo", ".", "..", "a/b", "core.xml"}) {
    EXPECT_THAT([&] { CreateEngine(root); }, ThrowsAt<QelFsErr>(294)) << root;
  }
  // The legacy layout refuses roots with an error of its own, 305 instead of 294.
  EXPECT_THAT([&] { CreateEngine("..", EmbedOption::kLegacyLayout); }, ThrowsAt<QelFsErr>(305));
  // The refusal has to come before anything is written to the package.
  EXPECT_TRUE(package_.listChildren("").empty());
  EXPECT_TRUE(LeftNothingBehind());
}

TEST_F(EngineTest, LegacyLayoutHasEmptyGeometryAndNoStoresToReopen) {
  const auto library = CreateEngine("lib", EmbedOption::kLegacyLayout);
  // There are no stores to open, so this must neither throw nor create "lib", which is checked
  // below.
  library->ReopenPropertyStores(StoreAccess::kReadWrite);
  for (const char* stream : {"yxo/lib/attributes.bin", "yxo/lib/vertices.bin", "yxo/lib/triangles.bin"}) {
    EXPECT_TRUE(package_.entryState(stream).is_file()) << stream;
  }
  EXPECT_FALSE(package_.entryState("lib").exists());
  EXPECT_THAT([&] { CreateEngine("other", EmbedOption::kLegacyLayout); }, ThrowsAt<QelFsErr>(305));
}

TEST_F(EngineTest, StoredEmbedOptionNeverAsksForTheLegacyLayout) {
  Fill(HandmadeLibrary({{"a"}}));
  // The number at the start of the text counts and the rest is ignored. 13 is 8 + 4 + 1, three
  // bits, yet just two flags are expected back, without the legacy layout.
  const rux::any option(rux::option_value{"uint32", "13 and text"});
  package_.setOption(kNodePropertyOption, rux::any(rux::option_key{"lib", "embed option"}), &option);

  const auto library = OpenEngine();
  EXPECT_EQ(library->GetEmbedOption(), EmbedOption::kEmbed | EmbedOption::kThumbnailsOnly);
  EXPECT_TRUE(library->Commit());
}

TEST_F(EngineTest, CommitNeedsWritableStores) {
  Fill(HandmadeLibrary({{"a"}}));
  const auto library = OpenEngine(StoreAccess::kReadOnly);
  EXPECT_FALSE(library->Commit());
  // The same library object becomes able to commit; it need not be opened again.
  library->ReopenPropertyStores(StoreAccess::kReadWrite);
  EXPECT_TRUE(library->Commit());
}

TEST_F(EngineTest, ReadOnlyMarkIsStoredByOneLastCommit) {
  const auto library = CreateEngine("lib");
  library->SetReadOnly();
  EXPECT_TRUE(library->Commit());
  // The commit before this one stored the mark, and from then on the library refuses until
  // repeated commits are allowed.
  EXPECT_FALSE(library->Commit());
  library->AllowRepeatedCommit();
  EXPECT_TRUE(library->Commit());
  // The mark is read back from the package, so a newly opened library refuses even its first
  // commit, although its stores are writable.
  EXPECT_FALSE(OpenEngine()->Commit());
}

// Records are loaded lazily, and an empty property group shows that its record has not been read
// yet. "a" links to "b", while nothing links to "c".
TEST_F(EngineTest, RecordsAreReadOnlyWhenAskedFor) {
  Fill(HandmadeLibrary({{"a", 1, {"b"}}, {"b"}, {"c"}}));
  const auto library = OpenEngine();
  const auto is_read = [&](const char* name, GroupId part) {
    return !FindAsset(library->GetNamespaces().asset, name)->Group(part).empty();
  };

  // Asking the iterator about its first asset, "a", needs the definition record but not the
  // instance record.
  EXPECT_FALSE(library->NewDefinitionIteratorKind1("materialappearance")->IsHidden());
  EXPECT_TRUE(is_read("a", GroupId::kDefinitionIterator));
  EXPECT_FALSE(is_read("a", GroupId::kInstance));

  // Getting an asset also loads the ones it connects to, here "b", and leaves "c" alone.
  library->GetAsset("a");
  EXPECT_TRUE(is_read("b", GroupId::kInstance));
  EXPECT_FALSE(is_read("c", GroupId::kDefinitionIterator));
}

TEST_F(EngineTest, TwinLibrariesRemoveOnlyTheirOwnPresets) {
  Fill(HandmadeLibrary({{"a"}}));
  const auto first = OpenEngine();
  const auto second = OpenEngine();
  // "lib" is already taken under the shared parent by the first library, so the second needs
  // another name.
  EXPECT_NE(second->GetNamespaces().library.name(), "lib");

  // Both libraries have an asset "a", so a preset must be matched by identity and not by name.
  EXPECT_FALSE(first->RemovePreset(*second->GetAsset("a")));
  EXPECT_TRUE(second->RemovePreset(*second->GetAsset("a")));
  EXPECT_TRUE(first->HasAsset("a"));
}

using LibraryLoadTest = StoredLibraryTest;

TEST_F(LibraryLoadTest, LaterEntryWinsAndEntriesWithoutRecordAreDropped) {
  Install(HandmadeLibrary({{"a", 1}, {"a", 2}, {.name = "b", .instance_id = 0xFFFFFFFF}}));
  const auto library = Open(kFile);
  EXPECT_THAT(PresetNames(library), ElementsAre("a"));
  EXPECT_EQ(GetInteger(Preset(library, "a"), "count"), 2);
}

TEST_F(LibraryLoadTest, CycleLoadsWholeAlsoWhenTheGlobalSchemaHasGrown) {
  // The manager's schema has a property that the library's own schema lacks, so the records hold
  // no bytes for it. Revision 5 shows that the records are still read at the right places, and
  // "padding" gets its default of 4.
  LoadSchema("NoteSchema", std::string(kNoteProperties) + R"(<Float id="padding" val="4"/>)");
  Install(HandmadeLibrary({{"a", 1, {"b", "gone"}}, {"b", 2, {"a"}}}));
  const auto library = Open(kFile);
  for (const char* name : {"a", "b"}) {
    EXPECT_EQ(GetInteger(Preset(library, name), "revision"), 5);
    EXPECT_EQ(GetScalar(Preset(library, name), "padding"), 4);
    // "a" names both "b" and "gone", but no asset is called "gone", so one link remains.
    EXPECT_EQ(LinkCount(library, name, "next"), 1);
  }
}

TEST_F(LibraryLoadTest, LongChainNeedsNoDeepStack) {
  constexpr int kLength = 20000;
  std::vector<Note> chain;
  // Each note links to the next, so loading "0" leads through all 20000, and a recursive loader
  // would go as deep. The last one names "20000", which does not exist.
  for (int i = 0; i < kLength; ++i) chain.push_back({std::to_string(i), 1, {std::to_string(i + 1)}});
  Install(HandmadeLibrary(chain));
  EXPECT_EQ(LinkCount(Open(kFile), "0", "next"), 1);
}

TEST_F(LibraryLoadTest, DamagedRecordKeepsWhatWasReadAndDefaultsForTheRest) {
  // A record ends with two 32-bit numbers, the first being the revision. Cutting 6 of these 8
  // bytes leaves half the revision, so it falls back to 1, while the count before it stays 3.
  // Block 999 lies far outside the store, so "wild" has the schema's count of 7, but its UI name
  // comes from the intact iterator record.
  Install(HandmadeLibrary({{.name = "short", .count = 3, .cut = 6}, {.name = "wild", .instance_id = 999}}));
  const auto library = Open(kFile);
  EXPECT_EQ(GetInteger(Preset(library, "short"), "count"), 3);
  EXPECT_EQ(GetInteger(Preset(library, "short"), "revision"), 1);
  EXPECT_EQ(GetInteger(Preset(library, "wild"), "count"), 7);
  EXPECT_EQ(GetText(Preset(library, "wild"), "UIName"), "wild!");
}

TEST_F(LibraryLoadTest, LibraryWhoseSchemaTheManagerRefusesIsReadAndSavedByItsOwn) {
  PackageFiles files = HandmadeLibrary({{"a", 3}});
  // Without this element the manager does not take over the schema, as the null result of
  // FindSchema confirms, and the library has to work with its own copy.
  files[kCommonSchemaFile] = Replaced(files[kCommonSchemaFile], R"(<ui id="UIDefinition" val=""/>)", "");
  Install(files);
  {
    const auto library = OpenForWriting(kFile);
    EXPECT_EQ(manager().FindSchema(Utf8("NoteSchema")), nullptr);
    EXPECT_THAT(NamesOf(library->GetAssetDefinitionIteratorByType(Utf8("materialappearance"))),
                ElementsAre("a"));
    EXPECT_TRUE(library->EnableSharedAsset(true, Utf8("en")));
    EXPECT_TRUE(library->RenameSharedAsset(Utf8("a!"), Utf8("renamed"), Utf8("")));
    EXPECT_TRUE(Save(library));
  }
  // The writing handle is gone by now, and the manager restarts, so both values must come from the
  // saved file.
  const auto library = OpenAfresh();
  EXPECT_EQ(GetText(Preset(library, "a"), "UIName"), "renamed");
  EXPECT_EQ(GetInteger(Preset(library, "a"), "count"), 3);
}

}  // namespace
}  // namespace quorvane::platform::assets
