/*
 * Checks a lock that is kept in a file beside the library, named after it with ".lck" added.
 * Acquire gives an object that holds the lock until it is destroyed, RemoveStale clears a file
 * that nobody holds, and IsHeld asks without keeping anything. Child processes and the flock tool
 * check that the lock works between processes, not just within one.
 */
#include "platform/os/lock_file.h"

#include <csignal>
#include <deque>
#include <filesystem>

#include <gtest/gtest.h>

#include "helpers/child_process.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

class LockFileTest : public testing::Test {
 protected:
  const test::TempFolder folder_;
  const std::string library_ = folder_ / "library.zip";
  const std::string lock_path_ = library_ + ".lck";
};

TEST_F(LockFileTest, ExcludesEveryoneUntilReleased) {
  stdfs::create_symlink(library_, folder_ / "link.zip");
  std::optional<LockFile> lock = LockFile::Acquire(library_);
  ASSERT_TRUE(lock);

  EXPECT_FALSE(LockFile::Acquire(library_));
  EXPECT_FALSE(LockFile::Acquire(folder_ / "link.zip"));
  // The lock file is in use, so this must leave it alone. Had it been removed, flock would make a
  // new file, lock that and exit with 0 instead of 1.
  LockFile::RemoveStale(library_);
  EXPECT_EQ(test::RunTool({"flock", "-n", lock_path_, "true"}).exit_code, 1);

  lock.reset();
  EXPECT_FALSE(stdfs::exists(lock_path_));
  EXPECT_TRUE(LockFile::Acquire(library_));
}

TEST_F(LockFileTest, AKilledHoldersLockIsTakenOver) {
  test::ChildProcess([&] {
    const std::optional<LockFile> lock = LockFile::Acquire(library_);
    // SIGKILL ends the child before any destructor runs, so the lock file stays behind while the
    // system drops the lock on it.
    return std::raise(SIGKILL) == 0;
  }).Succeeded();
  ASSERT_TRUE(stdfs::exists(lock_path_));
  EXPECT_TRUE(LockFile::Acquire(library_));
}

TEST_F(LockFileTest, RemovingAStaleLockLeavesNoFile) {
  test::WriteFile(lock_path_, "");
  // The first round removes a stale file, the second finds none and must not create one.
  for (int round = 0; round < 2; ++round) {
    LockFile::RemoveStale(library_);
    EXPECT_TRUE(stdfs::is_empty(folder_.path()));
  }
}

TEST_F(LockFileTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  // The link's target does not exist, so an open that followed the link and created files would
  // make "victim".
  stdfs::create_symlink(folder_ / "victim", lock_path_);
  EXPECT_FALSE(LockFile::Acquire(library_));
  EXPECT_FALSE(stdfs::exists(folder_ / "victim"));
}

TEST_F(LockFileTest, IsHeldWhileAnybodyHoldsIt) {
  EXPECT_FALSE(LockFile::IsHeld(library_));
  EXPECT_TRUE(stdfs::is_empty(folder_.path())) << "asking made a lock file";

  std::optional<LockFile> lock = LockFile::Acquire(library_);
  EXPECT_TRUE(LockFile::IsHeld(library_));
  EXPECT_TRUE(test::ChildProcess([&] { return LockFile::IsHeld(library_); }).Succeeded());
  lock.reset();
  EXPECT_FALSE(LockFile::IsHeld(library_));

  test::WriteFile(lock_path_, "");
  EXPECT_FALSE(LockFile::IsHeld(library_)) << "a stale lock file";
  EXPECT_TRUE(LockFile::Acquire(library_)) << "asking left the lock taken";
}

TEST_F(LockFileTest, ALockFileThatCannotBeLockedCountsAsHeld) {
  stdfs::create_symlink(folder_ / "victim", lock_path_);
  EXPECT_TRUE(LockFile::IsHeld(library_));
}

TEST_F(LockFileTest, RacingHoldersNeverOverlap) {
  const auto race = [&] {
    for (int held = 0; held < 200;) {
      LockFile::RemoveStale(library_);
      const std::optional<LockFile> lock = LockFile::Acquire(library_);
      if (!lock) continue;
      // Making a folder fails if it already exists, so two holders at once would show up here. A
      // failed Acquire is retried and not counted, so each racer ends only after 200 turns of its
      // own.
      if (!stdfs::create_directory(folder_ / "inside") || !stdfs::remove(folder_ / "inside")) return false;
      ++held;
    }
    return true;
  };
  std::deque<test::ChildProcess> racers;
  for (int i = 0; i < 4; ++i) racers.emplace_back(race);
  for (test::ChildProcess& racer : racers) EXPECT_TRUE(racer.Succeeded());
}

}  // namespace
}  // namespace quorvane::platform::os
