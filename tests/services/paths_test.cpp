/*
 * Feeds path texts in both separator styles to the path functions and compares the results with
 * fixed tables and with Python. The text functions need no file to exist; the last tests ask the
 * file system about the running program and about files and folders they make themselves.
 */
#include "calyxon4/services/paths.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::assets {
namespace {

TEST(Paths, NormalizingKeepsTheRootAndJoinsWithSlashes) {
  // A relative path may climb above its start: in a/../../b the first .. removes a and the second
  // one stays. Climbing above / or a drive gives an empty text instead. A colon marks a drive only
  // in a part like C:, so /a:b is an ordinary name.
  constexpr std::pair<const char*, const char*> kCases[] = {
      {"", ""},
      {".", ""},
      {"a/./b/../c", "a/c"},
      {R"(a\b//c/)", "a/b/c"},
      {"../../x", "../../x"},
      {"a/../../b", "../b"},
      {"a/../..", ".."},
      {"/", "/"},
      {"/usr/lib/", "/usr/lib"},
      {R"(\usr\lib)", "/usr/lib"},
      {"/a:b/c", "/a:b/c"},
      {"/a:b/../c", "/c"},
      {"/a/../..", ""},
      {"C:", "C:/"},
      {R"(C:\a\..\b)", "C:/b"},
      {"./C:/a", "C:/a"},
      {R"(C:\..\a)", ""},
      {"//srv/share/../x", "//srv/x"},
      {R"(\\srv\..)", "//"},
  };
  for (const auto& [path, normal] : kCases) EXPECT_EQ(NormalizePath(path), normal) << path;
}

TEST(Paths, AbsolutePathsNormalizeAsInPython) {
  // None of these climbs above the root, where Python would answer "/" and NormalizePath gives an
  // empty text. Exactly two leading slashes are kept by both.
  const std::vector<std::string> paths = {"/a/./b//c/..", "/a/..", "/.../..a/a../", "/a b/c:/../d",
                                          "//a/b/../c"};
  std::string normal;
  for (const std::string& path : paths) normal.append(NormalizePath(path)).push_back('\n');
  EXPECT_EQ(normal, test::RunPython(
                        "import posixpath, sys\nfor p in sys.argv[1:]: print(posixpath.normpath(p))", paths));
}

TEST(Paths, JoiningTakesAnAbsolutePathAlone) {
  // Joining only adds a slash where the base has no separator at its end; it resolves no dots. A
  // path with a root, a drive or a server replaces the base.
  constexpr struct {
    const char *base, *relative, *joined;
  } kCases[] = {
      {"/lib", "tex/../a.png", "/lib/tex/../a.png"},
      {"/lib/", "a.png", "/lib/a.png"},
      {R"(C:\lib\)", "a.png", R"(C:\lib\a.png)"},
      {"/lib", "", "/lib/"},
      {"", "a.png", "a.png"},
      {"/lib", "/x", "/x"},
      {"/lib", R"(D:\x)", R"(D:\x)"},
      {"/lib", R"(\\srv\x)", R"(\\srv\x)"},
  };
  for (const auto& [base, relative, joined] : kCases) EXPECT_EQ(JoinPath(base, relative), joined);
  // The base counts as a folder even without a slash at its end, so .. removes a.
  EXPECT_EQ(JoinAndNormalizePath("/lib/a", R"(..\b.xml)"), "/lib/b.xml");
}

TEST(Paths, SplitAtEitherSeparator) {
  EXPECT_EQ(DirectoryOfPath(R"(a\b/c\d)"), R"(a\b)");
  EXPECT_EQ(DirectoryOfPath(R"(a\b\c)"), R"(a\b)");
  EXPECT_EQ(DirectoryOfPath("/name"), "/");
  // Without a separator the whole text comes back, not an empty one.
  EXPECT_EQ(DirectoryOfPath("name"), "name");

  EXPECT_EQ(FileNameOfPath(R"(a/b\c.d.png)", true), "c.d.png");
  EXPECT_EQ(FileNameOfPath(R"(a\b/c.d.png)", false), "c.d");
  EXPECT_EQ(FileNameOfPath("v.2/name", false), "name");

  EXPECT_EQ(ReplaceExtension("/lib/mats.v2.dat", ".yxm"), "/lib/mats.v2.yxm");
  // The dot stands before the last separator and starts no extension, so the new one is appended.
  EXPECT_EQ(ReplaceExtension(R"(C:\ver.2\lib)", ".yxm"), R"(C:\ver.2\lib.yxm)");
}

TEST(Paths, DrivesAndSchemesAreNotRelative) {
  EXPECT_TRUE(IsRelativePath("a/b"));
  // An empty path is not relative either, and C:x counts as a path with a drive although no
  // separator follows.
  for (const char* path : {"", "/a", R"(\a)", "C:x", "qel:?asset=/a"}) {
    EXPECT_FALSE(IsRelativePath(path)) << path;
  }
}

TEST(Paths, MayHaveAnyLength) {
  // Longer than the 4096 bytes Linux allows for a path, which a buffer of that size could not
  // hold.
  const std::string name(5000, 'n');
  EXPECT_EQ(JoinAndNormalizePath("/" + name, "./" + name).view(), "/" + name + "/" + name);
  EXPECT_EQ(DirectoryOfPath(name + "/x").view(), name);
  EXPECT_EQ(FileNameOfPath("/" + name + ".a", false).view(), name);
  EXPECT_EQ(ReplaceExtension(name + ".a", ".b").view(), name + ".b");
}

TEST(Paths, ExecutableDirectoryHoldsThisProgram) {
  // remove_filename keeps the last slash, so the directory is expected to end in one.
  EXPECT_EQ(GetExecutableDirectory().view(),
            std::filesystem::read_symlink("/proc/self/exe").remove_filename());
}

TEST(Paths, AFileIsReadOnlyByItsOwnerWriteBit) {
  const test::TempFolder folder;
  const std::string file = folder.Write("a", "");
  EXPECT_FALSE(IsReadOnlyFile(file));
  EXPECT_FALSE(IsReadOnlyFile(folder / "missing"));
  // Mode 0466 lets group and others write but not the owner, and that alone decides.
  std::filesystem::permissions(file, std::filesystem::perms{0466});
  EXPECT_TRUE(IsReadOnlyFile(file));
}

TEST(Paths, ProbingAFolderLeavesNothingInIt) {
  const test::TempFolder folder;
  EXPECT_FALSE(IsFolderReadOnly(folder.path()));
  // A missing folder counts as read-only, unlike a missing file.
  EXPECT_TRUE(IsFolderReadOnly(folder / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace quorvane::platform::assets
