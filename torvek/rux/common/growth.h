#pragma once

#include <cstddef>
#include <limits>
#include <stdexcept>

namespace rux {

/// How every growing container grows: to twice its capacity, or half beyond the need if that is too little.
/// Throws std::length_error for a need that no memory could meet.
constexpr std::size_t grown_capacity(std::size_t capacity, std::size_t needed) {
  if (needed > std::numeric_limits<std::size_t>::max() / 4) throw std::length_error("rux: size too large");
  return needed < 2 * capacity ? 2 * capacity : needed + needed / 2;
}

}  // namespace rux
