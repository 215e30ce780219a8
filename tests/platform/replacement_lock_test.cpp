/*
 * Checks a lock taken on the file itself, which keeps out other takers in this process and in
 * others until the object is destroyed. The lock belongs to the file and not to its name, so a
 * link to the file meets the same lock and a new file under the old name is free.
 */
#include "platform/os/replacement_lock.h"

#include <filesystem>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/files.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

class ReplacementLockTest : public testing::Test {
 protected:
  const test::TempFolder folder_;
  const std::string path_ = folder_.Write("library", "the old bytes");
};

TEST_F(ReplacementLockTest, KeepsOtherTakersOfTheFileOutUntilReleased) {
  stdfs::create_symlink("library", folder_ / "link");
  std::optional<ReplacementLock> lock = ReplacementLock::Take(path_);
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->file(), Status(path_)->version);

  EXPECT_FALSE(ReplacementLock::Take(path_));
  EXPECT_FALSE(ReplacementLock::Take(folder_ / "link"));
  EXPECT_TRUE(test::ChildProcess([&] { return !ReplacementLock::Take(path_); }).Succeeded());

  lock.reset();
  EXPECT_TRUE(ReplacementLock::Take(path_));
  // No lock file of its own is left in the folder.
  EXPECT_THAT(test::FolderListing(folder_.path()), testing::ElementsAre("library", "link"));
}

TEST_F(ReplacementLockTest, AFileThatTakesTheHeldOnesPlaceIsFree) {
  const std::optional<ReplacementLock> held = ReplacementLock::Take(path_);
  test::WriteFile(folder_ / "new", "the new bytes");
  // The rename puts another file under the name, while the first lock stays on the replaced one.
  // Both can therefore be held at once, with different versions.
  stdfs::rename(folder_ / "new", path_);

  const std::optional<ReplacementLock> lock = ReplacementLock::Take(path_);
  ASSERT_TRUE(held && lock);
  EXPECT_EQ(lock->file(), Status(path_)->version);
  EXPECT_NE(lock->file(), held->file());
}

TEST_F(ReplacementLockTest, WhereThereIsNoFileNothingIsHeld) {
  // Without a file the call still succeeds, but the result names no version and keeps nobody out,
  // as the second Take shows.
  const std::optional<ReplacementLock> lock = ReplacementLock::Take(folder_ / "missing");
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->file(), std::nullopt);
  EXPECT_TRUE(ReplacementLock::Take(folder_ / "missing"));
  EXPECT_FALSE(stdfs::exists(folder_ / "missing"));
}

}  // namespace
}  // namespace quorvane::platform::os
