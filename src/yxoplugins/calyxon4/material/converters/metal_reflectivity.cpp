/*
 * Gives a metal its reflectivity and glossiness by type and finish, and describes the map laid
 * over the reflectivity. That map is a bitmap for some types and a noise for others, and the noise
 * may in turn carry bitmaps on its two colours. Asset name, bindings and values are separate
 * converters that test the type and finish on their own, so a type moved from one kind of map to
 * the other has to be moved in each of them.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// For types 0, 2, 4 and 6 the reflectivity is mapped only with this finish, while type 7 has its
// bitmap with any finish. Types 1, 3 and 5 have their noise values whatever the finish; for 3 and
// 5 this finish adds a bitmap to the noise's first colour, and for 5 to the second as well.
constexpr Condition kBrushed = Is(kFinish, 3);

// Used by types 6 and 7, while types 0, 2, 4 and 5 take kBrushedBitmap. The scale does not follow
// the image: type 6 shares 20 with the other brushed types and type 7 has 24.
constexpr Path kBrushPattern{"Mats/Metal/external.dependency/Simple_Metal_Mtl_Brush_pattern.jpg"};

// Stays 0.01 above PatinaThresholdLow at any patina, so the pair moves together: 0.2 and 0.21 at
// patina 0, 0.5 and 0.51 at 0.5, 0.8 and 0.81 at 1. The constants are doubles, unlike those of the
// function with this name for the diffuse noise, so sharing one function would change the last
// digits of one of them. Type 1 does not depend on the patina and keeps 0.5 and 0.51.
Value PatinaThresholdHigh(const BlockScope& op) { return Get(op, kPatina) * 0.6 + 0.21; }

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MetalReflectivityAt0DegBOF", {kType, kFinish}, {
        {Is(kType, 0),    0.4F},
        {Is(kType, 1),    0.8F},
        {Is(kType, 2, 4), 1.0},
        {Is(kType, 3),    By(kFinish, {1.0,  1.0,  0.8F, 0.9F})},
        {Is(kType, 5),    By(kFinish, {0.7F, 0.7F, 0.3F, 0.9F})},
        {Is(kType, 6),    By(kFinish, {0.9F, 0.75, 0.8F, 0.65F})},
        {Is(kType, 7),    0.85F}}},
    {"MetalReflGlossBOF", {kType, kFinish}, {
        {Is(kType, 0),    By(kFinish, {1.0,   0.3F, 0.225F, 0.2F})},
        {Is(kType, 1),    0.25},
        {Is(kType, 2),    By(kFinish, {0.92F, 0.5,  0.275F, 0.225F})},
        {Is(kType, 3, 4), By(kFinish, {0.9F,  0.6F, 0.225F, 0.275F})},
        {Is(kType, 5),    By(kFinish, {0.9F,  0.6F, 0.25,   0.275F})},
        {Is(kType, 6),    By(kFinish, {0.9F,  0.4F, 0.225F, 0.275F})},
        {Is(kType, 7),    0.15F}}},

    // The map on the reflectivity. Type 5 has bindings and values, but no asset.
    {"MetalReflectivityAt0DegAssetNameBOF", {kType, kFinish}, {
        {Is(kType, 0, 2, 4, 6) & kBrushed, "UnifiedBitmap"},
        {Is(kType, 1, 3),                  "Noise"},
        {Is(kType, 7),                     "UnifiedBitmap"}}},
    {"MetalReflectivityAt0DegBindingsNameBOF", {kType, kFinish}, {
        {Is(kType, 0, 2, 4, 6) & kBrushed, "reflectivity_at_0deg_UnifiedBitmap_asset"},
        {Is(kType, 1, 3, 5),               "reflectivity_at_0deg_noise_asset"},
        {Is(kType, 7),                     "reflectivity_at_0deg_UnifiedBitmap_asset"}}},

    // That map as a bitmap.
    {"MetalReflectivityAt0DegUnifiedbitmapBitmapBOF", {kType, kFinish}, {
        {Is(kType, 0, 2, 4) & kBrushed, kBrushedBitmap},
        {Is(kType, 5),                  kBrushedBitmap},
        {Is(kType, 6) & kBrushed,       kBrushPattern},
        {Is(kType, 7),                  kBrushPattern}}},
    {"MetalReflectivityAt0DegUnifiedbitmapInvertBOF", {kType, kFinish}, {
        {Is(kType, 0, 2, 4, 6) & kBrushed, true},
        {Is(kType, 7),                     true}}},
    {"MetalReflectivityAt0DegUnifiedbitmapUScaleBOF", {kType, kFinish}, {
        {Is(kType, 0, 2, 4, 6) & kBrushed, 20.0},
        {Is(kType, 7),                     24.0}}},
    {"MetalReflectivityAt0DegUnifiedbitmapBrightnessBOF", {kType, kFinish}, {
        {Is(kType, 0) & kBrushed, 0.3F},
        {Is(kType, 7),            0.6F}}},

    // That map as a noise.
    {"MetalReflectivityAt0DegNoiseSizeBOF", {kType, kFinish}, {
        {Is(kType, 1),    0.75},
        {Is(kType, 3, 5), 2.0}}},
    {"MetalReflectivityAt0DegNoiseColor1BOF", {kType}, {
        {Is(kType, 1),    Grey(0.1)},
        {Is(kType, 3, 5), Grey(0.0)}}},
    {"MetalReflectivityAt0DegNoiseColor2BOF", {kType}, {
        {Is(kType, 1),    Grey(0.27)},
        {Is(kType, 3, 5), Grey(1.0)}}},
    {"MetalReflectivityAt0DegNoiseThresholdLowBOF", {kType, kPatina}, {
        {Is(kType, 1),    0.5},
        {Is(kType, 3, 5), PatinaThresholdLow}}},
    {"MetalReflectivityAt0DegNoiseThresholdHighBOF", {kType, kPatina}, {
        {Is(kType, 1),    0.51F},
        {Is(kType, 3, 5), PatinaThresholdHigh}}},
    {"MetalReflectivityAt0DegNoiseTypeBOF", {kType}, {
        {Is(kType, 1, 3, 5), Integer{1}}}},

    // The bitmaps on the two colours of that noise. Their "Invert" is a scalar, in spite of its name.
    {"MetalReflectivityAt0DegNoiseColor1AssetNameBOF", {kType, kFinish}, {
        {Is(kType, 3, 5) & kBrushed, "UnifiedBitmap"}}},
    {"MetalReflectivityAt0DegNoiseColor1AssetBindingsNameBOF", {kType, kFinish}, {
        {Is(kType, 3, 5) & kBrushed, "reflectivity_at_0deg_noise_color1_unifiedbitmap"}}},
    {"MetalReflectivityAt0DegNoiseColor1UnifiedbitmapBitmapBOF", {kType, kFinish}, {
        {Is(kType, 3, 5) & kBrushed, kBrushedBitmap}}},
    {"MetalReflectivityAt0DegNoiseColor1UnifiedbitmapInvertBOF", {kType, kFinish}, {
        {Is(kType, 3, 5) & kBrushed, 90.0}}},
    {"MetalReflectivityAt0DegNoiseColor1UnifiedbitmapUScaleBOF", {kType, kFinish}, {
        {Is(kType, 3, 5) & kBrushed, 15.0}}},
    {"MetalReflectivityAt0DegNoiseColor1UnifiedbitmapBrightnessBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, 0.2F}}},
    {"MetalReflectivityAt0DegNoiseColor2AssetNameBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, "UnifiedBitmap"}}},
    {"MetalReflectivityAt0DegNoiseColor2AssetBindingsNameBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, "reflectivity_at_0deg_noise_color2_unifiedbitmap"}}},
    {"MetalReflectivityAt0DegNoiseColor2UnifiedbitmapBitmapBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, kBrushedBitmap}}},
    {"MetalReflectivityAt0DegNoiseColor2UnifiedbitmapInvertBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, 90.0}}},
    {"MetalReflectivityAt0DegNoiseColor2UnifiedbitmapUScaleBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, 15.0}}},
    {"MetalReflectivityAt0DegNoiseColor2UnifiedbitmapBrightnessBOF", {kType, kFinish}, {
        {Is(kType, 5) & kBrushed, 1.0}}},
};
// clang-format on

}  // namespace

Family MetalReflectivityConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
