#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "rux/common/iarchive.h"

// Whole ranges and fixed-width values. Values are little-endian, with no padding and no markers.
namespace rux::archive {

static_assert(std::endian::native == std::endian::little, "values are stored as their memory image");

/// Fills `into` as far as the reader delivers, and answers the count.
std::size_t block_read(reader& in, byte_span into);

/// Writes all of `bytes`, or throws.
void block_write(writer& out, const_byte_span bytes);

/// Fills `into`. Throws read_failed if the reader runs dry first.
void load_bytes(reader& in, byte_span into);

/// A number, an enumeration, or a struct of numbers without padding. Every bit pattern must be a valid
/// value, which rules out bool.
template <class T>
concept plain_value = std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>;

template <plain_value T>
void save_value(writer& out, const T& value) {
  block_write(out, {reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
}

/// Throws read_failed.
template <plain_value T>
T load_value(reader& in) {
  T value;
  load_bytes(in, {reinterpret_cast<std::uint8_t*>(&value), sizeof value});
  return value;
}

inline void save_u8(writer& out, std::uint8_t value) { save_value(out, value); }
inline void save_u16(writer& out, std::uint16_t value) { save_value(out, value); }
inline void save_u32(writer& out, std::uint32_t value) { save_value(out, value); }

inline std::uint8_t load_u8(reader& in) { return load_value<std::uint8_t>(in); }
inline std::uint16_t load_u16(reader& in) { return load_value<std::uint16_t>(in); }
inline std::uint32_t load_u32(reader& in) { return load_value<std::uint32_t>(in); }

/// The 32 bits that stand before a text, a buffer or an array. Throws std::length_error, with nothing
/// written, if `count` does not fit them.
void save_count(writer& out, std::size_t count);

/// Whether the reader knows that it has fewer than `count` bytes left. Guards allocations sized by a file.
bool has_fewer_than(reader& in, std::uint64_t count);

}  // namespace rux::archive
