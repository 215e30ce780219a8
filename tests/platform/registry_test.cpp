/*
 * Writes a registry as an INI file, points the CALYXON_REGISTRY variable at it and looks values up
 * by key, subkey and name. An empty value and an absent one must stay distinct, and a file that
 * cannot be read counts as holding nothing.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::os {
namespace {

std::optional<std::string> PathsOf(std::string_view subkey) {
  return ReadRegistryValue("SOFTWARE\\Vendor", subkey, "Paths");
}

TEST(Registry, FindsValuesAndTellsEmptyFromAbsent) {
  const test::TempFolder folder;
  // The text mixes what the reader must accept: a byte order mark, both line endings, blanks
  // around name and value, a value with "=" and ";" in it, slashes and lower case in a section
  // name, and a last line without an end.
  const test::ScopedVariable registry("CALYXON_REGISTRY", folder.Write("registry.ini",
                                                                       "\xEF\xBB\xBF[SOFTWARE\\Vendor\\1]\r\n"
                                                                       "  Paths = /a b/c=d;e \r\n"
                                                                       "[software/vendor/2] ; a comment\n"
                                                                       "paths=\n"
                                                                       "[SOFTWARE\\Vendor\\3]\n"
                                                                       "; Paths=/commented/out\n"
                                                                       "[SOFTWARE\\Vendor\\33]\n"
                                                                       "Paths=/last/line"));
  EXPECT_EQ(PathsOf("1"), "/a b/c=d;e");
  EXPECT_EQ(PathsOf("2"), "");
  // Section 3 holds only a commented-out value, and the value of section 33 must not be taken for
  // its own.
  EXPECT_EQ(PathsOf("3"), std::nullopt);
  EXPECT_EQ(PathsOf("33"), "/last/line");
  EXPECT_EQ(PathsOf("4"), std::nullopt);
}

TEST(Registry, WithoutAFileNothingIsThere) {
  const test::TempFolder folder;
  for (const std::string& path : {folder / "missing.ini", folder.path()}) {
    const test::ScopedVariable registry("CALYXON_REGISTRY", path);
    EXPECT_EQ(PathsOf("1"), std::nullopt);
  }
}

}  // namespace
}  // namespace quorvane::platform::os
