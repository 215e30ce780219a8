#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "rux/common/string.h"

// Numbers as they stand in schema files and scenes, whatever the host's locale.
namespace quorvane::platform::assets {

/// The decimal number that `text` starts with after any white space: "1.5mm" is 1.5. Without one, 0; "inf"
/// and "nan" are none. A number too large for the type gives the type's limit. For int, unsigned and double.
template <class Number>
Number StringToNumber(std::string_view text);

template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;

/// An integer in plain decimal; a floating-point number as by "%.19g", so that 0.1 is 0.1000000000000000056.
template <Arithmetic Number>
rux::string NumberToString(Number number) {
  constexpr int kSignificantDigits = 19;
  std::array<char, 32> digits;
  char* const first = digits.data();
  char* last = first + digits.size();
  if constexpr (std::is_floating_point_v<Number>) {
    last = std::to_chars(first, last, number, std::chars_format::general, kSignificantDigits).ptr;
  } else {
    last = std::to_chars(first, last, number).ptr;
  }
  return rux::string(std::string_view(first, last));
}

inline rux::string ToDecimalString(std::uint64_t number) { return NumberToString(number); }

}  // namespace quorvane::platform::assets
