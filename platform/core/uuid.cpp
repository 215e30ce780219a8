#include "platform/core/uuid.h"

#include <string>

#include "platform/core/hex.h"
#include "platform/os/randomness.h"

namespace quorvane::platform::core {
namespace {

// The fields that RFC 4122 fixes in a random UUID.
constexpr std::size_t kVersionByte = 6;
constexpr std::uint8_t kVersionMask = 0xF0;
constexpr std::uint8_t kVersionRandom = 0x40;
constexpr std::size_t kVariantByte = 8;
constexpr std::uint8_t kVariantMask = 0xC0;
constexpr std::uint8_t kVariantStandard = 0x80;

constexpr int kBytesPerGroup[] = {4, 2, 2, 2, 6};

void SetField(std::uint8_t& byte, std::uint8_t mask, std::uint8_t value) {
  byte = static_cast<std::uint8_t>((byte & ~mask) | value);
}

}  // namespace

QELUUID::QELUUID() {
  os::FillRandom(bytes_);
  SetField(bytes_[kVersionByte], kVersionMask, kVersionRandom);
  SetField(bytes_[kVariantByte], kVariantMask, kVariantStandard);
}

string::UTF8String QELUUID::uuid(bool braces) const {
  std::string text;
  auto byte = bytes_.begin();
  for (const int count : kBytesPerGroup) {
    if (!text.empty()) text += '-';
    for (int i = 0; i < count; ++i) AppendHex(text, *byte++);
  }
  return string::UTF8String(braces ? '{' + text + '}' : text);
}

}  // namespace quorvane::platform::core
