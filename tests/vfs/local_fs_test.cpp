/*
 * Checks what the local file system does with real files, pipes and symbolic links in a temporary
 * folder. The tests make or inspect entries directly on disk and act on them through the file
 * system. The folder is declared before the file system, so it exists first and goes last.
 */
#include "rux/torvek/vfs/local_fs.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "helpers/file_systems.h"
#include "helpers/files.h"

namespace torvek::fs {
namespace {

class LocalFsTest : public testing::Test {
 protected:
  test::TempFolder folder_;
  LocalFs fs_{folder_.path().c_str()};
};

TEST_F(LocalFsTest, WorksInItsFolder) {
  EXPECT_EQ(fs_.resourcePath().view(), folder_.path() + "/");
  test::Put(fs_, "a/b", "written");
  EXPECT_EQ(test::ReadFile(folder_ / "a/b"), "written");
}

TEST_F(LocalFsTest, APipeIsNeitherAFileNorOpened) {
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), S_IRWXU), 0);
  EXPECT_EQ(fs_.entryState("pipe").state, state_other);
  EXPECT_FALSE(fs_.openArchive("pipe", VfsOpenMode::read, VfsOpenFlag::must_exist));
}

TEST_F(LocalFsTest, RemovingATreeUnlinksLinksAndSparesTheirTargets) {
  const std::string precious = folder_.Write("outside/precious", "x");
  folder_.Write("tree/file", "x");
  std::filesystem::create_symlink(folder_ / "outside", folder_ / "tree/link");
  std::filesystem::create_symlink(folder_ / "nowhere", folder_ / "tree/dangling");
  std::filesystem::create_symlink(folder_ / "outside", folder_ / "link");
  // The state follows the link and says directory, so removal cannot rely on it: descending here
  // would delete the precious file.
  EXPECT_TRUE(fs_.entryState("tree/link").is_dir());

  EXPECT_EQ(recursive_remove(fs_, "tree"), fs_ok);
  // On POSIX a trailing slash makes a path follow the link, so the slashes have to go before the
  // link itself can be unlinked.
  EXPECT_EQ(recursive_remove(fs_, "link//"), fs_ok);
  EXPECT_EQ(test::NamesIn(fs_), std::vector<std::string>{"outside"});
  EXPECT_TRUE(std::filesystem::exists(precious));
}

}  // namespace
}  // namespace torvek::fs
