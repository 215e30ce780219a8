/*
 * Checks the helpers that work on top of a file system: temporary files and directories, and the
 * recursive create and remove. They run on an in-memory file system that the fixture makes anew
 * for each test. The temporary helpers report failure by throwing with a message that names the
 * directory, the recursive ones by returning an error code.
 */
#include "rux/torvek/vfs/vfs.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/file_systems.h"
#include "helpers/throws.h"

namespace torvek::fs {
namespace {

using rux::archive::create_failed;
using test::NamesIn;
using test::ThrowsAt;
using testing::ElementsAre;
using testing::StartsWith;

class VfsOperations : public testing::Test {
 protected:
  InMemory fs_{"memory"};
};

TEST_F(VfsOperations, TemporaryEntriesAreNewAndLieInTheirDirectory) {
  fs_.makeDirectory("t");
  rux::string path;
  test::WriteText(*make_temp_file(fs_, "file", "t/", {}, &path), "x");
  EXPECT_THAT(path.c_str(), StartsWith("t/file"));
  EXPECT_EQ(test::Get(fs_, path), "x");
  // The same prefix gives a new empty file and not the one that already holds "x". The directory
  // may lack its slash, and the pointer for the path may be null.
  EXPECT_EQ(test::ContentOf(*make_temp_file(fs_, "file", "t", {}, nullptr)), "");

  const rux::string directory = make_temp_dir(fs_, "dir", "t");
  EXPECT_THAT(directory.c_str(), StartsWith("t/dir"));
  EXPECT_TRUE(fs_.entryState(directory).is_dir());
  EXPECT_THAT(make_temp_dir(fs_, "top", "").c_str(), StartsWith("top"));
}

TEST_F(VfsOperations, TemporaryEntriesReportWhyTheyFail) {
  const auto make_file = [&] { make_temp_file(fs_, "p", "t", {}, nullptr); };
  const auto make_dir = [&] { make_temp_dir(fs_, "p", "t"); };
  EXPECT_THAT(make_file, ThrowsAt<create_failed>(306, "failed to locate the temp directory:t"));
  EXPECT_THAT(make_dir, ThrowsAt<create_failed>(334, "failed to locate the temp directory:t"));

  fs_.makeDirectory("t");
  // Read-only is set after "t" exists, so the directory is found and the failure comes from
  // creating the entry.
  fs_.setOption(VfsOptionId::kReadOnly, rux::any(true), nullptr);
  EXPECT_THAT(make_file, ThrowsAt<create_failed>(328, "failed to create temp file in directory:t"));
  EXPECT_THAT(make_dir, ThrowsAt<create_failed>(346, "failed to create temp file in directory:t"));
}

TEST_F(VfsOperations, CreatesDirectoriesInsideTheRootUnlessAFileIsInTheWay) {
  // The first ".." stays at the root, "." is dropped and "gone" is undone by the ".." after it, so
  // x/y is made and "gone" is not.
  EXPECT_EQ(recursive_create_dir(fs_, "/../x/./gone/../y/"), fs_ok);
  EXPECT_THAT(NamesIn(fs_), ElementsAre("x"));
  EXPECT_THAT(NamesIn(fs_, "x"), ElementsAre("y"));

  test::Put(fs_, "f", "");
  EXPECT_EQ(recursive_create_dir(fs_, "f/y"), fs_invalid_path);
  EXPECT_FALSE(open_archive_create_dirs(fs_, "f/y/z"));
}

TEST_F(VfsOperations, RemovesAWholeTreeAndNothingElse) {
  for (const char* path : {"d/a/b.txt", "d/c.txt", "other"}) test::Put(fs_, path, "");
  EXPECT_EQ(recursive_remove(fs_, "d"), fs_ok);
  EXPECT_EQ(recursive_remove(fs_, "d"), fs_not_found);
  EXPECT_THAT(NamesIn(fs_), ElementsAre("other"));
}

}  // namespace
}  // namespace torvek::fs
