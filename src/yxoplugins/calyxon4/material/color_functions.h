#pragma once

#include <optional>

#include "rux/torvek/values.h"

namespace quorvane::platform::assets {

constexpr torvek::Color4 MakeColor4(double red, double green, double blue, double alpha) {
  return {{red, green, blue, alpha}};
}

/// The largest of red, green and blue.
double ColorMaxComponent(const torvek::Color4& color);

/// Scales red, green and blue so that the largest is 1. Black gives NaNs.
torvek::Color4 NormalizeColor(const torvek::Color4& color);

/// White gives 1.
double ColorLuminance(const torvek::Color4& color);

/// How bright the colour is beside the brightest one of its hue. Black gives NaN.
double ColorLuminanceRatio(const torvek::Color4& color);

/// The colour of copper, from new at 0 and below to green at 1 and above. Nothing for NaN.
std::optional<torvek::Color4> PatinaRampColor(float t);

}  // namespace quorvane::platform::assets
