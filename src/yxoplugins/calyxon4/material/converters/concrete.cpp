/*
 * Works out reflectivity, glossiness noise and bump settings for concrete from its finish and
 * application codes. Applications 1 and 2 share their rows except for the bump amount. The finish
 * decides what makes the bump: a bitmap for 0, 1 and 4, a noise for 2 and 3. Finishes 0 and 1 have
 * built-in images and sizes, whereas for 4 the helpers copy the amount, image and scales from the
 * source material.
 */
#include <string_view>

#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// The bump amount lists hold four values, for finishes 0 to 3, and the amount for finish 4 has its
// own row under this condition.
constexpr Condition kCustomFinish = Is(kFinish, 4);
// Rows with one value for several finishes still carry this test, so that a finish code outside 0
// to 4 does not match them.
constexpr Condition kKnownFinish = Is(kFinish, 0, 1, 2, 3, 4);

// Both broom images are mapped at 20 by 20 inches by the scale rows, so an image drawn for another
// real size needs those rows changed too.
constexpr Path kBroomStraight{
    "Mats/Concrete/external.dependency/Simple_Concrete_Mtl_BroomStraight_pattern.jpg"};
constexpr Path kBroomCurved{"Mats/Concrete/external.dependency/Simple_Concrete_Mtl_BroomCurved_pattern.jpg"};

// A missing property is no error here: it gives Leave(), where SourceNameOf gives Fail().
Value CopyIfPresent(const AssetInstance& asset, std::string_view name) {
  const PropertyBase* property = asset.FindPropertyOrAlias(name);
  return property ? Value(property->data()) : Leave();
}

// Goes two steps from the source: to its bump map property, then to the first thing connected
// there, on which `name` is looked up. If either step yields null the answer is Leave(), just as
// when the bitmap lacks `name`.
Value CopyFromBumpMap(const BlockScope& op, std::string_view name) {
  const PropertyBase* bump_map = op.source().FindPropertyOrAlias("concrete_bump_map");
  const AssetInstance* bitmap = bump_map ? AsInstance(bump_map->ConnectedAt(0)) : nullptr;
  return bitmap ? CopyIfPresent(*bitmap, name) : Leave();
}

// The amount sits on the source material itself, while the image and scales below sit on the
// bitmap connected to it.
Value CustomAmount(const BlockScope& op) { return CopyIfPresent(op.source(), "concrete_bump_amount"); }
Value CustomBitmap(const BlockScope& op) { return CopyFromBumpMap(op, "unifiedbitmap_Bitmap"); }
Value CustomScaleX(const BlockScope& op) { return CopyFromBumpMap(op, "unifiedbitmap_RealWorldScaleX"); }
Value CustomScaleY(const BlockScope& op) { return CopyFromBumpMap(op, "unifiedbitmap_RealWorldScaleY"); }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"ConcreteBrdf0DegreeReflBOF", {kFinish, kApplication}, {
        {Is(kApplication, 0),                   By(kFinish, {0.05F, 0.05F, 0.2F, 0.15F, 0.05F})},
        {Is(kApplication, 1, 2) & kKnownFinish, 0.15F}}},
    {"ConcreteBrdf90DegreeReflBOF", {kFinish, kApplication}, {
        {Is(kApplication, 0) & kKnownFinish,    0.05F},
        {Is(kApplication, 1, 2) & kKnownFinish, 1.0}}},
    {"ConcreteBumpAmountBOF", {kFinish, kApplication}, {
        {Is(kApplication, 0), By(kFinish, {0.5,   0.85F, 0.5,   0.0})},
        {Is(kApplication, 1), By(kFinish, {0.05F, 0.05F, 0.05F, 0.02F})},
        {Is(kApplication, 2), By(kFinish, {0.03F, 0.03F, 0.03F, 0.01F})},
        {kCustomFinish,       CustomAmount}}},

    {"ConcreteGlossinessAssetNameBOF", {}, {
        {kAlways, kAssetName}}},
    {"ConcreteGlossinessAssetBindingsBOF", {}, {
        {kAlways, kBindingsName}}},
    {"ConcreteReflGlossNoiseSizeBOF", {kFinish, kApplication}, {
        {Is(kApplication, 0),                   By(kFinish, {7.5, 7.5, 3.5, 1.0, 17.5})},
        {Is(kApplication, 1, 2) & kKnownFinish, 5.0}}},
    {"ConcreteReflGlossNoiseCol1BOF", {kFinish, kApplication}, {
        {Is(kApplication, 0) & Is(kFinish, 0, 1), Grey(0.35)},
        {Is(kApplication, 0) & Is(kFinish, 2),    Grey(0.25)},
        {Is(kApplication, 0) & Is(kFinish, 3, 4), Grey(0.55)},
        {Is(kApplication, 1, 2) & kKnownFinish,   Grey(0.55)}}},
    {"ConcreteReflGlossNoiseCol2BOF", {kFinish, kApplication}, {
        {Is(kApplication, 0) & Is(kFinish, 0, 1), Grey(0.45)},
        {Is(kApplication, 0) & Is(kFinish, 2),    Grey(0.35)},
        {Is(kApplication, 0) & Is(kFinish, 3),    Grey(0.65)},
        {Is(kApplication, 0) & Is(kFinish, 4),    Grey(0.55)},
        {Is(kApplication, 1, 2) & kKnownFinish,   Grey(0.65)}}},

    {"ConcreteBumpMapAssetNameBOF", {kFinish}, {
        {Is(kFinish, 0, 1, 4), "UnifiedBitmap"},
        {Is(kFinish, 2, 3),    "Noise"}}},
    {"ConcreteBumpMapAssetBindingsBOF", {kFinish}, {
        {Is(kFinish, 0, 1, 4), "bump_map_asset_unifiedbitmap"},
        {Is(kFinish, 2, 3),    "bump_map_asset_noise"}}},
    {"ConcreteBumpMapAssetUnifiedbitmapBitmapBOF", {kFinish}, {
        {Is(kFinish, 0), kBroomStraight},
        {Is(kFinish, 1), kBroomCurved},
        {kCustomFinish,  CustomBitmap}}},
    {"ConcreteBumpMapAssetUnifiedbitmapRealWorldScaleXBOF", {kFinish}, {
        {Is(kFinish, 0, 1), Inches{20.0}},
        {kCustomFinish,     CustomScaleX}}},
    {"ConcreteBumpMapAssetUnifiedbitmapRealWorldScaleYBOF", {kFinish}, {
        {Is(kFinish, 0, 1), Inches{20.0}},
        {kCustomFinish,     CustomScaleY}}},
    {"ConcreteBumpMapAssetNoiseSizeBOF", {kFinish}, {
        {Is(kFinish, 2), 0.25},
        {Is(kFinish, 3), 0.2F}}},
    {"ConcreteBumpMapAssetNoiseColor1BOF", {kFinish}, {
        {Is(kFinish, 2), MakeColor4(0.0, 0.0, 0.0, 0.0)},
        {Is(kFinish, 3), MakeColor4(0.5, 0.5, 0.5, 0.0)}}},
    {"ConcreteBumpMapAssetNoiseColor2BOF", {kFinish}, {
        {Is(kFinish, 2, 3), MakeColor4(1.0, 1.0, 1.0, 0.0)}}},
};
// clang-format on

}  // namespace

// Application 0 with finish 2, for example, gets a noise bump of size 0.25 and amount 0.5, and
// reflectivity 0.2 at 0 degrees and 0.05 at 90.
Family ConcreteConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
