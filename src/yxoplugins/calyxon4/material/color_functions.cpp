/*
 * Colour arithmetic in double precision: brightness measures, scaling to full brightness, and a
 * ramp of fixed colours that is interpolated linearly.
 */
#include "calyxon4/material/color_functions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace quorvane::platform::assets {
namespace {

constexpr torvek::Color4 FromBytes(int red, int green, int blue) {
  return MakeColor4(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

// The rows are spread evenly over 0 to 1, so adding or removing one shifts the colours in between.
constexpr torvek::Color4 kPatinaRamp[] = {
    MakeColor4(0.737, 0.314, 0.184, 1.0),
    FromBytes(116, 19, 2),
    FromBytes(114, 20, 18),
    FromBytes(99, 25, 0),
    FromBytes(77, 25, 1),
    FromBytes(70, 44, 9),
    FromBytes(95, 73, 29),
    FromBytes(103, 104, 44),
    FromBytes(117, 127, 64),
    FromBytes(135, 159, 97),
    FromBytes(136, 167, 123),
    FromBytes(160, 188, 147),
};

}  // namespace

double ColorMaxComponent(const torvek::Color4& color) { return std::max({color[0], color[1], color[2]}); }

torvek::Color4 NormalizeColor(const torvek::Color4& color) {
  const double largest = ColorMaxComponent(color);
  // For example, (0.2, 0.4, 0.1) becomes (0.5, 1, 0.25), and alpha stays.
  return MakeColor4(color[0] / largest, color[1] / largest, color[2] / largest, color[3]);
}

double ColorLuminance(const torvek::Color4& color) {
  // The weights are floats that are widened, so writing them as doubles would change the last
  // digits.
  return 0.67F * color[1] + 0.265F * color[0] + 0.065F * color[2];
}

double ColorLuminanceRatio(const torvek::Color4& color) {
  // Luminance is linear, so apart from rounding this is the largest component: a grey of 0.5 gives
  // 0.5.
  return ColorLuminance(color) / ColorLuminance(NormalizeColor(color));
}

std::optional<torvek::Color4> PatinaRampColor(float t) {
  // The clamp lets NaN through, and converting that to an index would be undefined.
  if (std::isnan(t)) return std::nullopt;
  constexpr float kLastRow = std::size(kPatinaRamp) - 1;
  // With twelve rows, 0.5 gives position 5.5: an even mix of rows 5 and 6.
  const double position = std::clamp(t, 0.0F, 1.0F) * kLastRow;
  const auto row = static_cast<std::size_t>(position);
  const double fraction = position - std::floor(position);
  // At 1 the position is the last row, and mixing would read beyond the table.
  if (fraction == 0) return kPatinaRamp[row];

  const auto mix = [&](std::size_t channel) {
    return (1 - fraction) * kPatinaRamp[row][channel] + fraction * kPatinaRamp[row + 1][channel];
  };
  return MakeColor4(mix(0), mix(1), mix(2), 1.0);
}

}  // namespace quorvane::platform::assets
