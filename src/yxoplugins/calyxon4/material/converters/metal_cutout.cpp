/*
 * Describes the bitmap that cuts perforations into metal, and its size and offset in inches.
 * Patterns 1 to 6 use built-in images, and pattern 7 only names a property. Five of the six pick a
 * numbered image from the perforation size, by a root or a logarithm, while pattern 5 has a single
 * image. The scales and offsets are built up from Diameter, Pitch and Shift, so a change to one of
 * these moves several results at once.
 */
#include <algorithm>
#include <cmath>
#include <string_view>

#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

constexpr CodeInput kPerforations{"perforations"};
// A share of half the pitch: 0 adds no shift and 1 shifts by half a pitch.
constexpr ScalarInput kCenter{"perforations_center"};
constexpr ScalarInput kSize{"perforations_size"};

constexpr Condition kBuiltIn = Is(kPerforations, 1, 2, 3, 4, 5, 6);

// Each of these patterns has one image for each size from 1 to 20.
constexpr int kSmallestImage = 1;
// Must match the image files that exist, since ImageNumber clamps to this range.
constexpr int kLargestImage = 20;
// The stems are named constants rather than literals because the image templates take them by
// reference, and a template argument of that kind must be an object with static storage.
constexpr std::string_view kStaggeredCircles =
    "Mats/Metal/external.dependency/Simple_Metal_Mtl_StaggeredCircles_Pattern";
constexpr std::string_view kStraightCircles =
    "Mats/Metal/external.dependency/Simple_Metal_Mtl_StraightCircles_Pattern";
constexpr std::string_view kStaggeredSquares =
    "Mats/Metal/external.dependency/Simple_Metal_Mtl_StaggeredSquares_Pattern";
constexpr std::string_view kGrecian = "Mats/Metal/external.dependency/Simple_Metal_Mtl_Grecian_Pattern";
constexpr std::string_view kHexagons = "Mats/Metal/external.dependency/Simple_Metal_Mtl_Hexagons_Pattern";

constexpr Path kCloverleaf{"Mats/Metal/external.dependency/Simple_Metal_Mtl_Cloverleaf_Pattern.png"};

/// `base` plus the rounded tenths of `measure`, or the nearest number that has an image.
int ImageNumber(float measure, float base) {
  // Adding 0.5 before cutting off the fraction rounds to the nearest whole number: a measure of
  // 0.693 gives 7.43 and so 7. The base is added after rounding.
  const float number = std::trunc(measure * 10.0F + 0.5F) + base;
  // A negative size can make the root or logarithm NaN. This has to come before the clamp, which
  // would let NaN through to an integer conversion that is undefined for it.
  if (std::isnan(number)) return kSmallestImage;
  // Clamping while still a float keeps huge or infinite values out of the conversion. The explicit
  // <float> is needed because the arguments mix float and int.
  return static_cast<int>(std::clamp<float>(number, kSmallestImage, kLargestImage));
}

template <const std::string_view& Stem>
Value ImageByRoot(const BlockScope& op) {
  // The fifth root grows slowly, so a wide range of sizes fits the 20 images: size 0 gives image
  // 5, size 1 gives 10 + 5 = 15, and size 32 gives 25, clamped to 20.
  return NumberedPath{Stem, ImageNumber(std::pow(Get(op, kSize), 0.2F), 5.0F)};
}

template <const std::string_view& Stem>
Value ImageByLogarithm(const BlockScope& op) {
  // Size 0 gives a logarithm of 0 and is raised to image 1; size 0.5 gives ln 2, about 0.693, and
  // so image 7.
  return NumberedPath{Stem, ImageNumber(std::log(Get(op, kSize) * 2.0F + 1.0F), 0.0F)};
}

// The size is treated as a radius.
float Diameter(const BlockScope& op) { return Get(op, kSize) * 2.0F; }
// Leaves 0.4 between neighbours: size 0.5 gives a diameter of 1.0 and a pitch of 1.4.
float Pitch(const BlockScope& op) { return Diameter(op) + 0.4F; }
float Shift(const BlockScope& op) { return Pitch(op) * 0.5F * Get(op, kCenter); }

Value TightScale(const BlockScope& op) { return Inches{Diameter(op)}; }
Value StretchedScale(const BlockScope& op) { return Inches{Diameter(op) * 1.15F}; }
Value SpacedScale(const BlockScope& op) { return Inches{Pitch(op)}; }
Value TightOffset(const BlockScope& op) { return Inches{Shift(op)}; }
Value SpacedOffset(const BlockScope& op) { return Inches{Shift(op) + Pitch(op) * 0.25F}; }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MetalCutoutOpacityAssetNameBOF", {kPerforations}, {
        {kBuiltIn, "UnifiedBitmap"}}},
    {"MetalCutoutOpacityAssetBindingsNameBOF", {kPerforations}, {
        {kBuiltIn, "cutout_opacity_unifiedbitmap"}}},
    {"MetalCutoutOpacityAssetPropertyNameBOF", {kPerforations}, {
        {Is(kPerforations, 7), "metal_perforations_shader"}}},
    {"MetalCutoutOpacityUnifiedBitmapBOF", {kPerforations, kSize}, {
        {Is(kPerforations, 1), ImageByRoot<kStaggeredCircles>},
        {Is(kPerforations, 2), ImageByRoot<kStraightCircles>},
        {Is(kPerforations, 3), ImageByLogarithm<kStaggeredSquares>},
        {Is(kPerforations, 4), ImageByRoot<kGrecian>},
        {Is(kPerforations, 5), kCloverleaf},
        {Is(kPerforations, 6), ImageByRoot<kHexagons>}}},
    {"MetalCutoutOpacityUnifiedBitmapRealWorldScaleXBOF", {kPerforations, kSize}, {
        {Is(kPerforations, 1, 5),       TightScale},
        {Is(kPerforations, 2, 3, 4, 6), SpacedScale}}},
    {"MetalCutoutOpacityUnifiedBitmapRealWorldScaleYBOF", {kPerforations, kSize}, {
        {Is(kPerforations, 1),          TightScale},
        {Is(kPerforations, 2, 3, 4, 6), SpacedScale},
        {Is(kPerforations, 5),          StretchedScale}}},
    {"MetalCutoutOpacityUnifiedBitmapRealWorldOffsetXBOF", {kPerforations, kSize, kCenter}, {
        {Is(kPerforations, 1, 5),       TightOffset},
        {Is(kPerforations, 2, 3, 4, 6), SpacedOffset},
        {kOtherwise,                    Inches{0.0}}}},
    {"MetalCutoutOpacityUnifiedBitmapRealWorldOffsetYBOF", {kPerforations, kSize, kCenter}, {
        {Is(kPerforations, 1),          TightOffset},
        {Is(kPerforations, 2, 3, 4, 6), SpacedOffset},
        {kOtherwise,                    Inches{0.0}}}},
};
// clang-format on

}  // namespace

// The offset rows end in kOtherwise, so codes without a built-in pattern get an offset of 0
// inches; pattern 5 gets that too, but for Y only.
Family MetalCutoutConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
