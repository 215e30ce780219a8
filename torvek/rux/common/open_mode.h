#pragma once

#include <cstdint>

// How a file is opened, in any file system.
namespace rux::fs {

/// A set of bits; those without a name are ignored. Opening for writing never empties a file.
enum class open_mode : std::uint32_t { none = 0, read = 4, write = 8, read_write = read | write };

constexpr bool has_mode(open_mode mode, open_mode wanted) {
  const auto bits = static_cast<std::uint32_t>(wanted);
  return (static_cast<std::uint32_t>(mode) & bits) == bits;
}

/// One disposition, to which delete_on_close may be added.
enum class open_flags : std::uint32_t {
  must_exist = 0,
  must_not_exist = 1,
  open_or_create = 2,
  delete_on_close = 0x10000,
};

constexpr open_flags operator|(open_flags a, open_flags b) {
  return static_cast<open_flags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// The low 16 bits.
constexpr open_flags disposition(open_flags flags) {
  return static_cast<open_flags>(static_cast<std::uint16_t>(flags));
}

constexpr bool deletes_on_close(open_flags flags) { return (flags | open_flags::delete_on_close) == flags; }

}  // namespace rux::fs
