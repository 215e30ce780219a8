/*
 * Tables that give plastic and vinyl their reflectivity, refraction glossiness, transparency and
 * translucency by type and application, and their bump by pattern. Only type 1 lets light through:
 * types 0 and 2 have transparency and translucency 0 for any application. Pattern 1 switches both
 * the bump amount and the map name, which must agree.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// clang-format off
constexpr BofFunction kConverters[] = {
    {"PlasticVinylBrdf0DegreeReflBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.1F,  0.1F, 0.15F})},
        {Is(kType, 1), By(kApplication, {0.15F, 0.1F, 0.15F})},
        {Is(kType, 2), By(kApplication, {0.1F,  0.1F, 0.075F})}}},
    {"PlasticVinylRefrGlossBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.8F,   0.45F,  0.2F})},
        {Is(kType, 1), By(kApplication, {0.975F, 0.45F,  0.2F})},
        {Is(kType, 2), By(kApplication, {0.465F, 0.465F, 0.2F})}}},
    {"PlasticVinylTransparencyBOF", {kType, kApplication}, {
        {Is(kType, 0, 2), 0.0},
        {Is(kType, 1),    By(kApplication, {0.975F, 0.95F, 0.875})}}},
    {"PlasticVinylRefrTranslucencyBOF", {kType, kApplication}, {
        {Is(kType, 0, 2), 0.0},
        {Is(kType, 1),    By(kApplication, {0.0, 0.175F, 0.4F})},
        {Is(kType, 1),    Leave()}}},
    {"PlasticVinylBumpMapAmountTandleBOF", {kPattern}, {
        {Is(kPattern, 1), kPatternAmount},
        {kOtherwise,      kBumpAmount}}},
    {"PlasticvinylBumpMapPropertyNameTandleBOF", {kPattern}, {
        {Is(kPattern, 1), "plasticvinyl_pattern_map"},
        {kOtherwise,      "plasticvinyl_bump_map"}}},
};
// clang-format on

}  // namespace

// Type 1 with application 2, for example, gets transparency 0.875 and translucency 0.4, against
// 0.975 and 0 for application 0.
Family PlasticVinylConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
