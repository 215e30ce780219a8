/*
 * Checks that temporary files and folders get private modes and names of their own, even when
 * several processes make them at once, and that failures say where and why. The child processes
 * leave their results as files in a folder, which the parent then reads or sums up. Failures are
 * provoked by a folder that cannot be used or by a name prefix that contains a slash.
 */
#include "rux/common/temp_file.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/child_process.h"
#include "helpers/files.h"
#include "helpers/process.h"
#include "helpers/throws.h"

namespace rux::fs {
namespace {

namespace stdfs = std::filesystem;
using archive::create_failed;
using test::ThrowsAt;

TEST(TempFile, EntriesArePrivateAndLieInTheTemporaryRoot) {
  const test::TempFolder folder;
  // The root ends in a backslash, yet a single forward slash is expected between it and the name.
  const test::ScopedVariable root("TMPDIR", folder.path() + "\\");
  const std::string made = temp_dir("dir_").c_str();
  EXPECT_THAT(made.substr(folder.path().size()), testing::MatchesRegex("/dir_[0-9a-z]{0,12}[1-9a-z]"));
  EXPECT_EQ(stdfs::status(made).permissions(), stdfs::perms{0700});

  string path;
  archive::archive_ptr file = temp_file("file_", open_flags::delete_on_close, &path);
  EXPECT_EQ(stdfs::status(path.c_str()).permissions(), stdfs::perms{0600});
  file.reset();
  EXPECT_FALSE(stdfs::exists(path.c_str()));
}

TEST(TempFile, ProcessesStartedAtOnceDrawNamesOfTheirOwn) {
  constexpr int kProcesses = 4;
  const test::TempFolder folder;
  // Without this call each child could seed a generator of its own, and the case of a copied state
  // would go untested.
  gen_temp_name("seeds the generator of the parent, which the children inherit");
  std::deque<test::ChildProcess> children;
  for (int i = 0; i < kProcesses; ++i) {
    children.emplace_back([&, i] {
      test::WriteFile(folder / std::to_string(i), gen_temp_name("").c_str());
      return true;
    });
  }
  // A set drops duplicates, so its size reaches four only if no two children drew the same name.
  std::set<std::string> names;
  for (int i = 0; i < kProcesses; ++i) {
    EXPECT_TRUE(children[i].Succeeded());
    names.insert(test::ReadFile(folder / std::to_string(i)));
  }
  EXPECT_EQ(names.size(), kProcesses);
}

TEST(TempFile, ProcessesThatMakeFilesAtOnceGetFilesOfTheirOwn) {
  constexpr int kProcesses = 4;
  constexpr int kFilesEach = 20;
  const test::TempFolder folder;
  std::deque<test::ChildProcess> children;
  for (int i = 0; i < kProcesses; ++i) {
    children.emplace_back([&] {
      for (int k = 0; k < kFilesEach; ++k) test::WriteText(*make_temp_file("t", folder.path()), "mine");
      return true;
    });
  }
  for (test::ChildProcess& child : children) EXPECT_TRUE(child.Succeeded());

  std::uintmax_t bytes = 0;
  for (const auto& entry : stdfs::directory_iterator(folder.path())) bytes += entry.file_size();
  // Four processes with 20 files of 4 bytes make 320; two processes writing to one file would
  // leave the sum short.
  EXPECT_EQ(bytes, kProcesses * kFilesEach * 4u);
}

TEST(TempFile, FailuresNameTheFolder) {
  const test::TempFolder folder;
  const std::string missing = folder / "missing";
  const std::string not_found = "failed to locate the temp directory:" + missing;
  // ThrowsAt is content with a part of the message, since the system's reason follows this text,
  // as the next test shows.
  EXPECT_THAT([&] { make_temp_file("t", missing); }, ThrowsAt<create_failed>(380, not_found));
  EXPECT_THAT([&] { make_temp_dir("t", missing); }, ThrowsAt<create_failed>(418, not_found));

  const std::string not_made = "failed to create temp file in directory:" + folder.path();
  // The slash in the prefix leads into a subfolder that does not exist, so the check of the folder
  // passes and the creation itself fails.
  EXPECT_THAT([&] { make_temp_file("no/way", folder.path()); }, ThrowsAt<create_failed>(400, not_made));
  EXPECT_THAT([&] { make_temp_dir("no/way", folder.path()); }, ThrowsAt<create_failed>(432, not_made));
}

TEST(TempFile, FailuresGiveTheSystemsReason) {
  const test::TempFolder folder;
  const std::string file = folder.Write("file", "");
  const auto reason = [](int error) { return std::string(": ") + std::strerror(error); };
  EXPECT_THAT([&] { make_temp_file("t", folder / "missing"); },
              ThrowsAt<create_failed>(
                  380, "failed to locate the temp directory:" + folder / "missing" + reason(ENOENT)));
  // A plain file in place of the folder gives ENOTDIR, where a missing one gives ENOENT.
  EXPECT_THAT([&] { make_temp_dir("t", file); },
              ThrowsAt<create_failed>(418, "failed to locate the temp directory:" + file + reason(ENOTDIR)));

  // The reason is that of the last name tried, which the message gives after the folder.
  const std::string not_made =
      "failed to create temp file in directory:" + folder.path() + " " + folder / "no/way";
  // The generated part of the name stands between the two matched pieces and cannot be predicted.
  const auto refused = testing::ThrowsMessage<create_failed>(
      testing::AllOf(testing::HasSubstr(not_made), testing::EndsWith(reason(ENOENT))));
  EXPECT_THAT([&] { make_temp_file("no/way", folder.path()); }, refused);
  EXPECT_THAT([&] { make_temp_dir("no/way", folder.path()); }, refused);
}

}  // namespace
}  // namespace rux::fs
