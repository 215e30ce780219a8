/*
 * Checks the narrow and wide string classes: conversion between UTF-8 and UTF-16, setting a string
 * from itself, order and substrings. Narrow strings keep their bytes as given, and invalid ones
 * are replaced only on widening.
 */
#include "quorvane/platform/core/string.h"

#include <gtest/gtest.h>

namespace quorvane::platform::core::string {
namespace {

using namespace std::string_view_literals;

TEST(CoreString, SetConvertsBetweenEncodings) {
  WideString wide;
  wide.set(UTF8String("a\u00e9\u20ac\U0001F600"));
  // The last character lies beyond U+FFFF and so takes two UTF-16 units, a surrogate pair.
  EXPECT_EQ(wide.view(), u"a\u00e9\u20ac\xD83D\xDE00"sv);

  UTF8String narrow("replaced");
  narrow.set(wide);
  EXPECT_STREQ(narrow.string(), "a\u00e9\u20ac\U0001F600");
}

TEST(CoreString, SettingFromItselfKeepsTheText) {
  UTF8String narrow("longer than any small-string buffer");
  WideString wide(narrow);
  // The source is the target's own text, so it must not be lost before it is copied.
  narrow.set(narrow);
  wide.set(wide);
  EXPECT_EQ(narrow.view(), "longer than any small-string buffer");
  EXPECT_EQ(wide.toUTF8(), "longer than any small-string buffer");
}

TEST(CoreString, BytesThatAreNotUtf8SurviveUntilWidened) {
  const UTF8String latin1("caf\xE9!");
  EXPECT_EQ(latin1.toUTF8(), "caf\xE9!");
  EXPECT_EQ(WideString(latin1).view(), u"caf\uFFFD!"sv);
}

TEST(CoreString, TextEndsAtTheFirstZero) {
  EXPECT_EQ(UTF8String("ab\0cd"sv).view(), "ab");
  EXPECT_TRUE(WideString(u"\0cd"sv).isEmpty());
  EXPECT_TRUE(UTF8String(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(CoreString, OrdersBySignedBytes) {
  // As a signed byte 0xE9 is -23, which sorts before "a" at 97; unsigned, it would be 233 and sort
  // after.
  EXPECT_TRUE(UTF8String("\xE9") < UTF8String("a"));
  EXPECT_TRUE(UTF8String("a") < UTF8String("ab"));
  EXPECT_FALSE(UTF8String("ab") < UTF8String("ab"));
}

TEST(CoreString, SubstringsNeverLeaveTheText) {
  const UTF8String path("a/b/c.png");
  EXPECT_TRUE(path.substr(path.rfind("/") + 1) == "c.png");
  EXPECT_TRUE(path.substr(0, path.find("/")) == "a");
  // The search finds nothing, and a start beyond the end must give an empty string.
  EXPECT_TRUE(path.substr(path.find("?")).isEmpty());
}

}  // namespace
}  // namespace quorvane::platform::core::string
