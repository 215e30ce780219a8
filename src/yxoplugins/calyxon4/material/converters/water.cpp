/*
 * Derives the color, transparency and bump map inputs of water from its type code, mostly by table
 * rows. Color also depends on a second code, one value of which hands over to CustomColor to read
 * the color from the material.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

constexpr CodeInput kColor{"color"};
constexpr ColorInput kCustomColor{"custom_color"};

// Type 0 is left out because its row gives a fixed color without looking at the color code. For
// the other types, color codes 2 and 3 have no row of their own and are left to the rows by type,
// where types 3 and 4 share one color.
constexpr Condition kTakesColor = Is(kType, 1, 2, 3, 4);

Value CustomColor(const BlockScope& op) {
  const auto color = kCustomColor.Read(op);
  // Keeps the first three channels only, so that a custom color has the same Rgb type as the fixed
  // colors in the other rows.
  return color ? Value(Rgb{(*color)[0], (*color)[1], (*color)[2]}) : Fail();
}

// clang-format off
constexpr BofFunction kConverters[] = {
    {"WaterDiffuseColorBOF", {kType}, {
        {Is(kType, 0),                    Rgb{0.415, 0.952, 0.847}},
        {kTakesColor & Is(kColor, 0),     Rgb{0.416, 0.953, 0.847}},
        {kTakesColor & Is(kColor, 1),     Rgb{0.675, 0.686, 0.557}},
        {kTakesColor & Is(kColor, 4),     Rgb{0.459, 0.435, 0.192}},
        {kTakesColor & Is(kColor, 5, 6),  Rgb{0.145, 0.161, 0.067}},
        {kTakesColor & Is(kColor, 7),     CustomColor},
        {Is(kType, 1) & IsAny(kColor),    Rgb{0.0973, 0.0969, 0.0933}},
        {Is(kType, 2) & IsAny(kColor),    Rgb{0.05, 0.149, 0.243}},
        {Is(kType, 3, 4) & IsAny(kColor), Rgb{0.965, 0.98, 0.984}}}},
    {"WaterTransparencyBOF", {kType}, {
        {kAlways, By(kType, {0.8F, 0.45F, 0.6F, 0.8F, 0.8F})}}},
    {"WaterBumpAmountBOF", {kBumpAmount, kType}, {
        {kAlways, By(kType, {0.2F, 0.0, 0.3F, 0.15F, 0.15F})}}},
    {"WaterBumpMapAssetNameBOF", {}, {
        {kAlways, kAssetName}}},
    {"WaterBumpMapAssetBindingsBOF", {}, {
        {kAlways, kBindingsName}}},
    {"WaterBumpMapAssetNoiseSizeBOF", {kType}, {
        {kAlways, By(kType, {8.0, 8.0, 8.0, 15.0, 25.0})}}},
};
// clang-format on

}  // namespace

Family WaterConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
