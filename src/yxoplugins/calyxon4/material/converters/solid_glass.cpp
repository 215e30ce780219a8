/*
 * Maps solid glass settings to a diffuse color, a glossiness and the inputs of a bump map asset,
 * mostly through table rows that pair a condition with a value. Tint and Glossiness serve the two
 * rows whose value has to be computed.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

constexpr CodeInput kTint{"transmittance"};
constexpr ColorInput kCustomColor{"transmittance_custom_color"};

// Types 1 and 2 alone have bump map rows; they share the black and white colors but differ in size
// (0.8 and 0.5) and noise type (2 and 0).
constexpr Condition kNoisy = Is(kType, 1, 2);

Value Tint(const BlockScope& op) {
  // The code is used as an index without a check. The row that names Tint admits the codes 0 to 5,
  // so kGlassTints must keep an entry for each of them.
  const Rgb& tint = kGlassTints[Get(op, kTint)];
  return MakeColor4(tint.red, tint.green, tint.blue, 1.0);
}

Value Glossiness(const BlockScope& op) {
  const auto glossiness = ReadScalar(op.source().FindPropertyOrAlias("solidglass_glossiness"));
  // The scale is reversed and never reaches zero: an input of 0 gives 1.0, 0.5 gives 0.55 and 1
  // gives 0.1.
  return glossiness ? Value(static_cast<float>((1.0 - *glossiness) * 0.9 + 0.1)) : Fail();
}

// clang-format off
constexpr BofFunction kConverters[] = {
    {"SolidDiffuseColorBOF", {kTint}, {
        {Is(kTint, 0, 1, 2, 3, 4, 5), Tint},
        {kOtherwise,                  kCustomColor}}},
    {"SolidGlossinessBOF", {}, {
        {kAlways, Glossiness}}},

    {"SolidglassBumpMapAssetNameBOF", {kType}, {
        {kNoisy, kAssetName}}},
    {"SolidglassBumpMapAssetBindingsBOF", {kType}, {
        {kNoisy, kBindingsName}}},
    {"SolidglassBumpMapAssetNoiseSizeBOF", {kType}, {
        {Is(kType, 1), 0.8F},
        {Is(kType, 2), 0.5}}},
    {"SolidglassBumpMapAssetNoiseCol1BOF", {kType}, {
        {kNoisy, Grey(0.0)}}},
    {"SolidglassBumpMapAssetNoiseCol2BOF", {kType}, {
        {kNoisy, Grey(1.0)}}},
    {"SolidglassBumpMapAssetNoiseTypeBOF", {kType}, {
        {Is(kType, 1), Integer{2}},
        {Is(kType, 2), Integer{0}}}},
};
// clang-format on

}  // namespace

Family SolidGlassConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
