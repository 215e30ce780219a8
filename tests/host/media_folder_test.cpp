/*
 * Checks which files a save takes from the folder library.yxm beside library.zip, by disturbing
 * the save midway. Each test first saves a preset that names own.png, puts that file into the
 * folder only afterwards, and restarts the manager. It then stores the preset again, so that the
 * next save has to look for the file. ChangeBeforeStat swaps the folder during that save, and
 * RefusedCall makes openat() fail in it.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "helpers/manager_fixture.h"
#include "helpers/zip_tool.h"
#include "host/fault_injector.h"

namespace test {
namespace {

constexpr std::uint32_t kEmbedEverything = 65;

using MediaFolderTest = DemoSchemasTest;

// The save may go through, but what the link leads to must not end up in the library.
TEST_F(MediaFolderTest, AMediaFolderSwappedForALinkAfterTheSaveLookedGivesNothing) {
  {
    const auto library = Create("library.zip", "lib", kEmbedEverything);
    const auto bitmap = NewInstance("BitmapSchema");
    ASSERT_TRUE(SetTexts(bitmap, "image", {"own.png"}) && AddPreset(library, "p", bitmap) && Save(library));
  }
  folder_.Write("library.yxm/own.png", "own");
  folder_.Write("private/own.png", "private");
  // Through a link above the library, the path that the save finds the file at is not the one it reads.
  std::filesystem::create_directory_symlink(".", Path("above"));
  RestartManager();
  LoadDemoSchemas();
  const auto library = OpenForWriting("above/library.zip");
  ASSERT_TRUE(library->CreatePreset(Instantiate(library, "p").get(), Utf8("p"), 1, 1));

  // The injector waits for the resolved path, which has to be taken while the folder is still the
  // real one. By the time that path is looked at, library.yxm leads to "private", which has an
  // own.png too.
  const ChangeBeforeStat swap(std::filesystem::canonical(Path("library.yxm/own.png")), [&] {
    std::filesystem::rename(Path("library.yxm"), Path("moved"));
    std::filesystem::create_directory_symlink(Path("private"), Path("library.yxm"));
  });
  EXPECT_TRUE(Save(library));
  EXPECT_TRUE(swap.happened());
  EXPECT_THAT(GetTexts(Preset(library, "p"), "image"), testing::ElementsAre("own.png"));
  // Holds for an archive without any such file as well: only the content "private" is ruled out.
  EXPECT_THAT(ZipFiles(ReadFile(Path("library.zip"))),
              testing::Each(testing::Pair(testing::_, testing::Ne("private"))));
}

TEST_F(MediaFolderTest, AFileOfTheMediaFolderThatCannotBeOpenedFailsTheSaveAsAnyFileThatCannotBe) {
  {
    const auto library = Create("library.zip", "lib", kEmbedEverything);
    const auto bitmap = NewInstance("BitmapSchema");
    ASSERT_TRUE(SetTexts(bitmap, "image", {"own.png"}) && AddPreset(library, "p", bitmap) && Save(library));
  }
  folder_.Write("library.yxm/own.png", "own");
  RestartManager();
  LoadDemoSchemas();
  const auto library = OpenForWriting("library.zip");
  ASSERT_TRUE(library->CreatePreset(Instantiate(library, "p").get(), Utf8("p"), 1, 1));
  {
    // Only a file of the media folder is opened a name at a time.
    const RefusedCall refused("openat", EIO);
    EXPECT_THAT([&] { Save(library); },
                testing::ThrowsMessage<std::exception>(testing::AllOf(
                    testing::StartsWith("torvek/src/common/file_archive(120)"),
                    testing::HasSubstr(std::filesystem::canonical(Path("library.yxm/own.png")).string()),
                    testing::HasSubstr(std::strerror(EIO)))));
  }
  // The refusal ended with its scope, so the same open library can be saved after the failure and
  // now embeds the file.
  EXPECT_TRUE(Save(library));
  EXPECT_THAT(ZipFiles(ReadFile(Path("library.zip"))), testing::Contains(testing::Pair(testing::_, "own")));
}

}  // namespace
}  // namespace test
