#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/report_log.h"
#include "manager/library_fixture.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;

class LibraryListTest : public LibraryTest {
 protected:
  /// Writes the German message file of a.zip.
  void WriteMessages() {
    folder_.Write("a-DEU.xlf", R"(<xliff><file><body><trans-unit id="oak">
        <source>Oak</source><target>Eiche</target></trans-unit></body></file></xliff>)");
  }

  bool HasMessages() {
    auto message = Utf8();
    return manager().GetILocalizationManager().GetLocalizedMessage(message, Utf8("DEU"), Utf8("oak"));
  }
};

TEST_F(LibraryListTest, EverySpellingOfAPathSharesOneLibraryUntilItsLastClose) {
  IAssetLibrary* library = manager().CreateAssetLibrary(Utf8(Path("x\\..//./a.zip")), Utf8("id"), 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(manager().OpenAssetLibrary(Utf8(Path("a.zip"))), library);
  EXPECT_EQ(manager().OpenAssetLibraryWorkingCopyForWriting(Utf8(Path(".\\y/../a.zip"))), library);
  EXPECT_EQ(library->AddRef(), library);
  EXPECT_FALSE(library->IsWorkingCopy());
  EXPECT_THAT(FolderListing(folder_.path()), ElementsAre("a.zip"));

  for (int use = 0; use < 4; ++use) {
    EXPECT_EQ(manager().FindAssetLibrary(Utf8("id")), library);
    EXPECT_TRUE(manager().CloseAssetLibrary(library));
  }
  EXPECT_EQ(manager().GetAssetLibraryCount(), 0);
}

TEST_F(LibraryListTest, ListsLibrariesInTheOrderOfOpening) {
  const auto first = Create("z.zip");
  auto second = Create("m.zip");
  const auto third = Create("a.zip");
  EXPECT_NE(TextOf(first, &IAssetLibrary::GetIdentifier), TextOf(third, &IAssetLibrary::GetIdentifier));
  second.reset();

  ReportLog log;
  EXPECT_EQ(manager().GetAssetLibrary(0), first.get());
  EXPECT_EQ(manager().GetAssetLibrary(1), third.get());
  EXPECT_EQ(manager().GetAssetLibrary(2), nullptr);
  EXPECT_THAT(log.errors(), ElementsAre("Index is out of scope."));
}

TEST_F(LibraryListTest, WhatIsNoLibraryIsRefusedSilently) {
  MakeLibrary("whole.zip");
  const std::string whole = ReadFile(Path("whole.zip"));
  folder_.Write("cut.zip", whole.substr(0, whole.size() / 2));
  folder_.Write("empty", "");
  folder_.Write("folder/text", "not a zip at all, but long enough to be one");
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  const auto listing = FolderListing(folder_.path());

  ReportLog log;
  for (const char* file : {"missing", "cut.zip", "empty", "folder", "folder/text", "pipe", "WHOLE.zip"}) {
    for (const bool working_copy : {false, true}) {
      EXPECT_EQ(TryOpen(file, working_copy, false), nullptr) << file;
      EXPECT_EQ(TryOpen(file, working_copy, true), nullptr) << file;
    }
    EXPECT_FALSE(manager().IsLegacyMaterialLibrary(Utf8(Path(file)))) << file;
  }
  const std::string relative = std::filesystem::relative(Path("whole.zip"));
  EXPECT_EQ(manager().OpenAssetLibrary(Utf8(relative)), nullptr);
  EXPECT_FALSE(manager().IsLegacyMaterialLibrary(Utf8(Path("whole.zip"))));
  EXPECT_THAT(log.errors(), ElementsAre());
  EXPECT_EQ(FolderListing(folder_.path()), listing);
}

TEST_F(LibraryListTest, CreationSaysWhatIsWrongWithThePath) {
  const auto open = Create("open.zip");
  folder_.Write("taken", "text");
  const std::pair<std::string, const char*> refusals[] = {
      {"a.zip", "The given URI is relative, only absolute paths are accepted"},
      {Path("open.zip"), "A library with this path already exists"},
      {Path("taken"), "A file with this path already exists"},
      {Path("missing/a.zip"), "Folder/directory does not already exist"},
      {Path("taken/a.zip"), "Folder/directory does not already exist"},
      {"", "Folder/directory does not already exist"},
  };
  ReportLog log;
  for (const auto& [path, message] : refusals) {
    EXPECT_EQ(manager().CreateAssetLibrary(Utf8(path), 0), nullptr) << path;
    EXPECT_THAT(log.TakeErrors(), ElementsAre(message));
  }

  ChildProcess ordinary_user([&] {
    GiveUpRoot();
    return !manager().CreateAssetLibrary(Utf8("/a.zip"), 0) &&
           log.errors() == ReportLog::Messages{"Folder/directory is read-only"};
  });
  EXPECT_TRUE(ordinary_user.Succeeded());
}

TEST_F(LibraryListTest, AFailedCreationLeavesNothingInTheWay) {
  for (const char* identifier : {"yxo", "..", "a/b"}) {
    EXPECT_EQ(manager().CreateAssetLibrary(Utf8(Path("a.zip")), Utf8(identifier), 0), nullptr);
    EXPECT_EQ(manager().CreateAssetLibraryWorkingCopy(Utf8(Path("a.zip")), Utf8(identifier), 0), nullptr);
    EXPECT_THAT(FolderListing(folder_.path()), ElementsAre()) << identifier;
  }
}

TEST_F(LibraryListTest, ADuplicateIdentifierNeverDisturbsTheEarlierLibrary) {
  MakeLibrary("a.zip", "same");
  MakeLibrary("b.zip", "same");
  WriteMessages();
  auto earlier = Open("a.zip");

  EXPECT_EQ(TryOpen("b.zip", false, false), nullptr);
  Create("c.zip", "same").reset();
  EXPECT_EQ(manager().FindAssetLibrary(Utf8("same")), earlier.get());
  EXPECT_TRUE(HasMessages());

  earlier.reset();
  EXPECT_EQ(manager().FindAssetLibrary(Utf8("same")), nullptr);
  EXPECT_FALSE(HasMessages());
}

TEST_F(LibraryListTest, ClosingLeavesNoEntryAfterAReloadChangedTheIdentifier) {
  MakeLibrary("a.zip", "before");
  MakeLibrary("b.zip", "after");
  WriteMessages();
  auto library = OpenCopy("a.zip", false);
  std::filesystem::rename(Path("b.zip"), Path("a.zip"));
  ASSERT_TRUE(library->Reload());
  EXPECT_EQ(TextOf(library, &IAssetLibrary::GetIdentifier), "after");

  library.reset();
  EXPECT_EQ(manager().FindAssetLibrary(Utf8("before")), nullptr);
  EXPECT_FALSE(HasMessages());
}

TEST_F(LibraryListTest, TheMediaFolderIsSearchedWhileTheLibraryIsOpen) {
  MakeLibrary("a.zip");
  std::filesystem::create_directory(Path("a.yxm"));
  RestartWithRegistry("[SOFTWARE\\Quorvane\\ZELKTextureLibrary\\1]\nLibraryPaths=/opt/textures");

  auto library = Open("a.zip");
  EXPECT_THAT(SearchFolders(), ElementsAre(Path("a.yxm"), "/opt/textures"));
  library.reset();
  Open("a.zip").reset();
  EXPECT_THAT(SearchFolders(), ElementsAre("/opt/textures", "/opt/textures"));
}

TEST_F(LibraryListTest, TheLastCloseWaitsForTheHostsAssets) {
  MakeLibrary("a.zip");
  const auto library = Open("a.zip");
  auto preset = Preset(library, "first");
  EXPECT_FALSE(manager().CloseAssetLibrary(library.get()));

  const auto instance = Hold(preset->CreateInstance());
  preset.reset();
  EXPECT_FALSE(manager().CloseAssetLibrary(library.get()));
}

TEST_F(LibraryListTest, ALibraryThatIsNotOpenIsNeverTouched) {
  IAssetLibrary* const closed = Create("a.zip").release();
  ASSERT_TRUE(manager().CloseAssetLibrary(closed));
  ReportLog log;
  for (IAssetLibrary* library : {closed, static_cast<IAssetLibrary*>(nullptr)}) {
    EXPECT_FALSE(manager().SaveAssetLibrary(library));
    EXPECT_EQ(manager().ReopenAssetLibraryForWriting(library), nullptr);
    EXPECT_EQ(manager().ReopenAssetLibraryReadOnly(library), nullptr);
    EXPECT_TRUE(manager().CloseAssetLibrary(library));
    EXPECT_THAT(log.TakeWarnings(),
                ElementsAre("A lifetime management error occured while unloading the library document"));
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
