/*
 * Checks the text rules of the path functions with small tables, in which each row gives an input
 * and the results expected for it.
 */
#include "rux/common/path.h"

#include <gtest/gtest.h>

namespace rux::fs {
namespace {

TEST(Path, NormalizeNeverLeavesTheRoot) {
  // A ".." takes away the name before it and is dropped when none is left: "a/b/.." gives "a/",
  // and "../a" gives "a". Two leading slashes stay, while inner ones shrink to one.
  const std::pair<const char*, const char*> kCases[] = {
      {"a//b/./c/../", "a/b/"},
      {"a/b/..", "a/"},
      {"./a", "a"},
      {"/x/..", "/"},
      {"/../x", "/x"},
      {"../a", "a"},
      {"a/..", ""},
      {".", ""},
      {"", ""},
      {"//srv/share", "//srv/share"},
  };
  for (const auto& [path, normal] : kCases) EXPECT_EQ(normalize(path), normal) << path;
  // Dots that are part of a longer name do not count, nor does a doubled slash.
  EXPECT_TRUE(is_normalized("/a//.b/c../"));
  EXPECT_FALSE(is_normalized("a/../b"));
}

TEST(Path, TailSlashesComeAndGoOneAtATime) {
  EXPECT_EQ(append_tail_slash(""), "/");
  EXPECT_EQ(append_tail_slash("a/"), "a/");
  EXPECT_EQ(remove_tail_slash("a//"), "a/");
  EXPECT_EQ(remove_tail_slash("a"), "a");
}

TEST(Path, SplitsAtTheLastSlashOrDot) {
  struct Case {
    const char *path, *folder, *file, *stem, *extension;
  };
  // The last dot of the whole path is the split point, even inside a folder name, so "dir.x/file"
  // gives "dir" and "x/file".
  constexpr Case kCases[] = {
      {"a/b/c.tar.gz", "a/b", "c.tar.gz", "a/b/c.tar", "gz"},
      {"/c", "", "c", "/c", ""},
      {"a/", "a", "", "a/", ""},
      {"abc", "", "abc", "abc", ""},
      {"dir.x/file", "dir.x", "file", "dir", "x/file"},
  };
  for (const Case& c : kCases) {
    // The other part may go into the very string that is split.
    string file = c.path;
    string stem = c.path;
    EXPECT_EQ(dir_filename(file, &file), c.folder);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(ext_filename(stem, &stem), c.extension);
    EXPECT_EQ(stem, c.stem);
  }
}

TEST(Path, TheHostGetsForwardSlashes) {
  EXPECT_EQ(to_native_path("/maps\\wood/oak.png"), "/maps/wood/oak.png");
}

}  // namespace
}  // namespace rux::fs
