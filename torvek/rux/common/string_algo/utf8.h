#pragma once

#include <string_view>

#include "rux/common/exception.h"
#include "rux/common/string.h"
#include "rux/common/string_builder.h"

// A surrogate pair is one four-byte form. A surrogate without its partner is three bytes, both ways.
namespace rux::utf8 {

struct no_enough_utf8_input : exception {};
struct invalid_utf8_code : exception {};
struct unicode_out_range : exception {};

/// Throws no_enough_utf8_input if `exhausted`.
void check_input(bool exhausted);

/// Appends the 16-bit form of `text`. Throws no_enough_utf8_input if the text ends inside a character and
/// invalid_utf8_code if one is malformed; the characters before it stay appended.
void decode(std::string_view text, wstring_builder& out);

/// Appends the UTF-8 form of `text`.
void encode(std::u16string_view text, string_builder& out);

/// Appends the UTF-8 form of one character. Throws unicode_out_range above U+10FFFF.
void encode(char32_t code, string_builder& out);

}  // namespace rux::utf8

namespace rux {

/// Throws as utf8::decode().
wstring Utf8ToWide(std::string_view text);

string WideToUtf8(std::u16string_view text);

}  // namespace rux
