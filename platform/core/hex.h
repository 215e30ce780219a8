#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::platform::core {

/// Appends the two upper-case hexadecimal digits of `byte`.
inline void AppendHex(std::string& text, std::uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  text += kDigits[byte / kDigits.size()];
  text += kDigits[byte % kDigits.size()];
}

}  // namespace quorvane::platform::core
