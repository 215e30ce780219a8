/*
 * Exercises the file functions on a temporary folder: asking for a state, creating, copying,
 * replacing, listing and removing. Results are checked through the standard library or plain reads
 * where possible, so a function does not vouch for itself. Steps that change the whole process,
 * such as its current folder or a size limit, run in a child process.
 */
#include "rux/common/fsutility.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/bytes.h"
#include "helpers/child_process.h"
#include "helpers/files.h"
#include "rux/common/file_archive.h"

namespace rux::fs {
namespace {

namespace stdfs = std::filesystem;

class FsUtility : public testing::Test {
 protected:
  const test::TempFolder folder_;
  const std::string file_ = folder_.Write("file", "12345");
};

TEST_F(FsUtility, StateFollowsLinksAndTellsTheKinds) {
  stdfs::create_symlink(file_, folder_ / "link");
  // A link whose target is missing counts as not found, because the state is that of the target.
  stdfs::create_symlink("missing", folder_ / "dangling");
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  const std::pair<std::string, file_state> kCases[] = {
      {file_, state_file},   {folder_ / "link", state_file},  {folder_ / "", state_dir},
      {"/", state_dir},      {folder_ / "pipe", state_other}, {folder_ / "dangling", state_not_found},
      {"", state_not_found},
  };
  for (const auto& [path, expected] : kCases) EXPECT_EQ(state(path).state, expected) << path;
  // Five is the length of "12345" in the target, not the size of the link.
  EXPECT_EQ(state(folder_ / "link").size, 5u);
  EXPECT_EQ(state(folder_ / "").path.view(), folder_.path());
}

TEST_F(FsUtility, RefusalsHaveTheirNumbers) {
  EXPECT_EQ(create_dir(file_), fs_already_exists);
  EXPECT_EQ(create_dir(folder_ / "missing/sub"), fs_failed);
  EXPECT_EQ(remove(folder_.path()), fs_failed);
  EXPECT_EQ(truncate(folder_ / "missing", 0), fs_failed);
  // A file in the middle of the path can never become a folder, which has a number of its own,
  // unlike the missing parent above.
  EXPECT_EQ(recursive_create_dir(file_ + "/sub"), fs_invalid_path);
  EXPECT_EQ(copy(folder_ / "missing", folder_ / "target"), fs_cannot_open);
  // The source is missing, so not even an empty target may be left behind.
  EXPECT_FALSE(exists(folder_ / "target"));
}

TEST_F(FsUtility, FilesMayExceedFourGibibytes) {
  // 5 GiB is above the 32-bit limit of 4 GiB; a size cut to 32 bits would come out as 1 GiB.
  constexpr std::uint64_t kSize = 5ull << 30;
  ASSERT_EQ(truncate(file_, kSize), fs_ok);
  const archive::archive_ptr archive = open_archive(file_, open_mode::write);
  archive->query_random()->seek(archive->query_random()->size());
  test::WriteText(*archive, "end");
  EXPECT_EQ(stdfs::file_size(file_), kSize + 3);
  EXPECT_EQ(state(file_).size, kSize + 3);
}

TEST_F(FsUtility, TheModeChoosesTheCapabilities) {
  EXPECT_FALSE(open_archive(file_, open_mode::none));
  EXPECT_FALSE(open_archive(file_, open_mode::read)->query_writer());
  EXPECT_FALSE(open_archive(file_, open_mode::write)->query_reader());
  EXPECT_TRUE(open_archive(file_, open_mode{14})->query_reader());
  // Reading does not create a file, even with a flag that would allow it.
  EXPECT_FALSE(open_archive(folder_ / "missing", open_mode::read, open_flags::open_or_create));
  // Creates a and a/b before the file itself.
  EXPECT_TRUE(open_archive_create_dirs(folder_ / "a/b/new", open_mode::write, open_flags::open_or_create));
  // Opening for writing must not have emptied the file.
  EXPECT_EQ(test::ReadFile(file_), "12345");
}

TEST_F(FsUtility, CopyCutsALongerTargetAndNoticesAFullDisk) {
  const std::string bytes = test::RandomBytes(40'000);
  const std::string source = folder_.Write("source", bytes);
  const std::string target = folder_.Write("target", std::string(50'000, 'x'));
  EXPECT_EQ(copy(source, target), fs_ok);
  EXPECT_EQ(test::ReadFile(target), bytes);

  // The limit holds for a whole process, hence the child. At 20,000 bytes it stops the copy of
  // 40,000 halfway, and copy has to report that.
  test::ChildProcess on_full_disk([&] {
    test::LimitFileSize(20'000);
    return copy(source, folder_ / "new") == fs_failed;
  });
  EXPECT_TRUE(on_full_disk.Succeeded());
}

TEST_F(FsUtility, ReplaceFileAnswersAnArchiveOverTheNewFile) {
  // Opened before the replacement, this archive must go on reading the old content: the new file
  // takes over the name, and the old one is not written over.
  const archive::archive_ptr before = open_archive(file_, open_mode::read);
  const std::string bytes = test::RandomBytes(600'000);

  const archive::archive_ptr after =
      replace_file(file_, *test::MemoryArchive(bytes), quorvane::platform::os::Status(file_)->version);

  ASSERT_TRUE(after);
  EXPECT_EQ(test::ReadFile(file_), bytes);
  EXPECT_EQ(test::ContentOf(*after), bytes);
  EXPECT_EQ(test::ContentOf(*before), "12345");
  const auto current = quorvane::platform::os::Status(file_)->version;
  // The archive returned belongs to the file now found under the path; the earlier archive still
  // has the old version.
  EXPECT_EQ(archive::file_version(*after), current);
  EXPECT_NE(archive::file_version(*before), current);
}

TEST_F(FsUtility, ReplaceFileRefusesContentThatEndsEarly) {
  const std::string source = folder_.Write("source", "cut behind the archive's back");
  const archive::archive_ptr content = open_archive(source, open_mode::read);
  // The archive was opened on a longer file. Replacing has to notice that fewer bytes arrive and
  // leave the target as it was.
  stdfs::resize_file(source, 3);
  EXPECT_FALSE(replace_file(file_, *content, quorvane::platform::os::Status(file_)->version));
  EXPECT_EQ(test::ReadFile(file_), "12345");
}

TEST_F(FsUtility, ChildrenAreBareNamesOfAnyBytes) {
  // Also creates the folder "sub"; the listing names it but does not descend to "inner".
  folder_.Write("sub/inner", "");
  folder_.Write(".\U0001F600", "");
  // The byte E9 alone is not valid UTF-8, so names must pass through without conversion.
  folder_.Write("caf\xE9", "");
  const range<string> listing = children(folder_.path());
  EXPECT_THAT(std::vector<string>(listing.begin(), listing.end()),
              testing::UnorderedElementsAre("file", "sub", ".\U0001F600", "caf\xE9"));
  // A path that is no folder gives the same empty listing as an empty folder.
  EXPECT_TRUE(children(file_).empty());

  stdfs::create_directory(folder_ / "empty");
  EXPECT_TRUE(children(folder_ / "empty").empty());
}

TEST_F(FsUtility, RecursiveRemoveNeverFollowsALink) {
  folder_.Write("outside/kept", "kept");
  folder_.Write("tree/a/b/file", "");
  stdfs::create_symlink(folder_ / "outside", folder_ / "tree/a/link");
  stdfs::create_symlink("missing", folder_ / "tree/dangling");
  stdfs::create_symlink("outside", folder_ / "link");

  // "link/" is the delicate one: with the slash, the system would resolve the link to the folder
  // outside. The link itself has to go and its target has to stay.
  for (const char* name : {"tree", "link/", "file"}) {
    EXPECT_EQ(recursive_remove(folder_ / name), fs_ok) << name;
  }

  EXPECT_EQ(test::ReadFile(folder_ / "outside/kept"), "kept");
  // Just "outside" is left.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(FsUtility, RecursiveCreateDirMayClimbOutOfTheCurrentFolder) {
  ASSERT_EQ(recursive_create_dir(folder_ / "x//y/"), fs_ok);
  // The current folder belongs to the whole process, so it is changed in a child.
  test::ChildProcess elsewhere([&] {
    stdfs::current_path(folder_ / "x/y");
    // From x/y the path goes up to x, into skipped and back, then up to the temporary folder and
    // down to a/b. The detour must not create "skipped". An empty path needs nothing created and
    // succeeds.
    return recursive_create_dir("../skipped/../../a/b") == fs_ok && recursive_create_dir("") == fs_ok;
  });
  EXPECT_TRUE(elsewhere.Succeeded());
  EXPECT_TRUE(stdfs::is_directory(folder_ / "a/b"));
  EXPECT_FALSE(stdfs::exists(folder_ / "x/skipped"));
}

}  // namespace
}  // namespace rux::fs
