/*
 * Checks the conversions between UTF-8 and 16-bit text, against Python for all scalar values and
 * against bytes written by hand for lone surrogates and faulty input.
 */
#include "rux/common/string_algo/utf8.h"

#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/process.h"
#include "helpers/throws.h"

namespace rux::utf8 {
namespace {

using test::Hex;
using test::ThrowsAt;

// The surrogates 0xD800 to 0xDFFF are left out because Python refuses to encode them.
std::string EveryScalarValueIn(const std::string& encoding) {
  return test::RunPython(
      "import sys\n"
      "codes = [*range(0xD800), *range(0xE000, 0x110000)]\n"
      "sys.stdout.buffer.write(''.join(map(chr, codes)).encode(sys.argv[1]))",
      {encoding});
}

TEST(Utf8, EveryScalarValueConvertsAsInPython) {
  const std::string narrow = EveryScalarValueIn("utf-8");
  const wstring wide = Utf8ToWide(narrow);
  const std::string_view wide_bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  // The units are compared as raw bytes, which match utf-16-le on a little-endian host only.
  EXPECT_TRUE(wide_bytes == EveryScalarValueIn("utf-16-le"));
  EXPECT_TRUE(WideToUtf8(wide).view() == narrow);
}

TEST(Utf8, LoneSurrogatesAreThreeBytesBothWays) {
  // The low surrogate comes first, so the two form no pair; the other way round they would be one
  // character of four bytes.
  const std::u16string_view wide = u"\xDE00\xD83D";
  EXPECT_EQ(WideToUtf8(wide).view(), Hex("ED B8 80  ED A0 BD"));
  EXPECT_EQ(Utf8ToWide(Hex("ED B8 80  ED A0 BD")).view(), wide);
}

TEST(Utf8, MalformedInputIsRefused) {
  // C0 AF, E0 80 AF and F0 80 80 AF are overlong forms of the slash, and F4 90 80 80 would be
  // 0x110000, one past the last code point.
  for (const char* hex :
       {"80 41", "C0 AF", "E0 80 AF", "F0 80 80 AF", "C3 41", "F4 90 80 80", "F8 88 80 80 80", "FE"}) {
    EXPECT_THAT([&] { Utf8ToWide(Hex(hex)); }, ThrowsAt<invalid_utf8_code>(229)) << hex;
  }
  for (const char* hex : {"C3", "41 E2 82", "F0 9F 98"}) {
    EXPECT_THAT([&] { Utf8ToWide(Hex(hex)); }, ThrowsAt<no_enough_utf8_input>(59)) << hex;
  }
  string_builder out;
  EXPECT_THAT([&] { encode(char32_t{0x110000}, out); },
              ThrowsAt<unicode_out_range>(136, "rux::utf8::encode"));
}

TEST(Utf8, WhatPrecedesAFaultStaysDecoded) {
  wstring_builder out;
  EXPECT_THROW(decode("ab\xFE", out), invalid_utf8_code);
  EXPECT_EQ(out.view(), u"ab");
}

}  // namespace
}  // namespace rux::utf8
