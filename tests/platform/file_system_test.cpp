/*
 * Builds small trees of files and links in a temporary folder and checks how path functions read
 * them: what a path names, where links lead, which places a path passes through and whether a
 * folder is the caller's own to write in. The table-driven tests expect an empty optional where a
 * path cannot be resolved, which keeps failure apart from an ordinary answer. Expected paths are
 * canonical wherever the answer has every link resolved, since the temporary folder may itself be
 * reached through one.
 */
#include "platform/os/file_system.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "helpers/files.h"

namespace quorvane::platform::os {
namespace {

namespace stdfs = std::filesystem;

TEST(FileSystem, APathWithAZeroByteNamesNothing) {
  const test::TempFolder folder;
  // A system call takes a C string and would stop at the zero, seeing only the existing "kept".
  // Both calls must refuse the whole path instead, or RemoveEntry would delete a file the caller
  // did not name.
  const std::string path = folder.Write("kept", "") + '\0' + ".png";
  EXPECT_FALSE(Status(path));
  EXPECT_FALSE(RemoveEntry(path));
  EXPECT_TRUE(stdfs::exists(folder / "kept"));
}

TEST(FileSystem, ResolvesChainsOfLinksButNotLoops) {
  const test::TempFolder folder;
  stdfs::create_directory(folder / "sub");
  stdfs::create_symlink(folder / "sub/second", folder / "first");
  // A relative target counts from the folder that holds the link, so "first" leads to "sub/second"
  // and that to "sub/missing". Nothing exists there, yet the chain still resolves; only the link
  // that names itself gives no result.
  stdfs::create_symlink("missing", folder / "sub/second");
  stdfs::create_symlink("loop", folder / "loop");
  EXPECT_EQ(ResolveLinks(folder / "first"), folder / "sub/missing");
  EXPECT_EQ(ResolveLinks(folder / "loop"), std::nullopt);
}

TEST(FileSystem, RealPathFollowsEveryLinkOnTheWay) {
  const test::TempFolder folder;
  folder.Write("real/sub/file", "");
  // The temporary folder itself may lie behind a link.
  const std::string real_sub = stdfs::canonical(folder / "real/sub").string();
  const std::string file = real_sub + "/file";
  stdfs::create_directory_symlink("real/sub", folder / "folder");
  // The ".." counts from "real", where this link lies, so "chain" goes to "real/up" and from there
  // to "real/sub/file".
  stdfs::create_symlink("../real/sub/file", folder / "real/up");
  stdfs::create_symlink("real/up", folder / "chain");
  stdfs::create_symlink("missing", folder / "dangling");
  stdfs::create_symlink("loop", folder / "loop");
  const struct {
    std::string path;
    // Empty where the path has no real target: a dangling link, a loop, a slash after a regular
    // file, or an empty path.
    std::optional<std::string> real;
  } cases[] = {
      {folder / "real//./sub/file", file},
      {folder / "folder/file", file},
      {folder / "folder/../sub/file", file},  // ".." leaves the folder where the link leads
      {folder / "chain", file},
      {folder / "folder", real_sub},
      {folder / "dangling", std::nullopt},
      {folder / "loop", std::nullopt},
      {folder / "real/sub/file/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RealPath(c.path), c.real) << c.path;
}

TEST(FileSystem, APathPassesThroughAPlaceOnlyWhereTheSystemMeetsItsEntry) {
  const test::TempFolder folder;
  folder.Write("real/sub/file", "");
  folder.Write("other/file", "");
  const std::string top = stdfs::canonical(folder.path()).string();
  stdfs::create_directory_symlink("real", folder / "link");     // a place that is a link
  stdfs::create_directory_symlink("link/sub", folder / "hop");  // leads through that link
  stdfs::create_directory_symlink(top + "/real", folder / "absolute");
  stdfs::create_symlink("loop", folder / "loop");
  const struct {
    std::string path;
    std::string place;
    // Empty when the path itself cannot be followed to its end, which differs from false, a path
    // that resolves without meeting the place. "hop/file" goes through "link" and then "real", so
    // it passes both, while "absolute" leads straight to "real" and never meets "link".
    std::optional<bool> passes;
  } cases[] = {
      {top + "/real/sub/file", top + "/real", true},
      {top + "/real/sub/../sub/file", top + "/real/sub", true},
      {top + "/hop/file", top + "/link", true},
      {top + "/hop/file", top + "/real", true},
      {top + "/absolute/sub/file", top + "/real", true},
      // What a link leads to is not the link.
      {top + "/real/sub/file", top + "/link", false},
      {top + "/absolute/sub/file", top + "/link", false},
      {top + "/other/file", top + "/real", false},
      {top + "/real/sub/file", top + "/missing", false},
      {top + "/loop/file", top + "/real", std::nullopt},
      {top + "/missing/file", top + "/real", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesThrough(c.path, c.place), c.passes) << c.path << " " << c.place;
}

TEST(FileSystem, LinksFilesAndReadOnlyFoldersAreNoOwnWritableFolders) {
  const test::TempFolder folder;
  // The link leads to the very folder that is accepted below, so its refusal can come only from
  // its being a link.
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
