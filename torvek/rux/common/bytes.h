#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rux {

using byte_span = std::span<std::uint8_t>;
using const_byte_span = std::span<const std::uint8_t>;

inline const_byte_span as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view as_text(const_byte_span bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace rux
