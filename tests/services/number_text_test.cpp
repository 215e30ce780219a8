/*
 * Converts between numbers and text and checks the results against fixed tables, then repeats a
 * few conversions under a global locale with German punctuation.
 */
#include "calyxon4/services/number_text.h"

#include <limits>
#include <locale>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

using Double = std::numeric_limits<double>;

TEST(NumberText, ReadsTheLeadingDecimalNumber) {
  // Reading skips leading blanks and stops at the first character that does not fit: "0x10" gives
  // the 0 before the x. Text without a number gives 0, and a value too large gives the largest
  // double.
  constexpr std::pair<const char*, double> kDoubles[] = {
      {"1.5", 1.5}, {"1.5mm", 1.5}, {" \t\n-2e3 ", -2000},
      {"+.5", 0.5}, {"1,5", 1},     {"", 0},
      {"abc", 0},   {"inf", 0},     {"nan", 0},
      {"0x10", 0},  {"1e-999", 0},  {"1e999", Double::max()},
  };
  for (const auto& [text, number] : kDoubles) EXPECT_EQ(StringToNumber<double>(text), number) << text;

  // A leading zero does not mean octal, and 9999999999 is held at the largest int.
  constexpr std::pair<const char*, int> kIntegers[] = {
      {"12abc", 12}, {"abc", 0},  {" ", 0},   {"-7", -7},
      {"+7", 7},     {"010", 10}, {"2.9", 2}, {"9999999999", 2147483647},
  };
  for (const auto& [text, number] : kIntegers) EXPECT_EQ(StringToNumber<int>(text), number) << text;
  EXPECT_EQ(StringToNumber<unsigned>("4294967295"), 4294967295u);
}

TEST(NumberText, WritesNineteenSignificantDigits) {
  // Nineteen digits are more than the 17 a double needs to survive the round trip. 1e18 just fits
  // and is written out, while 1e19 would need 20 digits and takes an exponent.
  constexpr std::pair<double, const char*> kCases[] = {
      {0.1, "0.1000000000000000056"},
      {1, "1"},
      {-2.5, "-2.5"},
      {1e18, "1000000000000000000"},
      {1e19, "1e+19"},
      {1e-5, "1.000000000000000082e-05"},
      {-Double::max(), "-1.797693134862315708e+308"},
      {Double::denorm_min(), "4.940656458412465442e-324"},
  };
  for (const auto& [number, text] : kCases) {
    EXPECT_EQ(NumberToString(number), text);
    EXPECT_EQ(StringToNumber<double>(text), number);
  }
  // The float is widened first, so the digits show the value a float really stores for 0.3.
  EXPECT_EQ(NumberToString(0.3f), "0.3000000119209289551");
  EXPECT_EQ(NumberToString(-2147483647 - 1), "-2147483648");
  // A byte must come out as a number and not as the character A.
  EXPECT_EQ(NumberToString(std::uint8_t{65}), "65");
  EXPECT_EQ(ToDecimalString(18446744073709551615u), "18446744073709551615");
}

struct GermanPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberText, IgnoresTheLocaleOfTheHost) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation));
  // The global locale belongs to the whole process, so later tests would otherwise inherit the
  // comma.
  const rux::scope_exit restore([&] { std::locale::global(previous); });

  // With the German separators the point would group digits, and the text would mean 1500.
  EXPECT_EQ(StringToNumber<double>("1.500mm"), 1.5);
  EXPECT_EQ(NumberToString(1234.5), "1234.5");
}

}  // namespace
}  // namespace quorvane::platform::assets
