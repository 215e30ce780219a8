/*
 * Describes the bump map of a metal by its pattern code. Pattern 1 is drawn by a gradient and
 * patterns 2 and 3 by a bitmap, each with its own asset name, bindings and real-world scale, while
 * pattern 4 only names a property to use. The asset name and bindings rows test the same
 * conditions, so the two must be changed together.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// Used as a divisor, so a larger value means a smaller, denser pattern.
constexpr ScalarInput kPatternScale{"pattern_scale"};

constexpr Condition kGradient = Is(kPattern, 1);
// The two plates share every bitmap setting but the image itself.
constexpr Condition kPlate = Is(kPattern, 2, 3);

constexpr Path kDiamondPlate{"Mats/Metal/external.dependency/Simple_Metal_Mtl_DiamondPlate_pattern.jpg"};
constexpr Path kCheckerPlate{"Mats/Metal/external.dependency/Simple_Metal_Mtl_CheckerPlate_pattern.jpg"};

constexpr double kGradientPositions[] = {1.0, 0.5, 0.0};

// One image covers 20 inches at scale 1 and 10 inches at scale 2. X and Y both use this, which
// keeps the image's proportions.
Value PlateScale(const BlockScope& op) { return Inches{20.0 / Get(op, kPatternScale)}; }
// The gradient repeats over a tenth of the plates' length: 2 inches at scale 1, 0.5 inches at
// scale 4.
Value GradientScale(const BlockScope& op) { return Inches{2.0 / Get(op, kPatternScale)}; }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MetalBumpMapAssetNameBOF", {kType, kPattern}, {
        {kGradient, "Gradient"},
        {kPlate,    "UnifiedBitmap"}}},
    {"MetalBumpMapAssetBindingsNameBOF", {kType, kPattern}, {
        {kGradient, "bump_map_gradient"},
        {kPlate,    "bump_map_unifiedbitmap"}}},
    {"MetalBumpMapAssetPropertyNameBOF", {kPattern}, {
        {Is(kPattern, 4), "metal_pattern_shader"}}},

    {"MetalBumpMapUnifiedBitmapBOF", {kType, kPattern}, {
        {Is(kPattern, 2), kDiamondPlate},
        {Is(kPattern, 3), kCheckerPlate}}},
    {"MetalBumpMapUnifiedBitmapRealWorldScaleXBOF", {kType, kPattern, kPatternScale}, {
        {kPlate, PlateScale}}},
    {"MetalBumpMapUnifiedBitmapRealWorldScaleYBOF", {kType, kPattern, kPatternScale}, {
        {kPlate, PlateScale}}},
    {"MetalBumpMapUnifiedBitmapBrightnessBOF", {kType}, {
        {Is(kType, 3), 0.87F}}},

    {"MetalBumpMapGradientTypeBOF", {kPattern}, {
        {kGradient, Integer{1}}}},
    {"MetalBumpMapGradientUVScaleBOF", {kPattern}, {
        {kGradient, 1.0}}},
    {"MetalBumpMapGradientRealWorldScaleXBOF", {kPattern, kPatternScale}, {
        {kGradient, GradientScale}}},
    {"MetalBumpMapGradientRealWorldScaleYBOF", {kPattern, kPatternScale}, {
        {kGradient, GradientScale}}},
    {"MetalBumpMapGradientPositionBOF", {kPattern, kPatternScale}, {
        {kGradient, Scalars{kGradientPositions}}}},
};
// clang-format on

}  // namespace

Family MetalBumpConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
