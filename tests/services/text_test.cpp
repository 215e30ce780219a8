/*
 * Checks the conversions between string types and the small text helpers with inputs at the edges
 * of their ranges: zero bytes, letters outside ASCII, empty texts and positions at or past the
 * end.
 */
#include "calyxon4/services/text.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "calyxon4/services/string_conversions.h"

namespace quorvane::platform::assets {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(StringConversions, TextCrossesBetweenEncodings) {
  // The last character takes four bytes in UTF-8 and two units in UTF-16, so counting one unit per
  // character would break it.
  constexpr std::string_view kUtf8 = "gr\u00FCn \U0001F3A8";
  EXPECT_TRUE(RuxToWideString(kUtf8) == u"gr\u00FCn \U0001F3A8");
  EXPECT_EQ(IStringToRux(WideString(u"gr\u00FCn \U0001F3A8")), kUtf8);
  EXPECT_EQ(Utf8StringToRux(RuxToUtf8String(kUtf8)), kUtf8);
  EXPECT_TRUE(IStringToRux(WideString()).empty());
}

TEST(StringConversions, EndAtTheFirstZeroByte) {
  WideString target(u"old text");
  // The sv suffix keeps all four bytes in the view, so the cut at the zero is made by the
  // conversion.
  AssignRuxToIString("ab\0c"sv, target);
  EXPECT_TRUE(target == u"ab");
  EXPECT_EQ(RuxToUtf8String("ab\0c"sv).view(), "ab");
  EXPECT_TRUE(RuxToWideString("ab\0c"sv) == u"ab");
}

TEST(Text, CaseChangesTouchOnlyAsciiLetters) {
  // The signs around the letters are their direct neighbours in ASCII and would change if a range
  // were off by one.
  EXPECT_EQ(ToUpperAscii("`az{@AZ[\u00E4"), "`AZ{@AZ[\u00E4");
  EXPECT_EQ(ToLowerAscii("`az{@AZ[\u00C4"), "`az{@az[\u00C4");
}

TEST(Text, SplitsAndTrimsAtBlanksOnly) {
  EXPECT_THAT(SplitAtSpaces("  a  b\tc "), ElementsAre("a", "b\tc"));
  // A zero byte splits as well, but comes back as a piece of its own.
  EXPECT_THAT(SplitAtSpaces("a\0b"sv), ElementsAre("a", "\0"sv, "b"));
  EXPECT_EQ(TrimTrailingSpaces(" a b\t  "), " a b\t");
  EXPECT_EQ(TrimTrailingSpaces("   "), "");
  EXPECT_EQ(TrimWhiteSpace("\r\n a b\t\v\f"), "a b");
}

TEST(Text, FindsCutsAndReplaces) {
  EXPECT_EQ(FindLastChar("a.b.c", '.'), 3);
  EXPECT_EQ(FindLastChar("", '.'), -1);
  EXPECT_EQ(FindFirstUnderscore("a_b_"), 1);
  EXPECT_EQ(FindFirstUnderscore("ab"), -1);

  // The second number is the end and not a length: 2 to 4 gives two characters. An end past the
  // text is cut back, while a start past it throws.
  EXPECT_EQ(Substring("abcdef", 2, 4), "cd");
  EXPECT_EQ(Substring("abcdef", 2, 40), "cdef");
  EXPECT_EQ(Substring("abcdef", 6), "");
  EXPECT_THROW(Substring("abcdef", 7), std::out_of_range);

  EXPECT_EQ(ReplaceChar(R"(a\b\c)", '\\', '/'), "a/b/c");
  // The first zero put in ends the result.
  EXPECT_EQ(ReplaceChar(R"(a\b\c)", '\\', '\0'), "a");
}

TEST(Text, UuidsAreNewAndBare) {
  const std::string uuid(NewUuidString());
  EXPECT_THAT(uuid, testing::MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
  EXPECT_NE(NewUuidString().view(), uuid);
}

}  // namespace
}  // namespace quorvane::platform::assets
