#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "rux/torvek/object.h"
#include "rux/torvek/values.h"

namespace quorvane::platform::assets::converters {

/// The converter fails.
struct Fail {};

/// The converter succeeds, and leaves the output as it is.
struct Leave {};

struct Integer {
  std::int32_t value;
};

/// A colour that leaves the output's alpha as it is.
struct Rgb {
  double red;
  double green;
  double blue;
};

constexpr Rgb Grey(double level) { return {level, level, level}; }

struct Inches {
  double value;
};

/// Replaces the first text of a list, or is appended to an empty one.
struct Path {
  std::string_view text;
};

/// The Path of one image in a series: `stem`, `number` in two digits, and ".png".
struct NumberedPath {
  std::string_view stem;
  int number;
};

/// Replaces a whole list.
struct Scalars {
  std::span<const double> values;
};

/// What a converter comes to. It refers to tables, rules and the source material, and owns nothing.
using Value = std::variant<Fail, Leave, double, Integer, bool, std::string_view, Rgb, torvek::Color4, Inches,
                           Path, NumberedPath, Scalars, torvek::ConstObject>;

/// False, with `out` unchanged, for Fail and for a value that is not of the type of `out`.
bool Store(const Value& value, torvek::Object out);

}  // namespace quorvane::platform::assets::converters
