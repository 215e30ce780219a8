/*
 * Computes the diffuse colour, reflectivity, glossiness and bump of metallic paint. The type picks
 * fixed numbers for 0 to 2, while type 3 reads the falloff and glossy inputs. The finish decides
 * whether the bump amount is 0 or the peel amount.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

constexpr ColorInput kColor{"color"};
constexpr ScalarInput kFalloff{"falloff"};
constexpr ScalarInput kGlossy{"glossy"};
constexpr ScalarInput kHighlightSpread{"highlightspread"};
constexpr ScalarInput kPeelAmount{"finish_peelamount"};

// The spread counts as a percentage and removes up to two thirds of the colour: 0 keeps it, 50
// multiplies it by about 0.667 and 100 by about 0.333. Alpha is passed through undarkened.
Value DarkenedBySpread(const BlockScope& op) {
  const torvek::Color4 color = Get(op, kColor);
  const float factor = 1.0F - Get(op, kHighlightSpread) / 100.0F * 0.6666F;
  return MakeColor4(color[0] * factor, color[1] * factor, color[2] * factor, color[3]);
}

Value OneMinusFalloff(const BlockScope& op) { return 1.0F - Get(op, kFalloff); }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MetallicpaintDiffuseBOF", {kColor, kHighlightSpread}, {
        {kAlways, DarkenedBySpread}}},
    {"MetallicpaintReflectivityAt0DegBOF", {kType, kFalloff}, {
        {Is(kType, 1), 0.78F},
        {Is(kType, 2), 0.12F},
        {Is(kType, 3), OneMinusFalloff},
        {kOtherwise,   0.2F}}},
    {"MetallicpaintReflectivityAt90DegBOF", {kType, kFalloff}, {
        {Is(kType, 1, 2), 0.72F},
        {Is(kType, 3),    OneMinusFalloff}}},
    {"MetallicpaintGlossinessBOF", {kType, kGlossy}, {
        {Is(kType, 0, 1), 1.0},
        {Is(kType, 2),    0.31F},
        {Is(kType, 3),    kGlossy}}},
    {"MetallicpaintBumpMapAssetNameBOF", {}, {
        {kAlways, kAssetName}}},
    {"MetallicpaintBumpMapBindingsNameBOF", {}, {
        {kAlways, kBindingsName}}},
    {"MetallicpaintBumpAmountBOF", {kFinish, kPeelAmount}, {
        {Is(kFinish, 0), 0.0},
        {Is(kFinish, 1), kPeelAmount}}},
};
// clang-format on

}  // namespace

Family MetallicPaintConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
