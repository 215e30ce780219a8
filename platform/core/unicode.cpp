#include "platform/core/unicode.h"

#include <bit>
#include <cstdint>

namespace quorvane::platform::core::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// By the length of a UTF-8 form: its lowest code, and the bits that mark its lead byte.
constexpr std::size_t kLongestForm = 4;
constexpr char32_t kLowestCode[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr char32_t kLeadMark[] = {0, 0x00, 0xC0, 0xE0, 0xF0};

constexpr char32_t kContinuationMark = 0x80;
constexpr char32_t kContinuationMask = 0x3F;
constexpr int kContinuationBits = 6;

constexpr char32_t kFirstPairedCode = 0x10000;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr int kSurrogateBits = 10;

constexpr Character Refused(Status status) { return {kReplacement, 1, status}; }

constexpr bool IsHalf(char32_t unit, char32_t half) { return (unit & ~kSurrogateMask) == half; }

template <class Text, class Encode>
auto Transcode(Text text, Encode encode) {
  decltype(encode(0)) result;
  result.reserve(text.size());
  while (!text.empty()) {
    const Character character = FirstCharacter(text);
    result += encode(character.code);
    text.remove_prefix(character.length);
  }
  return result;
}

}  // namespace

Character FirstCharacter(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  const std::size_t length = std::countl_one(lead);
  if (length == 0) return {lead, 1, Status::kOk};
  if (length == 1 || length > kLongestForm) return Refused(Status::kMalformed);

  char32_t code = lead & ~kLeadMark[length];
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return Refused(Status::kTruncated);
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if ((byte & ~kContinuationMask) != kContinuationMark) return Refused(Status::kMalformed);
    code = code << kContinuationBits | (byte & kContinuationMask);
  }
  if (code < kLowestCode[length] || code > kLastCode) return Refused(Status::kMalformed);
  return {code, length, Status::kOk};
}

Character FirstCharacter(std::u16string_view text) {
  if (text.size() < 2 || !IsHalf(text[0], kHighSurrogate) || !IsHalf(text[1], kLowSurrogate)) {
    return {text[0], 1, Status::kOk};
  }
  const char32_t offset = (text[0] & kSurrogateMask) << kSurrogateBits | (text[1] & kSurrogateMask);
  return {kFirstPairedCode + offset, 2, Status::kOk};
}

std::string EncodeUtf8(char32_t code) {
  std::size_t length = 1;
  while (length < kLongestForm && code >= kLowestCode[length + 1]) ++length;

  std::string bytes(length, '\0');
  for (std::size_t i = length - 1; i > 0; --i, code >>= kContinuationBits) {
    bytes[i] = static_cast<char>(kContinuationMark | (code & kContinuationMask));
  }
  bytes[0] = static_cast<char>(kLeadMark[length] | code);
  return bytes;
}

std::u16string EncodeUtf16(char32_t code) {
  if (code < kFirstPairedCode) return {static_cast<char16_t>(code)};
  const char32_t offset = code - kFirstPairedCode;
  return {static_cast<char16_t>(kHighSurrogate | offset >> kSurrogateBits),
          static_cast<char16_t>(kLowSurrogate | (offset & kSurrogateMask))};
}

std::string ToUtf8(std::u16string_view text) { return Transcode(text, EncodeUtf8); }

std::u16string ToUtf16(std::string_view text) { return Transcode(text, EncodeUtf16); }

bool IsWellFormed(std::string_view text) {
  while (!text.empty()) {
    const Character character = FirstCharacter(text);
    if (character.status != Status::kOk || IsSurrogate(character.code)) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

}  // namespace quorvane::platform::core::unicode
