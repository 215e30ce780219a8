/*
 * Checks the asset prefix and the percent encoding of paths, with Python as a second decoder.
 */
#include "calyxon4/services/uri.h"

#include <string>

#include <gtest/gtest.h>

#include "helpers/process.h"

namespace quorvane::platform::assets {
namespace {

TEST(Uri, TheAssetPrefixMustMatchExactly) {
  // The slash belongs to the prefix, so the rest is a relative path.
  EXPECT_EQ(StripAssetUriPrefix("qel:?asset=/Resources/a.png"), "Resources/a.png");
  EXPECT_TRUE(HasAssetUriPrefix("qel:?asset=/"));
  for (const char* text : {"qel:?asset=", "QEL:?asset=/a", " qel:?asset=/a"}) {
    EXPECT_FALSE(HasAssetUriPrefix(text)) << text;
    EXPECT_EQ(StripAssetUriPrefix(text), "") << text;
  }
}

TEST(Uri, EncodedPathsDecodeToTheSameName) {
  // The name contains a literal %23, whose percent sign must become %25; otherwise decoding would
  // turn it into a #. Slashes stay as they are.
  const std::string name = "dir/a b%23#&+\\\u00E4\U0001F3A8.png";
  const std::string encoded(UriEncodePath(name));

  EXPECT_EQ(encoded, "dir/a%20b%2523%23%26%2B%5C%C3%A4%F0%9F%8E%A8.png");
  EXPECT_EQ(UriDecodePath(encoded).view(), name);
  EXPECT_EQ(test::RunPython(
                "import sys, urllib.parse as u\nsys.stdout.buffer.write(u.unquote_to_bytes(sys.argv[1]))",
                {encoded}),
            name);
  EXPECT_EQ(UriEncodePath(""), "");
  // A plus sign is not read as a blank, unlike in form data.
  EXPECT_EQ(UriDecodePath("a+b"), "a+b");
}

TEST(Uri, PercentEncodeUpperRaisesEveryLetter) {
  // Here the slash is encoded too.
  EXPECT_EQ(PercentEncodeUpper("ab/"), "AB%2F");
  EXPECT_EQ(PercentEncodeUpper(""), "");
}

}  // namespace
}  // namespace quorvane::platform::assets
