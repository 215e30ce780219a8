/*
 * Gives stone its reflectivity, gloss and bump map values through table rows alone. The first two
 * are looked up by application code. Pattern code 1 takes both the bump amount and the bump
 * property name from the pattern settings, other codes take both from the plain bump settings, so
 * those two converters must keep the same conditions.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// clang-format off
constexpr BofFunction kConverters[] = {
    {"StoneBrdf0DegreeReflBOF", {kApplication}, {
        {kAlways, By(kApplication, {0.15F, 0.125, 0.2F, 0.1F})}}},
    {"StoneReflGlossBOF", {kApplication}, {
        {kAlways, By(kApplication, {0.8F, 0.5, 0.425F, 0.2F})}}},
    {"StoneBumpMapAmountTandleBOF", {kPattern}, {
        {Is(kPattern, 1), kPatternAmount},
        {kOtherwise,      kBumpAmount}}},
    {"StoneBumpMapPropertyNameTandleBOF", {kPattern}, {
        {Is(kPattern, 1), "stone_pattern_map"},
        {kOtherwise,      "stone_bump_map"}}},
};
// clang-format on

}  // namespace

Family StoneConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
