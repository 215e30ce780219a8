/*
 * Checks percent-coding of paths and decoding of Base64. Decoding a path leaves alone what is no
 * valid escape, while Base64 text with an error anywhere yields no bytes at all.
 */
#include "platform/core/string_algorithm.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::core::string::StringAlgorithm {
namespace {

std::string Base64Bytes(std::string_view text) {
  // The first call, without a buffer, only gives the size; the second fills the buffer.
  std::vector<std::uint8_t> bytes(DecodeBase64(text));
  DecodeBase64(text, bytes);
  return {bytes.begin(), bytes.end()};
}

TEST(UriCoding, PathsEncodeToFixedNamesAndBack) {
  const std::pair<const char*, const char*> kCases[] = {
      {"", ""},
      {"/[Content_Types].xml", "/[Content_Types].xml"},
      {"a b/c-d", "a%20b/c-d"},
      {"%23#&+\\", "%2523%23%26%2B%5C"},
      {"\u00e9\U0001F600", "%C3%A9%F0%9F%98%80"},
  };
  for (const auto& [path, encoded] : kCases) {
    EXPECT_STREQ(UriEncode(WideString(UTF8String(path)).view()).string(), encoded);
    EXPECT_EQ(UriDecode(encoded, false).toUTF8(), path);
  }
}

TEST(UriCoding, TextThatWasNeverEncodedStays) {
  for (const char* text :
       {"a+b", "\u00e9", "100%", "%4", "%zz", "%-1", "%00", "%E9", "%C3x", "%C0%AF", "%F0%9F"}) {
    EXPECT_EQ(UriDecode(text, false).toUTF8(), text);
  }
  // "%E9" stays because no continuation byte follows it, "%20" and "%c3%a9" decode, and the lone
  // "%" at the end stays.
  EXPECT_EQ(UriDecode("%E9%20%c3%a9%", false).toUTF8(), "%E9 \u00e9%");
  EXPECT_EQ(UriDecode("a+b%2B", true).toUTF8(), "a b+");
}

TEST(PercentEncode, WritesOnlyIntoABufferThatFits) {
  // The result, "a%2Fb", has 5 characters and needs a sixth byte for its closing zero. A buffer of
  // 5 is therefore left untouched, though the length is still returned.
  EXPECT_EQ(PercentEncode("a/b", 3, nullptr, 0), 5u);
  char buffer[6] = "?";
  EXPECT_EQ(PercentEncode("a/b", 3, buffer, 5), 5u);
  EXPECT_STREQ(buffer, "?");
  PercentEncode("a/b", 3, buffer, 6);
  EXPECT_STREQ(buffer, "a%2Fb");
}

TEST(Base64, DecodesWhatTheBase64ToolWrites) {
  const test::TempFolder folder;
  for (const std::size_t size : {0, 1, 2, 3, 1000}) {
    const std::string bytes = test::RandomBytes(size);
    EXPECT_EQ(Base64Bytes(test::RunTool({"base64", folder.Write("bytes", bytes)}).output), bytes);
  }
  // White space is skipped and the final padding may be missing: "Zm9v" gives "foo" and "Yg" gives
  // "b".
  EXPECT_EQ(Base64Bytes(" Zm9v\r\n Yg"), "foob");
}

TEST(Base64, OtherTextStandsForNoBytes) {
  // In turn: a character outside the alphabet, text after the padding, a single left-over
  // character, whose 6 bits make no byte, and a byte that is not ASCII.
  for (const char* text : {"Zm9v!", "Zg==Zg==", "Zm9vY", "Zm\xE9v"}) {
    EXPECT_EQ(DecodeBase64(text), 0u) << text;
  }
}

}  // namespace
}  // namespace quorvane::platform::core::string::StringAlgorithm
