/*
 * Sets the diffuse colour of a metal by type, and for types 3 and 5 lays two nested noises over
 * it. The outer noise runs from a first colour to the plain metal colour, with thresholds that
 * follow the patina. Its first colour is itself covered by an inner noise, from the plain metal to
 * a brightened copy, with fixed thresholds. Each noise has its own asset name and bindings, and
 * the values only make sense together with them.
 */
#include <cstddef>

#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// Only type 1 takes its colour from the material; the other types with a row have fixed colours.
constexpr ColorInput kDiffuseColor{"diffuse_color"};

// Both patinated types share noise sizes and thresholds and differ only in colours.
constexpr Condition kPatinated = Is(kType, 3, 5);

constexpr Rgb kCopper{0.737, 0.314, 0.184};
// The first noise colour of type 5 repeats these numbers as single-precision literals. Their
// widened values differ slightly from this constant, so swapping it in would change the result a
// little.
constexpr Rgb kBronze{0.412, 0.302, 0.231};

// Nothing is clamped. The two colours it is used on stay below 1: the largest channel, copper's
// red, becomes about 0.811.
constexpr Rgb Brightened(const Rgb& color) { return {color.red * 1.1, color.green * 1.1, color.blue * 1.1}; }

// Blends linearly from plain copper at patina 0 to the ramp's colour at patina 1. If the ramp gave
// a red of 0.337 at patina 0.25, the result would be 0.4 * 0.75 + 0.337 = 0.637.
Value CopperWithPatina(const BlockScope& op) {
  const float patina = Get(op, kPatina);
  const auto aged = PatinaRampColor(patina);
  // The ramp may have no colour for this patina; the test must come before `aged` is dereferenced
  // in the blend.
  if (!aged) return Fail();
  const double newness = 1.0F - patina;
  const auto blend = [&](double fresh, std::size_t channel) {
    return (fresh - (*aged)[channel]) * newness + (*aged)[channel];
  };
  return Rgb{blend(kCopper.red, 0), blend(kCopper.green, 1), blend(kCopper.blue, 2)};
}

/// In single precision, unlike the other thresholds.
Value PatinaThresholdHigh(const BlockScope& op) { return Get(op, kPatina) * 0.6F + 0.21F; }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MetalDiffuseColorBOF", {kType, kFinish, kDiffuseColor}, {
        {Is(kType, 0) & Is(kFinish, 0, 1, 2), Grey(0.957)},
        {Is(kType, 0) & Is(kFinish, 3),       Rgb{0.808, 0.824, 0.839}},
        {Is(kType, 1),                        kDiffuseColor},
        {Is(kType, 2),                        Grey(0.957)},
        {Is(kType, 3),                        kCopper},
        {Is(kType, 4),                        Rgb{0.796, 0.604, 0.231}},
        {Is(kType, 5),                        kBronze},
        {Is(kType, 6),                        Rgb{0.745, 0.737, 0.729}},
        {Is(kType, 7),                        Rgb{0.647, 0.678, 0.694}}}},
    {"MetalIsMetalBOF", {}, {
        {kAlways, true}}},

    // The noise on the diffuse colour.
    {"MetalDiffuseAssetNameBOF", {kType}, {
        {kPatinated, "Noise"}}},
    {"MetalDiffuseAssetBindingsNameBOF", {kType}, {
        {kPatinated, "diffuse_asset_bindings"}}},
    {"MetalDiffuseNoiseTypeBOF", {kType}, {
        {kPatinated, Integer{1}}}},
    {"MetalDiffuseNoiseSizeBOF", {kType, kFinish}, {
        {Is(kType, 0), 0.75},
        {kPatinated,   2.0}}},
    {"MetalDiffuseNoiseColor1BOF", {kType, kFinish, kPatina}, {
        {Is(kType, 3), CopperWithPatina},
        {Is(kType, 5), Rgb{0.412F, 0.302F, 0.231F}}}},
    {"MetalDiffuseNoiseColor2BOF", {kType}, {
        {Is(kType, 3), kCopper},
        {Is(kType, 5), kBronze}}},
    {"MetalDiffuseNoiseThresholdLowBOF", {kType, kPatina}, {
        {kPatinated, PatinaThresholdLow}}},
    {"MetalDiffuseNoiseThresholdHighBOF", {kType, kPatina}, {
        {kPatinated, PatinaThresholdHigh}}},

    // The noise on the first colour of that noise.
    {"MetalDiffuseNoiseColor1AssetNameBOF", {kType}, {
        {kPatinated, "Noise"}}},
    {"MetalDiffuseNoiseColor1AssetBindingsNameBOF", {kType}, {
        {kPatinated, "diffuse_noise_Color1_asset_bindings"}}},
    {"MetalDiffuseNoiseColor1NoiseSizeBOF", {kType}, {
        {kPatinated, 2.0}}},
    {"MetalDiffuseNoiseColor1NoiseColor1BOF", {kType}, {
        {Is(kType, 3), kCopper},
        {Is(kType, 5), kBronze}}},
    {"MetalDiffuseNoiseColor1NoiseColor2BOF", {kType}, {
        {Is(kType, 3), Brightened(kCopper)},
        {Is(kType, 5), Brightened(kBronze)}}},
    {"MetalDiffuseNoiseColor1NoiseThresholdLowBOF", {kType}, {
        {kPatinated, 0.6F}}},
    {"MetalDiffuseNoiseColor1NoiseThresholdHighBOF", {kType}, {
        {kPatinated, 0.61F}}},
    {"MetalDiffuseNoiseColor1NoiseTypeBOF", {kType}, {
        {kPatinated, Integer{1}}}},
};
// clang-format on

}  // namespace

Family MetalDiffuseConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
