#include "platform/os/file_system.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "helpers/files.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

TEST(FileSystem, APathWithAZeroByteNamesNothing) {
  const test::TempFolder folder;
  const std::string path = folder.Write("kept", "") + '\0' + ".png";
  EXPECT_FALSE(Status(path));
  EXPECT_FALSE(RemoveEntry(path));
  EXPECT_TRUE(stdfs::exists(folder / "kept"));
}

TEST(FileSystem, ResolvesChainsOfLinksButNotLoops) {
  const test::TempFolder folder;
  stdfs::create_directory(folder / "sub");
  stdfs::create_symlink(folder / "sub/second", folder / "first");
  stdfs::create_symlink("missing", folder / "sub/second");
  stdfs::create_symlink("loop", folder / "loop");
  EXPECT_EQ(ResolveLinks(folder / "first"), folder / "sub/missing");
  EXPECT_EQ(ResolveLinks(folder / "loop"), std::nullopt);
}

TEST(FileSystem, LinksFilesAndReadOnlyFoldersAreNoOwnWritableFolders) {
  const test::TempFolder folder;
  stdfs::create_symlink(folder.path(), folder / "link");
  stdfs::create_directory(folder / "read-only");
  stdfs::permissions(folder / "read-only", stdfs::perms{0555});
  folder.Write("file", "");

  EXPECT_TRUE(IsOwnWritableFolder(folder.path()));
  for (const char* name : {"link", "read-only", "file", "missing"}) {
    EXPECT_FALSE(IsOwnWritableFolder(folder / name)) << name;
  }
}

}  // namespace
}  // namespace quorvane::platform::os
