#include "platform/os/file.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/child_process.h"
#include "helpers/files.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

TEST(File, OpensWithoutLinksOnlyWhatThePathsOwnTextNames) {
  const test::TempFolder folder;
  folder.Write("real/sub/file", "bytes");
  folder.Write("real/read-only", "");
  stdfs::permissions(folder / "real/read-only", stdfs::perms{0444});
  // The temporary folder itself may lie behind a link.
  const std::string real = stdfs::canonical(folder / "real").string();
  stdfs::create_directory_symlink("real/sub", folder / "folder");
  stdfs::create_symlink("sub/file", folder / "real/file");
  // A folder on the way need only be searched.
  folder.Write("real/closed/file", "");
  stdfs::permissions(folder / "real/closed", stdfs::perms{0111});
  const struct {
    std::string path;
    Access access;
    int error;  // 0: it opens
  } cases[] = {
      {real + "/sub/file", Access::kRead, 0},
      {real + "//./sub/./file", Access::kReadWrite, 0},
      // A ".." would be taken from wherever its folder is by then.
      {real + "/sub/../sub/file", Access::kRead, EINVAL},
      {real + "/sub/..", Access::kRead, EINVAL},
      {real + "/file", Access::kRead, ELOOP},
      {stdfs::canonical(folder.path()).string() + "/folder/file", Access::kRead, ELOOP},
      {real + "/sub", Access::kRead, EISDIR},
      {real + "/sub/missing", Access::kRead, ENOENT},
      {real + "/closed/file", Access::kRead, 0},
      {real + "/read-only", Access::kReadWrite, EACCES},
      {"/", Access::kRead, EISDIR},
      {"", Access::kRead, ENOENT},
  };
  for (const auto& c : cases) {
    errno = 0;
    const std::optional<File> file = File::OpenWithoutLinks(c.path, c.access);
    EXPECT_EQ(file ? 0 : errno, c.error) << c.path;
    // It is the file that Open() gives, where that one follows no link.
    if (file) {
      EXPECT_EQ(file->Status()->version, File::Open(c.path, c.access)->Status()->version) << c.path;
    }
  }
  EXPECT_TRUE(File::Open(real + "/file", Access::kRead));
  stdfs::permissions(folder / "real/closed", stdfs::perms{0755});
}

constexpr std::uint64_t kLimit = 1000;

bool WriteTen(File& file, std::uint64_t offset) {
  const std::vector<std::uint8_t> bytes(10, 'w');
  return file.WriteAt(offset, bytes);
}

/// What a process whose file-size limit is kLimit asks of a file that holds `size_before` bytes.
struct LimitedChange {
  const char* name;
  std::uint64_t size_before;
  bool (*change)(File&);
  bool succeeds;
  std::uint64_t size_after;
};

const LimitedChange kLimitedChanges[] = {
    {"a write that ends at the limit", 0, [](File& file) { return WriteTen(file, kLimit - 10); }, true,
     kLimit},
    {"a write that ends beyond it", 0, [](File& file) { return WriteTen(file, kLimit - 5); }, false, 0},
    {"a write beyond it in a longer file", 2 * kLimit, [](File& file) { return WriteTen(file, kLimit); },
     false, 2 * kLimit},
    {"an extension to the limit", 0, [](File& file) { return file.Truncate(kLimit); }, true, kLimit},
    {"an extension beyond it", 0, [](File& file) { return file.Truncate(kLimit + 1); }, false, 0},
    {"a cut of a longer file that stays beyond it", 3 * kLimit,
     [](File& file) { return file.Truncate(2 * kLimit); }, true, 2 * kLimit},
    {"a reservation beyond it", 0, [](File& file) { return file.Reserve(kLimit + 1); }, false, 0},
};

TEST(File, WhatReachesBeyondTheFileSizeLimitFailsWithoutTheSignal) {
  const test::TempFolder folder;
  for (const LimitedChange& change : kLimitedChanges) {
    SCOPED_TRACE(change.name);
    const std::string path = folder.Write(change.name, std::string(change.size_before, 'o'));
    // The system ends a process that writes beyond its limit, unless the process has said otherwise.
    EXPECT_TRUE(test::ChildProcess([&] {
                  std::optional<File> file = File::Open(path, Access::kReadWrite);
                  test::LimitFileSize(kLimit);
                  errno = 0;
                  const bool succeeded = file && change.change(*file);
                  return succeeded == change.succeeds && (succeeded || errno == EFBIG);
                }).Succeeded());
    EXPECT_EQ(test::ReadFile(path).size(), change.size_after);
  }
}

}  // namespace
}  // namespace quorvane::platform::os
