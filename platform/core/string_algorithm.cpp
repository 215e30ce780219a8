#include "platform/core/string_algorithm.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/hex.h"
#include "platform/core/unicode.h"

namespace quorvane::platform::core::string::StringAlgorithm {
namespace {

constexpr std::size_t kEscapeLength = 3;
constexpr std::size_t kLongestCharacter = 4;

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr int kBitsPerDigit = 6;
constexpr int kBitsPerByte = 8;

bool Contains(std::string_view characters, char c) { return characters.find(c) != std::string_view::npos; }

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Escape(std::string_view text, std::string_view kept_marks) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (IsLetterOrDigit(c) || Contains(kept_marks, c)) {
      escaped += c;
    } else {
      AppendHex(escaped += '%', static_cast<std::uint8_t>(c));
    }
  }
  return escaped;
}

/// The byte that the escape at the start of `text` stands for.
std::optional<char> LeadingEscape(std::string_view text) {
  if (text.size() < kEscapeLength || text.front() != '%') return std::nullopt;
  const char* end = text.data() + kEscapeLength;
  std::uint8_t byte = 0;
  if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
  return static_cast<char>(byte);
}

/// The bytes of the character that escapes at the start of `text` stand for; empty if they stand for none.
std::string LeadingEscapedCharacter(std::string_view text) {
  std::string bytes;
  while (bytes.size() < kLongestCharacter) {
    const std::optional<char> byte = LeadingEscape(text.substr(bytes.size() * kEscapeLength));
    if (!byte || *byte == '\0') break;
    bytes += *byte;
    if (unicode::FirstCharacter(bytes).status == unicode::Status::kOk) return bytes;
  }
  return {};
}

std::vector<std::uint8_t> Base64Bytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  unsigned bits = 0;
  int bit_count = 0;
  bool padded = false;
  for (const char c : text) {
    if (c == '=') padded = true;
    if (c == '=' || Contains(kWhiteSpace, c)) continue;

    const std::size_t digit = kBase64Digits.find(c);
    if (padded || digit == std::string_view::npos) return {};
    bits = bits << kBitsPerDigit | static_cast<unsigned>(digit);
    bit_count += kBitsPerDigit;
    if (bit_count < kBitsPerByte) continue;
    bit_count -= kBitsPerByte;
    bytes.push_back(static_cast<std::uint8_t>(bits >> bit_count));
  }
  const bool has_stray_digit = bit_count == kBitsPerDigit;
  if (has_stray_digit) return {};
  return bytes;
}

}  // namespace

UTF8String UriEncode(std::u16string_view path) { return UTF8String(Escape(unicode::ToUtf8(path), "-._/[]")); }

WideString UriDecode(std::string_view text, bool plus_is_blank) {
  std::string decoded;
  decoded.reserve(text.size());
  while (!text.empty()) {
    const std::string character = LeadingEscapedCharacter(text);
    if (character.empty()) {
      decoded += plus_is_blank && text.front() == '+' ? ' ' : text.front();
      text.remove_prefix(1);
    } else {
      decoded += character;
      text.remove_prefix(character.size() * kEscapeLength);
    }
  }
  return WideString(unicode::ToUtf16(decoded));
}

std::size_t PercentEncode(const char* text, std::size_t length, char* buffer, std::size_t size) {
  const std::string escaped = Escape({text, length}, "-._~");
  if (buffer && size > escaped.size()) std::copy_n(escaped.c_str(), escaped.size() + 1, buffer);
  return escaped.size();
}

std::size_t DecodeBase64(std::string_view text, std::span<std::uint8_t> output) {
  const std::vector<std::uint8_t> bytes = Base64Bytes(text);
  if (bytes.size() <= output.size()) std::ranges::copy(bytes, output.begin());
  return bytes.size();
}

}  // namespace quorvane::platform::core::string::StringAlgorithm
