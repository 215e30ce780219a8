/*
 * Derives the refraction colour, reflectivity and transmittance map name of glazing. Tint codes 0
 * to 5 pick a fixed glass tint that is spread over the levels, code 6 uses the block's own map,
 * and other codes leave the colour alone.
 */
#include <cmath>

#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

constexpr CodeInput kLevels{"no_levels"};
constexpr CodeInput kTint{"transmittance_color"};
constexpr ColorInput kTransmittanceMap{"transmittance_map"};
constexpr ScalarInput kReflectance{"reflectance"};

constexpr Condition kCustomTint = Is(kTint, 6);

/// The colour that light must take at each level to have the tint after all of them.
Value TintOfOneLevel(const BlockScope& op) {
  // Levels multiply, so each takes the n-th root of the tint: with 2 levels a red of 0.858 becomes
  // about 0.926, and 0.926 squared is 0.858 again.
  const auto exponent = static_cast<float>(1.0 / static_cast<float>(Get(op, kLevels)));
  const auto root = [&](double channel) { return std::pow(static_cast<float>(channel), exponent); };
  // The index is not checked here; the table calls this only for tints 0 to 5, which match the six
  // entries.
  const Rgb& tint = kGlassTints[Get(op, kTint)];
  return Rgb{root(tint.red), root(tint.green), root(tint.blue)};
}

Value Reflectivity(const BlockScope& op) {
  constexpr float kNearlyBlack = 0.0001F;
  const float reflectance = Get(op, kReflectance);
  // An exact zero becomes 0.0001, so the grey handed on is never fully black for a reflectance of
  // 0.
  const double grey = reflectance == 0 ? kNearlyBlack : reflectance;
  return ColorLuminanceRatio(MakeColor4(grey, grey, grey, 1.0));
}

// Fails when the block maps nothing onto the input.
Value TransmittanceMapName(const BlockScope& op) { return SourceNameOf(op, kTransmittanceMap.name); }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"GlazingRefrColorBOF", {kLevels, kTint}, {
        {Is(kTint, 0, 1, 2, 3, 4, 5), TintOfOneLevel},
        {kCustomTint,                 kTransmittanceMap},
        {kOtherwise,                  Leave()}}},
    {"GlazingBrdf0DegreeReflBOF", {kReflectance}, {
        {kAlways, Reflectivity}}},
    {"GlazingTransmittanceMapTandleBOF", {kTint}, {
        {kCustomTint, TransmittanceMapName}}},
};
// clang-format on

}  // namespace

Family GlazingConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
