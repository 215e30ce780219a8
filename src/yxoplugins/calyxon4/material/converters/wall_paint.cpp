/*
 * Turns the finish and application codes of a wall paint into reflectivity at 0 and 90 degrees,
 * gloss and the inputs of a bump map asset, through table rows alone. The reflection values are
 * chosen by finish first and by application within it: finish 0 has no reflectivity at either
 * angle whatever the application, yet a gloss of 0.3. For a finish outside 0 to 5, gloss alone has
 * a fallback row. The bump rows depend on the application alone.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// The rows under this condition describe one asset and have to agree: the "Speckle" name, its
// bindings block, the colors black and white, and the size 0.04.
constexpr Condition kSpeckled = Is(kApplication, 0);
// Selects the "UnifiedBitmap" asset with its bitmap, a WAngle of 90 and a real world scale of 50
// by 300 inches. An application other than 0 or 1 matches no bump row, so it gets neither an asset
// nor an amount here.
constexpr Condition kBrushed = Is(kApplication, 1);

// clang-format off
constexpr BofFunction kConverters[] = {
    {"WallPaintRefl0DegBOF", {kFinish, kApplication}, {
        {Is(kFinish, 0, 1), By(kApplication, {0.0,   0.0,   0.0})},
        {Is(kFinish, 2),    By(kApplication, {0.03F, 0.12F, 0.12F})},
        {Is(kFinish, 3),    By(kApplication, {0.12F, 0.12F, 0.12F})},
        {Is(kFinish, 4),    By(kApplication, {0.11F, 0.08F, 0.08F})},
        {Is(kFinish, 5),    By(kApplication, {0.08F, 0.08F, 0.08F})}}},
    {"WallPaintRefl90DegBOF", {kFinish, kApplication}, {
        {Is(kFinish, 0),          By(kApplication, {0.0, 0.0, 0.0})},
        {Is(kFinish, 1, 3, 4, 5), By(kApplication, {0.5, 0.5, 0.5})},
        {Is(kFinish, 2),          By(kApplication, {0.5, 0.5, 0.4F})}}},
    {"WallPaintReflGlossBOF", {kFinish, kApplication}, {
        {Is(kFinish, 0), By(kApplication, {0.3F,   0.3F,   0.3F})},
        {Is(kFinish, 1), By(kApplication, {0.2F,   0.215F, 0.21F})},
        {Is(kFinish, 2), By(kApplication, {0.28F,  0.335F, 0.3F})},
        {Is(kFinish, 3), By(kApplication, {0.345F, 0.375,  0.35F})},
        {Is(kFinish, 4), By(kApplication, {0.37F,  0.445F, 0.4F})},
        {Is(kFinish, 5), By(kApplication, {0.52F,  0.575F, 0.54F})},
        {kOtherwise,     Leave()}}},

    {"WallPaintBumpAmountBOF", {kApplication}, {
        {kSpeckled, 0.02F},
        {kBrushed,  0.02F}}},
    {"WallpaintBumpMapAssetNameBOF", {kApplication}, {
        {kSpeckled, "Speckle"},
        {kBrushed,  "UnifiedBitmap"}}},
    {"WallpaintBumpMapAssetBindingsBOF", {kApplication}, {
        {kSpeckled, "bump_map_asset_speckle"},
        {kBrushed,  "bump_map_asset_unifiedbitmap"}}},
    {"WallpaintBumpMapAssetSpeckleColor1BOF", {kApplication}, {
        {kSpeckled, MakeColor4(0.0, 0.0, 0.0, 1.0)}}},
    {"WallpaintBumpMapAssetSpeckleColor2BOF", {kApplication}, {
        {kSpeckled, MakeColor4(1.0, 1.0, 1.0, 1.0)}}},
    {"WallpaintBumpMapAssetSpeckleSizeBOF", {kApplication}, {
        {kSpeckled, 0.04F}}},
    {"WallpaintBumpMapAssetUnifiedbitmapBitmapBOF", {kApplication}, {
        {kBrushed, kBrushedBitmap}}},
    {"WallpaintBumpMapAssetUnifiedbitmapWAngleBOF", {kApplication}, {
        {kBrushed, 90.0}}},
    {"WallpaintBumpMapAssetUnifiedbitmapRealWorldScaleXBOF", {kApplication}, {
        {kBrushed, Inches{50.0}}}},
    {"WallpaintBumpMapAssetUnifiedbitmapRealWorldScaleYBOF", {kApplication}, {
        {kBrushed, Inches{300.0}}}},
};
// clang-format on

}  // namespace

Family WallPaintConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
