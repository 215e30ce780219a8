#include "platform/os/file.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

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
      {real + "//./sub/../sub/file", Access::kReadWrite, 0},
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

}  // namespace
}  // namespace quorvane::platform::os
