/*
 * Tables that turn a ceramic's type, application and pattern codes into reflectivity at two
 * angles, glossiness and bump settings. A position in each list stands for an application code, so
 * type 0 with application 1 gives 0.06 at 0 degrees and 0.6 at 90. Pattern 1 switches the bump
 * amount and the map name together.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// clang-format off
constexpr BofFunction kConverters[] = {
    {"CeramicReflectivityAt0DegBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.09F,   0.06F,   0.04F})},
        {Is(kType, 1), By(kApplication, {0.0375F, 0.0325F, 0.03F})}}},
    {"CeramicReflectivityAt90DegBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.9F,  0.6F,   0.4F})},
        {Is(kType, 1), By(kApplication, {0.375, 0.325F, 0.3F})}}},
    {"CeramicReflGlossBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.85F, 0.5,  0.325F})},
        {Is(kType, 1), By(kApplication, {0.9F,  0.4F, 0.25})}}},
    {"CeramicBumpMapAmountTandleBOF", {kPattern}, {
        {Is(kPattern, 1), kPatternAmount},
        {kOtherwise,      kBumpAmount}}},
    {"CeramicBumpMapPropertyNameTandleBOF", {kPattern}, {
        {Is(kPattern, 1), "ceramic_pattern_map"},
        {kOtherwise,      "ceramic_bump_map"}}},
};
// clang-format on

}  // namespace

// The span points into a static table, so it stays valid for the whole run.
Family CeramicConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
