/*
 * Checks how a saved package takes in the files that presets name, and how those bytes come back
 * out through export and stream calls. Most tests write source files into the fixture's folder,
 * create or open a library there, add or replace presets, save, and then look at the value that a
 * property reads back as or at the raw entries of the zip. Inner blocks end a library handle's
 * life before the next step opens or changes the package. Tests that restart the manager load
 * their schemas and add their search folders again afterwards. The helpers at the top parse zip
 * bytes by hand, so that one stored entry can be damaged or compared exactly.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/manager/asset_library_manager.h"
#include "handmade_library.h"
#include "helpers/child_process.h"
#include "helpers/report_log.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Bits of the option word that Create takes as its third argument. Tests combine them with |, so
// kEmbed | kEverything is 65; kEverything without kEmbed embeds nothing, as
// EmbedOptionChoosesTheFiles shows.
constexpr std::uint32_t kEmbed = 1, kThumbnailsOnly = 4, kLegacyLayout = 8, kEverything = 64;
// What Export returns in place of a path when the library refuses, so that a test compares one
// string for both outcomes.
constexpr char kNoExport[] = "(no export)";

// Inserts `path` as it stands. A caller that needs an escape in the URI writes it out, as in
// Uri("..%2Fup_png").
std::string Uri(std::string_view path) { return "qel:?asset=/lib/Resources/" + std::string(path); }

/// Where the bytes that a zip stores for its entry `name` lie, by the entry's local header.
struct StoredData {
  // `offset` counts from the start of the zip. `size` is the compressed size, so for a deflated
  // entry it differs from the length of the content.
  std::size_t offset, size;
};

// Finds the entry by scanning for local headers, without the central directory. The size is right
// only if the writer filled in the local header's field and did not leave it to a data descriptor
// after the data.
StoredData StoredDataOf(std::string_view zip, std::string_view name) {
  constexpr std::string_view kLocalSignature("PK\3\4", 4);
  // Byte positions inside a local file header. The fixed part is 30 bytes long; the name, the
  // extra field and then the data follow it.
  constexpr std::size_t kCompressedSize = 18, kNameLength = 26, kExtraLength = 28, kHeaderSize = 30;
  const auto field = [&](std::size_t at, std::size_t width) {
    std::size_t value = 0;
    // Zip numbers are little-endian, so the loop runs from the last byte to the first: the bytes
    // 2C 01 give 0x01 << 8 | 0x2C, which is 300. Without the cast, a byte above 0x7F could be
    // sign-extended and fill the upper bits with ones.
    for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(zip.at(at + i));
    return value;
  };
  // The scan moves on by one byte after a miss, so it relies on no size to reach the next header.
  // A signature that happens to occur inside some entry's data is passed over unless the wanted
  // name also stands at the right distance.
  for (std::size_t at = zip.find(kLocalSignature); at != std::string_view::npos;
       at = zip.find(kLocalSignature, at + 1)) {
    if (zip.substr(at + kHeaderSize, field(at + kNameLength, 2)) != name) continue;
    // For a header at 100 with the 25-byte name "lib/Resources/damaged_png" and no extra field,
    // the data starts at 100 + 30 + 25 = 155.
    return {at + kHeaderSize + name.size() + field(at + kExtraLength, 2), field(at + kCompressedSize, 4)};
  }
  // Throwing makes a mistyped entry name fail the test, where an empty result could let two
  // lookups compare equal.
  throw std::runtime_error("no local header names " + std::string(name));
}

/// `zip` with the first stored byte of its entry `name` replaced.
std::string WithFirstByteOf(std::string zip, std::string_view name, char byte) {
  // Changes one byte in place, so the other offsets in the zip still hold and the recorded check
  // sum stays that of the old bytes. The entry must not be empty, or the byte would belong to
  // whatever follows it.
  zip[StoredDataOf(zip, name).offset] = byte;
  return zip;
}

// Returns the bytes as the zip holds them, still compressed if the entry is deflated. That lets a
// test compare an entry that cannot be decompressed.
std::string StoredBytesOf(std::string_view zip, std::string_view name) {
  const StoredData data = StoredDataOf(zip, name);
  return std::string(zip.substr(data.offset, data.size));
}

// Fixture for all tests here: it adds a ready note schema and short forms for export and search
// folders to what the base class offers.
class ResourcesTest : public StoredLibraryTest {
 protected:
  // The schema is loaded into the manager of the moment. A test that works with notes after
  // restarting the manager has to load it again.
  ResourcesTest() { LoadSchema("NoteSchema", kNoteProperties); }

  // Gives a resource URI if the file was embedded, and otherwise the path as the preset holds it.
  // Many tests tell the two cases apart by comparing this value with the path they set.
  static std::string FileOf(const Held<IAssetLibrary>& library, std::string_view preset) {
    return GetText(Preset(library, preset), "file");
  }

  /// The path of the copy, relative to the test's folder if it lies there.
  std::string Export(const Held<IAssetLibrary>& library, std::string_view value,
                     std::string_view folder = "out", bool reuse_existing = false) {
    auto path = Utf8();
    // An empty folder is passed on as empty, which asks for a copy in the library's working
    // folder; Path("") would name the test's folder instead.
    const std::string target = folder.empty() ? "" : Path(folder);
    if (!library->ExportResource(path, Utf8(value), Utf8(target), reuse_existing)) return kNoExport;
    // Cuts off the test's folder and one separator: with the folder "/tmp/t", "/tmp/t/out/a.png"
    // becomes "out/a.png". With an empty `folder` the copy may lie elsewhere, so the full path is
    // returned.
    return folder.empty() ? path.toUTF8() : path.toUTF8().substr(folder_.path().size() + 1);
  }

  // Changes the resolver of the current manager, so a test that restarts the manager calls this
  // after the restart.
  void AddSearchFolder(std::string_view folder) {
    manager().GetPathResolver()->AddSearchPath(Utf8(Path(folder)));
  }
};

// The last dot of a name is stored as an underscore, and export turns the last underscore back
// into a dot. This is not reversible for a name with an underscore and no dot: "my_file" is stored
// unchanged and comes back as "my.file".
TEST_F(ResourcesTest, FilesComeBackUnderTheirNames) {
  const struct {
    std::string name, stored, exported;
  } files[] = {
      {"a#1.jpg", "a%231_jpg", "a#1.jpg"},  {"a b.c.png", "a b.c_png", "a b.c.png"},
      {"%01.png", "%01_png", "%01.png"},    {"zäh.png", "zäh_png", "zäh.png"},
      {"noext", "noext", "noext"},          {"my_file", "my_file", "my.file"},
      {"core.xml", "core_xml", "core.xml"},
  };
  {
    const auto library = Create(kFile, "lib", kEmbed);
    for (const auto& file : files) {
      // Each file's content is its own name, so bytes stored under the wrong entry would show up
      // when the copy is read.
      AddPreset(library, "p " + file.stored, NewNote(1, folder_.Write(file.name, file.name)));
    }
    // Covers two more things at once: a path given as a file URI, and a file of zero bytes, which
    // must still be embedded and exported.
    AddPreset(library, "empty", NewNote(1, "file://" + folder_.Write("empty.png", "")));
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  for (const auto& file : files) {
    const std::string uri = FileOf(library, "p " + file.stored);
    EXPECT_EQ(uri, Uri("p " + file.stored + "/file/0/" + file.stored));
    EXPECT_EQ(Export(library, uri), "out/" + file.exported);
    EXPECT_EQ(ReadFile(Path("out/" + file.exported)), file.name);
  }
  EXPECT_EQ(ReadFile(Path(Export(library, FileOf(library, "empty")))), "");
}

TEST_F(ResourcesTest, AnExportBeyondTheFileSizeLimitFailsAsOnAFullDiskAndLeavesNoPartOfTheCopy) {
  const std::string image = RandomBytes(50'000);
  {
    const auto library = Create(kFile, "lib", kEmbed);
    AddPreset(library, "p", NewNote(1, folder_.Write("image.png", image)));
    ASSERT_TRUE(Save(library));
  }
  // Called before any child process starts, so that the temporary folder belongs to this process
  // and is removed by it, not by a child that ends.
  AssetLibraryManager::Instance().GetTempFs();
  // Into a folder that the host names, and into the library's working folder.
  for (const std::string_view folder : {"out", ""}) {
    SCOPED_TRACE(folder);
    // The system ends a process that writes beyond its limit, unless the process has said otherwise.
    EXPECT_TRUE(ChildProcess([&] {
                  const auto library = Open(kFile);
                  const std::string uri = FileOf(library, "p");
                  // Set once the library is open and the URI is known, so that the limit meets the
                  // export alone. At 25,000 of 50,000 bytes the copy gets started and then fails
                  // partway.
                  LimitFileSize(image.size() / 2);
                  std::string why;
                  try {
                    Export(library, uri, folder);
                  } catch (const std::exception& failure) {
                    why = failure.what();
                  }
                  LiftFileSizeLimit();
                  // The same export must work once the limit is gone, which shows that the failure
                  // left the library usable.
                  const std::string exported = Export(library, uri, folder);
                  // Export returns a full path for an empty folder and a path relative to the
                  // test's folder otherwise, so only the latter needs Path.
                  const std::filesystem::path copy = folder.empty() ? exported : Path(exported);
                  // Three conditions hold together: the error names the file and the system's
                  // reason, the second copy is complete, and it is the only file in its folder
                  // under the name it was given. A leftover part would appear in that listing.
                  return why.ends_with("/image.png: " + std::string(std::strerror(EFBIG))) &&
                         ReadFile(copy) == image &&
                         FolderListing(copy.parent_path()) == std::vector{copy.filename().string()};
                }).Succeeded());
  }
}

TEST_F(ResourcesTest, EmbedOptionChoosesTheFiles) {
  RestartWithRegistry(test::InstalledLibraries("2014", Path("system.zip")));
  LoadSchema("NoteSchema", kNoteProperties);
  folder_.Write("search/found.png", "found");
  AddSearchFolder("search");
  // In order: a file of the host, one found through a search folder, one in an installed library's
  // media folder, a missing file, a folder, a device, and a file whose name is not UTF-8. The last
  // four are not embedded under any option.
  const std::string values[] = {folder_.Write("own.png", "own"),
                                "found.png",
                                folder_.Write("system.yxm/installed.png", "installed"),
                                Path("missing.png"),
                                Path("search"),
                                "/dev/null",
                                folder_.Write("\xFF.png", "no UTF-8")};
  // Each string is read by position. "+------+" for kEmbed alone means that own.png and the
  // thumbnail go in, while found.png and installed.png keep their paths; adding kEverything takes
  // those two in as well.
  const struct {
    std::uint32_t option;
    const char* embedded;  // the values, then the thumbnail
  } cases[] = {{kEverything, "--------"},
               {kEmbed, "+------+"},
               {kEmbed | kEverything, "+++----+"},
               {kEmbed | kThumbnailsOnly | kEverything, "-------+"}};

  for (const auto& c : cases) {
    const auto library = Create(std::to_string(c.option), "lib", c.option);
    for (std::size_t i = 0; i < std::size(values); ++i) {
      const auto note = NewNote(1, values[i]);
      SetTexts(note, "thumbnail", {folder_.Write("thumb.png", "thumb")});
      AddPreset(library, std::to_string(i), note);
    }
    EXPECT_TRUE(Save(library));
    std::string embedded;
    for (std::size_t i = 0; i < std::size(values); ++i) {
      // A value that reads back exactly as it was set was not embedded, since an embedded one
      // reads as a resource URI.
      embedded += FileOf(library, std::to_string(i)) == values[i] ? '-' : '+';
    }
    // All presets share the copy of the first.
    embedded += GetText(Preset(library, "6"), "thumbnail") == Uri("0/thumbnail/0/thumb_png") ? '+' : '-';
    EXPECT_EQ(embedded, c.embedded) << c.option;
  }
}

TEST_F(ResourcesTest, TextureOfTheTextureLibraryIsStoredByItsName) {
  LoadSchema("BitmapSchema", kBitmapProperties, "CommonSchema", "texture");
  // The first row gets the short form, 01 and the bare file name. A path with a further folder, or
  // the option kEverything, gives 00, a 32-bit 1 and the path in full. The value must read back as
  // the full path in all three rows.
  const struct {
    std::uint32_t option;
    std::string path, stored;
  } cases[] = {{0, "2/Mats/larch.png", Hex("01") + Counted("larch.png")},
               {0, "2/Mats/sub/larch.png", Hex("00") + U32(1) + Counted("2/Mats/sub/larch.png")},
               {kEverything, "2/Mats/larch.png", Hex("00") + U32(1) + Counted("2/Mats/larch.png")}};
  folder_.Write("textures/2/Mats/larch.png", "oak");
  AddSearchFolder("textures");

  for (const auto& c : cases) {
    // Removes the package of the row before, so that the bytes checked below come from this row's
    // save.
    std::filesystem::remove(Path(kFile));
    {
      const auto library = Create(kFile, "lib", c.option);
      const auto bitmap = NewInstance("BitmapSchema");
      SetTexts(bitmap, "image", {c.path});
      AddPreset(library, "a", bitmap);
      EXPECT_TRUE(Save(library));
    }
    // The counted "lib" directly before the value ties the match to one place in the store, so a
    // short form that occurs elsewhere does not satisfy it.
    EXPECT_THAT(Saved().at(kInstanceStoreFile), HasSubstr(Counted("lib") + c.stored));
    EXPECT_THAT(GetTexts(Preset(Open(kFile), "a"), "image"), ElementsAre(c.path));
  }
}

TEST_F(ResourcesTest, TextureOfTheTextureLibraryStaysOneWhereTheLibraryIsMissing) {
  const std::string installed = InstalledTextureLibrary(Path("textures"));
  folder_.Write("textures/1/Mats/kept-grain.png", "grain");
  RestartWithRegistry(installed);
  LoadDemoSchemas();
  {
    const auto library = Create(kFile, "lib");
    // Both presets start out identical. They differ only in what the child process does with them:
    // one keeps the image it read, the other has its image set.
    for (const char* identifier : {"stored again", "set by the host"}) {
      const auto material = NewInstance("TexturedSchema");
      const auto bitmap = NewInstance("BitmapSchema");
      SetTexts(bitmap, "image", {"1/Mats/kept-grain.png"});
      Connect(material, "diffuse", bitmap);
      AddPreset(library, identifier, material);
    }
    EXPECT_TRUE(Save(library));
  }

  // Where the texture library is missing, the value reads as the bare file name. A child process keeps this
  // process's memory of the paths at which the library has that name as it is; the manager's temporary
  // folder is made first, so that this process removes it.
  RestartWithRegistry("");
  LoadDemoSchemas();
  AssetLibraryManager::Instance().GetTempFs();
  EXPECT_TRUE(ChildProcess([&] {
                const auto library = OpenForWriting(kFile);
                const auto untouched = Instantiate(library, "stored again");
                // An unrelated change, checked at the end, proves that the preset was really
                // stored again and did not just keep its old record.
                SetScalar(untouched, "gloss", 0.25);
                const auto set = Instantiate(library, "set by the host");
                // This is the very text that the image already reads as while the texture library
                // is missing. The two presets now look alike, and only the fact that the host set
                // this one tells them apart.
                SetTexts(Connected(set, "diffuse"), "image", {"kept-grain.png"});
                return Replace(library, "stored again", untouched) &&
                       Replace(library, "set by the host", set) && Save(library);
              }).Succeeded());
  // The untouched image keeps the short form, which leads to the full path again once the texture
  // library is back. The one that the host set is stored as a plain path and stays the bare name.
  EXPECT_THAT(Saved().at(kInstanceStoreFile), HasSubstr(Hex("01") + Counted("kept-grain.png")));
  EXPECT_THAT(Saved().at(kInstanceStoreFile), HasSubstr(Hex("00") + U32(1) + Counted("kept-grain.png")));

  RestartWithRegistry(installed);
  const auto library = Open(kFile);
  const auto untouched = Instantiate(library, "stored again");
  EXPECT_EQ(GetScalar(untouched, "gloss"), 0.25);
  EXPECT_THAT(GetTexts(Connected(untouched, "diffuse"), "image"), ElementsAre("1/Mats/kept-grain.png"));
  EXPECT_THAT(GetTexts(Connected(Instantiate(library, "set by the host"), "diffuse"), "image"),
              ElementsAre("kept-grain.png"));
}

TEST_F(ResourcesTest, RemovingAThumbnailThatALibraryGaveLeavesTheOthersItsChoice) {
  const std::string secret = Path("private/secret.txt");
  for (const std::uint32_t option : {kEmbed, kEmbed | kEverything}) {
    SCOPED_TRACE(option);
    // The first save must find no file at `secret`. If the one from the round before were still
    // there, the host's own value would be embedded and the test would check nothing.
    std::filesystem::remove_all(Path("private"));
    std::filesystem::remove(Path(kFile));
    {
      const auto library = Create(kFile, "lib", option);
      const auto note = NewNote(1);
      ASSERT_TRUE(SetTexts(note, "thumbnail", {"missing.png", secret}));
      ASSERT_TRUE(AddPreset(library, "p", note) && Save(library));
    }
    // The file appears only after its path has been stored, so from here on the path is one that
    // the library gave.
    folder_.Write("private/secret.txt", "secret bytes");
    RestartManager();
    LoadSchema("NoteSchema", kNoteProperties);
    {
      const auto library = OpenForWriting(kFile);
      const auto instance = Instantiate(library, "p");
      // The second thumbnail moves from index 1 to index 0. What is known about where its value
      // came from has to move along, or the save would treat the path as set by the host and embed
      // the file.
      ASSERT_TRUE(instance->RemoveThumbnail(0));
      EXPECT_TRUE(Replace(library, "p", instance));
      EXPECT_TRUE(Save(library));
    }
    for (const auto& [name, bytes] : Saved()) EXPECT_NE(bytes, "secret bytes") << name;
    EXPECT_THAT(GetTexts(Preset(Open(kFile), "p"), "thumbnail"), testing::ElementsAre(secret));
  }
}

// A path that came out of a package is embedded on save if it leads into the texture library, a
// search folder of the host or the library's own media folder. The table pairs such paths with
// ones that lead elsewhere, some of them through links.
TEST_F(ResourcesTest, PathsThatALibraryGivesTakeInOnlyFilesThatTheHostOffers) {
  const std::string secret = Path("private/secret.txt");
  // Whether the file that a row names is embedded; kIfTheMediaFolderIsOne: if the save finds no link at the
  // media folder's name.
  enum Embedded { kNo, kIfTheMediaFolderIsOne, kYes };
  const struct {
    const char* preset;
    std::string path;
    Embedded embedded;
  } cases[] = {
      {"absolute", secret, kNo},
      {"file URI", "file://" + secret, kNo},
      {"climbing", "../private/secret.txt", kNo},
      {"climbing back", R"(sub\..\..\private\secret.txt)", kNo},
      {"of another library", "theirs.txt", kNo},
      {"in the media folder", "sub/own.txt", kIfTheMediaFolderIsOne},
      {"in the texture library", "1/Mats/grain.txt", kYes},
      {"in a folder of the host", "offered.txt", kYes},
      {"through a linked file", "linked.txt", kNo},
      {"through a linked folder", "linked/secret.txt", kNo},
      {"through a chain of links", "chained.txt", kNo},
      {"through a link to a file of the media folder", "alias.txt", kIfTheMediaFolderIsOne},
      {"through a link in the texture library", "1/Mats/linked.txt", kYes},
      {"through a link in a folder of the host", "offered-link.txt", kYes},
      // The host searches the library's own folder too, which holds the media folder.
      {"in the media folder, by the library's folder", "library.yxm/sub/own.txt", kIfTheMediaFolderIsOne},
      {"through a linked file, by the library's folder", "library.yxm/linked.txt", kNo},
      {"through a link to a file of the media folder, by the library's folder", "library.yxm/alias.txt",
       kIfTheMediaFolderIsOne},
  };
  // Each link as unzip restores it from a bundle: where it stands, and its target as written.
  const std::pair<const char*, const char*> media_links[] = {
      {"library.yxm/linked.txt", "../private/secret.txt"},
      {"library.yxm/linked", "../private"},
      {"library.yxm/chained.txt", "hop.txt"},
      {"library.yxm/hop.txt", "../private/secret.txt"},
      {"library.yxm/alias.txt", "sub/own.txt"},
  };
  // These links also lead out of their folders, but the host itself placed them there, so the
  // files behind them count as offered and are embedded.
  const std::pair<const char*, const char*> host_links[] = {
      {"textures/1/Mats/linked.txt", "../../../elsewhere/host.txt"},
      {"offered/offered-link.txt", "../elsewhere/host.txt"},
  };
  // The media folder as the library is saved. A bundle can bring it as a link to a folder of the host, which
  // holds a file under each name that the presets give; its bytes start with "private/".
  const std::string bundle = std::filesystem::path(folder_.path()).filename().string();
  const struct {
    const char* name;
    std::string link;     // where the link at the media folder's name leads; empty if none is there
    bool swapped;         // a folder as the presets are stored, and the link by the save
    const char* through;  // the folder, a link to the test's own, at which the library is opened
  } media_folders[] = {
      {"a folder", "", false, ""},
      {"a folder below a link of the host", "", false, "above/"},
      {"an absolute link to a folder of the host", Path("private"), false, ""},
      {"a relative link to a folder of the host", "../" + bundle + "/private", false, ""},
      {"a folder swapped for a link before the save", Path("private"), true, ""},
  };
  const std::string installed = InstalledTextureLibrary(Path("textures"));
  for (const auto& media_folder : media_folders) {
    SCOPED_TRACE(media_folder.name);
    // Clears what the round before left. remove_all does not follow links, so where "library.yxm"
    // or "above" is a link, the link goes and its target is not emptied through it.
    for (const char* entry : {kFile, "other.zip", "library.yxm", "media", "private", "textures", "offered",
                              "elsewhere", "other.yxm", "above"}) {
      std::filesystem::remove_all(Path(entry));
    }
    // The link leads to the folder it stands in, so "above/library.yxm" is the same media folder
    // reached through a link of the host.
    std::filesystem::create_directory_symlink(".", Path("above"));
    RestartWithRegistry(installed);
    LoadSchema("NoteSchema", kNoteProperties);
    EXPECT_TRUE(Save(Create("other.zip", "other")));
    {
      // None of the files is there yet, so that the paths are stored as they are.
      const auto library = Create(kFile, "lib", kEmbed | kEverything);
      for (const auto& c : cases) AddPreset(library, c.preset, NewNote(1, c.path));
      EXPECT_TRUE(Save(library));
    }
    for (const char* file : {"private/secret.txt", "textures/1/Mats/grain.txt", "offered/offered.txt",
                             "other.yxm/theirs.txt", "elsewhere/host.txt"}) {
      // Each file holds its own path as content, so a later read tells exactly which file was
      // taken in.
      folder_.Write(file, file);
    }
    for (const auto& c : cases) {
      // Paths that stay below a folder get a namesake in "private": "sub/own.txt" gives
      // "private/sub/own.txt". When the media folder's name is a link to "private", the lookup
      // therefore finds a file, and a missing one cannot be the reason that nothing is embedded.
      const bool stays_inside =
          !c.path.starts_with('/') && !c.path.starts_with("file:") && c.path.find("..") == std::string::npos;
      if (stays_inside) folder_.Write("private/" + c.path, "private/" + c.path);
    }
    // True for the swapped row too, whose media folder is real until just before the save. The
    // later `is_a_folder` describes the state at the save and is false for that row.
    const bool is_a_folder_as_stored = media_folder.link.empty() || media_folder.swapped;
    if (is_a_folder_as_stored) {
      folder_.Write("library.yxm/sub/own.txt", "library.yxm/sub/own.txt");
      for (const auto& [link, target] : media_links) std::filesystem::create_symlink(target, Path(link));
    } else {
      std::filesystem::create_directory_symlink(media_folder.link, Path("library.yxm"));
    }
    for (const auto& [link, target] : host_links) std::filesystem::create_symlink(target, Path(link));

    RestartWithRegistry(installed);
    LoadSchema("NoteSchema", kNoteProperties);
    AddSearchFolder("offered");
    AddSearchFolder("");
    {
      // Stays open through the save, because "theirs.txt" lies in the media folder of this other
      // library and must still not be taken into the first one.
      const auto other = Open("other.zip");
      const auto library = OpenForWriting(media_folder.through + std::string(kFile));
      // Puts each preset back with the values it was read with, so that the save has to decide
      // about these paths again although the host set none of them.
      for (const auto& c : cases) EXPECT_TRUE(Replace(library, c.preset, Instantiate(library, c.preset)));
      // The same path as in the row "absolute". Only its origin differs, and that alone decides
      // that this one is embedded.
      AddPreset(library, "set by the host", NewNote(1, secret));
      AddPreset(library, "set by the host through a link", NewNote(1, Path("library.yxm/linked.txt")));
      // The swap comes after the presets are replaced, so a check of the media folder made at that
      // time would be out of date; what stands there during the save has to count.
      if (media_folder.swapped) {
        std::filesystem::rename(Path("library.yxm"), Path("media"));
        std::filesystem::create_directory_symlink(media_folder.link, Path("library.yxm"));
      }
      // Reading goes on finding what the media folder leads to; only the save takes none of it in.
      auto resolved = Utf8();
      EXPECT_TRUE(manager().GetPathResolver()->Resolve(Utf8("sub/own.txt"), resolved));
      // The resolved path runs through the name at which the library was opened, "above/"
      // included, and does not have its links followed.
      EXPECT_EQ(resolved.toUTF8(), Path(media_folder.through + std::string("library.yxm/sub/own.txt")));
      EXPECT_TRUE(Save(library));
    }

    const bool is_a_folder = media_folder.link.empty();
    const auto library = OpenAfresh();
    for (const auto& c : cases) {
      const std::string value = FileOf(library, c.preset);
      const bool embedded = c.embedded == kYes || (c.embedded == kIfTheMediaFolderIsOne && is_a_folder);
      EXPECT_EQ(value != c.path, embedded) << c.preset << ": " << value;
    }
    if (is_a_folder) {
      EXPECT_EQ(ReadResource(library, FileOf(library, "in the media folder")), "library.yxm/sub/own.txt");
      // A file reached through a link is stored under the name that the library gave it.
      const std::string alias = FileOf(library, "through a link to a file of the media folder");
      EXPECT_THAT(alias, testing::EndsWith("/alias_txt"));
      EXPECT_EQ(ReadResource(library, alias), "library.yxm/sub/own.txt");
    }
    EXPECT_EQ(ReadResource(library, FileOf(library, "in the texture library")), "textures/1/Mats/grain.txt");
    EXPECT_EQ(ReadResource(library, FileOf(library, "through a link in a folder of the host")),
              "elsewhere/host.txt");
    // What the host sets embeds, links and all.
    EXPECT_EQ(ReadResource(library, FileOf(library, "set by the host")), "private/secret.txt");
    // What this link leads to depends on the round: private/secret.txt where the media folder is
    // real, private/linked.txt where it is a link. Reading it here gives the right bytes for both.
    EXPECT_EQ(ReadResource(library, FileOf(library, "set by the host through a link")),
              ReadFile(Path("library.yxm/linked.txt")));
    // Of the host's private bytes, the package holds those two copies only.
    const PackageFiles stored = Saved();
    // Counts entries, not distinct contents: where both host values lead to private/secret.txt,
    // the two copies hold the same bytes and still count as two.
    EXPECT_EQ(
        std::ranges::count_if(stored, [](const auto& file) { return file.second.starts_with("private/"); }),
        2);
  }
}

TEST_F(ResourcesTest, DefaultsThatALibraryGivesTakeInNoFileOfTheHost) {
  const std::string secret = Path("private/secret.txt");
  // The path is the property's default, so a new instance carries it without a call that sets it.
  const std::string properties = R"(<URL id="file" val=")" + secret + R"("/>)";
  LoadSchema("LinkSchema", properties);
  {
    // The file does not exist yet, so the library and its schema are stored with the path alone.
    const auto library = Create(kFile, "lib", kEmbed | kEverything);
    AddPreset(library, "made", NewInstance("LinkSchema"));
    EXPECT_TRUE(Save(library));
  }
  folder_.Write("private/secret.txt", "secret");

  // The library's schema becomes the manager's.
  RestartManager();
  {
    const auto library = OpenForWriting(kFile);
    // A library that the host itself creates gets no exception: the default still comes from the
    // schema that the first library brought, so neither package may hold the file.
    const auto other = Create("other.zip", "other", kEmbed | kEverything);
    EXPECT_TRUE(AddPreset(library, "new", NewInstance("LinkSchema")) && Save(library));
    EXPECT_TRUE(AddPreset(other, "new", NewInstance("LinkSchema")) && Save(other));
    EXPECT_EQ(FileOf(library, "new"), secret);
    EXPECT_EQ(FileOf(other, "new"), secret);
  }
  for (const char* file : {kFile, "other.zip"}) {
    EXPECT_THAT(ZipFiles(ReadFile(Path(file))),
                testing::Each(testing::Pair(testing::_, testing::Ne("secret"))));
  }

  // What the host loads itself is its own.
  LoadSchema("HostSchema", properties);
  const auto library = OpenForWriting(kFile);
  EXPECT_TRUE(AddPreset(library, "host", NewInstance("HostSchema")) && Save(library));
  // The same default is embedded now, because the host loaded the schema that gives it.
  EXPECT_EQ(ReadResource(library, FileOf(library, "host")), "secret");
}

TEST_F(ResourcesTest, StoredFileIsReplacedOnlyWhenNothingRefersToIt) {
  const std::string first = folder_.Write("1/a.png", "first");
  {
    const auto library = Create(kFile, "lib", kEmbed);
    AddPreset(library, "owner", NewNote(1, first));
    // Both presets name one file, and the package keeps one copy of it, under the folder of
    // "owner".
    AddPreset(library, "sharer", NewNote(1, first));
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenForWriting(kFile);
  // This value is not saved, so the record goes on referring to the file.
  SetText(Preset(library, "sharer"), "file", "");
  Replace(library, "owner", NewNote(1, folder_.Write("2/a.png", "second")));
  EXPECT_TRUE(Save(library));
  // Index 0 is still referred to by the stored record of "sharer", so the new file goes to index 1
  // and the first copy stays readable.
  EXPECT_EQ(FileOf(library, "owner"), Uri("owner/file/1/a_png"));
  EXPECT_EQ(ReadResource(library, Uri("owner/file/0/a_png")), "first");
  EXPECT_EQ(ReadFile(Export(library, Uri("owner/file/1/a_png"), "")), "second");

  Replace(library, "owner", NewNote(1, folder_.Write("3/a.png", "third")));
  // The bytes of 2/a.png sit at owner/file/1 from the last save, the very place that "third" is
  // about to take. This preset must get a copy of its own and not a reference to what is replaced.
  AddPreset(library, "returner", NewNote(1, Path("2/a.png")));
  EXPECT_TRUE(Save(library));
  // Nothing refers to the copy at index 1 any more once "owner" is replaced, so its name is used
  // again instead of moving on to index 2.
  EXPECT_EQ(FileOf(library, "owner"), Uri("owner/file/1/a_png"));
  EXPECT_EQ(ReadFile(Export(library, FileOf(library, "owner"), "")), "third");
  EXPECT_EQ(ReadResource(library, FileOf(library, "returner")), "second");
}

TEST_F(ResourcesTest, AFileWhereTheFolderOfAnElementWouldBeIsKeptAndTheElementTakesTheNextIndex) {
  {
    const auto library = Create(kFile, "lib", kEmbed);
    AddPreset(library, "other", NewNote(1));
    EXPECT_TRUE(Save(library));
  }
  // An empty entry with the folder attribute and nothing below it is an empty file.
  const std::string taken = "lib/Resources/new/file/0";
  std::vector<ZipEntry> entries;
  for (const auto& [name, content] : Saved()) entries.push_back({name, content});
  entries.push_back({taken, ""});
  std::string before = MakeZip(entries, ZipMethod::kStored);
  MarkAsFolder(before, taken);
  folder_.Write(kFile, before);
  {
    const auto library = OpenForWriting(kFile);
    AddPreset(library, "new", NewNote(1, folder_.Write("a.png", "image")));
    EXPECT_TRUE(Save(library));
  }
  const std::string after = ReadFile(Path(kFile));
  // Compares the stored entry itself, so the save must carry it over as it was and not write it
  // anew in another form.
  EXPECT_EQ(StoredEntry(after, taken), StoredEntry(before, taken));
  const auto library = OpenAfresh();
  EXPECT_EQ(FileOf(library, "new"), Uri("new/file/1/a_png"));
  EXPECT_EQ(ReadResource(library, FileOf(library, "new")), "image");
}

TEST_F(ResourcesTest, StoredFileOfAnEntryThatReadingSkipsIsNeverReplaced) {
  {
    const auto library = Create(kFile, "lib", kEmbed);
    AddPreset(library, "owner", NewNote(1, folder_.Write("1/a.png", "first")));
    AddPreset(library, "sharer", NewNote(2));
    EXPECT_TRUE(Save(library));
  }
  // Under the name of the entry before it, the entry of "sharer" hides that one from readers.
  PackageFiles files = Saved();
  // The counted form includes the length, so the 6 of "sharer" becomes the 5 of "owner" along with
  // the text. The contents then list "owner" twice, and readers see the second, which has no file.
  files[kContentsFile] = Replaced(files[kContentsFile], Counted("sharer"), Counted("owner"));
  Install(files);
  const auto library = OpenForWriting(kFile);
  EXPECT_EQ(FileOf(library, "owner"), "");
  Replace(library, "owner", NewNote(1, folder_.Write("2/a.png", "second")));
  EXPECT_TRUE(Save(library));
  // The hidden first entry still refers to index 0, so that file must not be overwritten although
  // no visible preset uses it.
  EXPECT_EQ(FileOf(library, "owner"), Uri("owner/file/1/a_png"));
  EXPECT_EQ(ReadResource(library, Uri("owner/file/0/a_png")), "first");
}

TEST_F(ResourcesTest, FilesOfIdentifiersWithAnEmptyNameStayWhereAnOlderWriterPutThem) {
  // Older writers took such identifiers, and named the folders of their files after them.
  const std::vector<std::string> identifiers = {"/Wood", "Wood/", "a//b", "//"};
  std::vector<Note> notes = {{"other"}};
  PackageFiles resources;
  for (const std::string& identifier : identifiers) {
    // The list already holds "other", so the numbers start at 1 and "a//b" gets
    // "a//b/file/0/3_png".
    const std::string stored = identifier + "/file/0/" + std::to_string(notes.size()) + "_png";
    notes.push_back({.name = identifier, .file = Uri(stored)});
    resources["lib/Resources/" + stored] = "pixels of " + identifier;
  }
  PackageFiles files = HandmadeLibrary(notes);
  files.insert(resources.begin(), resources.end());
  Install(files);
  const auto expect_files = [&](const Held<IAssetLibrary>& library) {
    for (const std::string& identifier : identifiers) {
      EXPECT_EQ(ReadResource(library, FileOf(library, identifier)), "pixels of " + identifier);
    }
  };
  expect_files(Open(kFile));
  expect_files(Hold(Required(manager().OpenAssetLibraryWorkingCopy(Utf8(Path(kFile))), kFile)));

  {
    const auto library = OpenForWriting(kFile);
    expect_files(library);
    ReportLog log;
    // Such an identifier can be read and instantiated, but not written under again, even in place
    // of the preset that has it.
    EXPECT_FALSE(Replace(library, "Wood/", Instantiate(library, "Wood/")));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("Cannot store a preset under the identifier \"Wood/\"."));
    // A copy under an ordinary identifier is allowed and goes on sharing the file in the old
    // folder, as the equal URIs below show.
    EXPECT_TRUE(AddPreset(library, "copy", Instantiate(library, "a//b")));
    EXPECT_TRUE(Replace(library, "other", NewNote(2)));
    EXPECT_TRUE(Save(library));
    EXPECT_EQ(FileOf(library, "copy"), FileOf(library, "a//b"));
  }
  const PackageFiles saved = Saved();
  // The save must keep these entry names exactly, empty parts included, since the stored values
  // refer to them.
  for (const auto& [name, content] : resources) EXPECT_EQ(saved.at(name), content) << name;
  const auto reopened = OpenAfresh();
  expect_files(reopened);
  EXPECT_EQ(ReadResource(reopened, FileOf(reopened, "copy")), "pixels of a//b");
  EXPECT_EQ(GetInteger(Preset(reopened, "other"), "count"), 2);
}

TEST_F(ResourcesTest, LegacyLayoutKeepsNamesakesApartAndFindsThemAgain) {
  LoadSchema("FilesSchema", R"(<URL id="a" val=""/><URL id="b" val=""/><URL id="c" val=""/>
                               <URL id="d" val=""/><URL id="e" val=""/>)");
  // The first three names collide: two files are both called x.png, and x_png is what x.png looks
  // like once its dot is an underscore. Each file holds its own path, so a mix-up shows.
  const std::pair<const char*, const char*> files[] = {
      {"a", "1/x.png"}, {"b", "2/x.png"}, {"c", "x_png"}, {"d", "noext"}, {"e", "a#1.jpg"}};
  const auto library = Create(kFile, "lib", kEmbed | kLegacyLayout);
  const auto instance = NewInstance("FilesSchema");
  for (const auto& [property, file] : files) SetText(instance, property, folder_.Write(file, file));
  AddPreset(library, "p", instance);
  EXPECT_TRUE(Save(library));

  // In this layout the package entry keeps the dot, "1_x.png", while the URI has the underscore,
  // "1_x_png". Lookup has to lead from one to the other.
  EXPECT_EQ(GetText(Preset(library, "p"), "b"), "qel:?asset=/yxo/lib/resources/2/1_x_png");
  EXPECT_EQ(Saved().at("yxo/lib/resources/2/1_x.png"), "2/x.png");
  for (const auto& [property, file] : files) {
    EXPECT_EQ(ReadFile(Path(Export(library, GetText(Preset(library, "p"), property)))), file);
  }
}

TEST_F(ResourcesTest, ExportNeverReplacesAFile) {
  PackageFiles files = HandmadeLibrary({});
  files["lib/Resources/brick_jpg"] = "brick";
  Install(files);
  const auto library = Open(kFile);
  const std::string brick = Uri("brick_jpg");

  EXPECT_EQ(Export(library, brick), "out/brick.jpg");
  EXPECT_EQ(Export(library, brick), "out/brick(1).jpg");
  // With reuse allowed, the copy already there is returned and no brick(3).jpg or the like is
  // made; the trailing slash of the folder makes no difference.
  EXPECT_EQ(Export(library, brick, "out/", true), "out/brick.jpg");
  // The name is the same but the content is not, so reuse does not apply, and the next free number
  // after brick(1).jpg is 2.
  EXPECT_EQ(Export(library, folder_.Write("brick.jpg", "local"), "out", true), "out/brick(2).jpg");
  // A local file exported without a folder needs no copy: its own path comes back.
  EXPECT_EQ(Export(library, Path("brick.jpg"), ""), Path("brick.jpg"));
  EXPECT_EQ(Export(library, brick, ""), Export(library, brick, ""));

  // With brick(3) to brick(102) taken, the first call below gives up and replaces nothing. The
  // next call gets 103, so it does not start again from the front.
  for (int taken = 3; taken <= 102; ++taken) {
    folder_.Write("out/brick(" + std::to_string(taken) + ").jpg", "taken");
  }
  EXPECT_EQ(Export(library, brick), kNoExport);
  EXPECT_EQ(ReadFile(Path("out/brick(102).jpg")), "taken");
  EXPECT_EQ(Export(library, brick), "out/brick(103).jpg");

  EXPECT_EQ(Export(library, Uri("absent_jpg")), kNoExport);
  // Neither "two" nor "two/levels" exists. In the next call the folder's name is that of a file,
  // written above, and that is refused too.
  EXPECT_EQ(Export(library, brick, "two/levels"), kNoExport);
  EXPECT_EQ(Export(library, brick, "brick.jpg"), kNoExport);
}

TEST_F(ResourcesTest, ExportStaysInsideItsFolder) {
  PackageFiles files = HandmadeLibrary({});
  for (const char* name : {"_", "._", "_.", ".._", "..%252Fup_png"}) {
    files["lib/Resources/" + std::string(name)] = "x";
  }
  Install(files);
  const auto library = Open(kFile);

  // With the last underscore read as a dot, these names would export as ".", "..", ".." and "...".
  // They are refused whether or not reuse is allowed.
  for (const char* name : {"_", "._", "_.", ".._"}) {
    EXPECT_EQ(Export(library, Uri(name)), kNoExport) << name;
    EXPECT_EQ(Export(library, Uri(name), "out", true), kNoExport) << name;
  }
  // The entry name writes the percent sign as %25, so "%252F" in the zip answers to "%2F" in the
  // URI. Export must not decode the name once more, as that would give "../up.png", a path outside
  // the folder.
  EXPECT_EQ(Export(library, Uri("..%2Fup_png")), "out/..%2Fup.png");
}

TEST_F(ResourcesTest, DamagedEmbeddedFileIsRefusedWithAReportThatNamesIt) {
  constexpr char kDamaged[] = "lib/Resources/damaged_png";
  const std::string not_utf8 = "qel:?asset=/l\xFFib/Resources/sound_png";
  // The two bytes at the end open a three-byte UTF-8 character whose last byte is missing.
  const std::string cut_in_a_character = Uri("sound_png\xE2\x82");
  PackageFiles files = HandmadeLibrary(
      {{"a", 1, {}, Uri("damaged_png")}, {"b", 1, {}, not_utf8}, {"c", 1, {}, cut_in_a_character}});
  files["lib/Resources/sound_png"] = "sound";
  files[kDamaged] = std::string(1000, 'x');
  std::vector<ZipEntry> stored;
  for (const auto& [name, content] : files) stored.push_back({name, content});

  // For the URIs that are not UTF-8, `entry` leaves out the bad bytes, so the check does not
  // depend on how the report shows them.
  const struct {
    const char* name;
    std::string zip;
    std::string uri;
    /// What the report says.
    const char* entry;
    const char* reason;
  } damages[] = {
      // The first three bits of a deflate stream say how its block is coded; 0b11 is reserved.
      {"bad deflate data", WithFirstByteOf(MakeZipOf(files), kDamaged, '\xFF'), Uri("damaged_png"),
       "\"lib/Resources/damaged_png\"", "is damaged"},
      {"wrong check sum", WithFirstByteOf(MakeZip(stored, ZipMethod::kStored), kDamaged, 'y'),
       Uri("damaged_png"), "\"lib/Resources/damaged_png\"", "is damaged"},
      {"path that is not UTF-8", MakeZipOf(files), not_utf8, "ib/Resources/sound_png\"", "UTF-8"},
      {"path that ends inside a character", MakeZipOf(files), cut_in_a_character, "\"lib/Resources/sound_png",
       "UTF-8"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each round exports sound.png to "out". A copy left from the round before would break the
    // check for an empty folder and push the new copy to another name.
    std::filesystem::remove_all(Path("out"));
    folder_.Write(kFile, damage.zip);
    const auto library = OpenForWriting(kFile);
    EXPECT_EQ(FileOf(library, "b"), not_utf8);
    EXPECT_EQ(FileOf(library, "c"), cut_in_a_character);

    ReportLog log;
    // Each refused call must add exactly one error. Taking the errors out also lets the next call
    // start from an empty log.
    const auto expect_one_report = [&](const char* call) {
      EXPECT_THAT(log.TakeErrors(), ElementsAre(AllOf(HasSubstr(damage.entry), HasSubstr(damage.reason))))
          << call;
    };
    IAssetLibrary::ResourceStream stream;
    for (const std::string& folder : {std::string(), Path("out")}) {
      // Fills the stream first, so that the refused call after it has something to clear; a stream
      // left over from a good call must not pass for the damaged file.
      ASSERT_TRUE(library->GetResourceStream(stream, Utf8(Uri("sound_png"))));
      EXPECT_FALSE(library->GetResourceStream(stream, Utf8(damage.uri), Utf8(folder)));
      EXPECT_EQ(stream.get(), nullptr);
      expect_one_report("GetResourceStream");
      for (const bool reuse_existing : {false, true}) {
        // The path holds a marker text before the call, so the check below shows that a refused
        // export leaves the caller's string alone.
        auto path = Utf8("untouched");
        EXPECT_FALSE(library->ExportResource(path, Utf8(damage.uri), Utf8(folder), reuse_existing));
        EXPECT_EQ(path.toUTF8(), "untouched");
        expect_one_report("ExportResource");
      }
    }
    EXPECT_THAT(FolderListing(Path("out")), testing::IsEmpty());

    EXPECT_EQ(ReadResource(library, Uri("sound_png")), "sound");
    EXPECT_EQ(Export(library, Uri("sound_png")), "out/sound.png");
    EXPECT_TRUE(AddPreset(library, "new", NewNote(2)) && Save(library));
    // The save must carry the damaged entry over byte for byte. Decoding it on the way would fail,
    // and the log must stay empty as well.
    EXPECT_EQ(StoredBytesOf(ReadFile(Path(kFile)), kDamaged), StoredBytesOf(damage.zip, kDamaged));
    EXPECT_THAT(log.errors(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
