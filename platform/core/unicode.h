#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 and UTF-16, a character at a time and whole. A surrogate without its partner counts as a character
/// (three bytes in UTF-8), so every 16-bit text survives the way to UTF-8 and back.
namespace quorvane::platform::core::unicode {

inline constexpr char32_t kLastCode = 0x10FFFF;

constexpr bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

enum class Status {
  kOk,
  kTruncated,  ///< The text ends inside the character.
  kMalformed,  ///< A wrong lead or continuation byte, an overlong form, or a code above kLastCode.
};

struct Character {
  char32_t code;       ///< U+FFFD unless the status is kOk.
  std::size_t length;  ///< The units it takes; 1 unless the status is kOk.
  Status status;
};

/// The first character of `text`, which must not be empty. UTF-16 is always kOk.
Character FirstCharacter(std::string_view text);
Character FirstCharacter(std::u16string_view text);

/// The one to four bytes, or one or two units, of a `code` up to kLastCode.
std::string EncodeUtf8(char32_t code);
std::u16string EncodeUtf16(char32_t code);

std::string ToUtf8(std::u16string_view text);

/// Each byte that belongs to no character becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);

/// Whether `text` is UTF-8 by the strict rules, which allow no surrogates.
bool IsWellFormed(std::string_view text);

}  // namespace quorvane::platform::core::unicode
