/*
 * Tables that give masonry its reflectivity at 0 degrees and its glossiness, with a row for each
 * type and a list position for each application. Type 1 with application 0, for example, gives
 * 0.08 and 0.55.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// clang-format off
constexpr BofFunction kConverters[] = {
    {"MasonryCMUBrdf0DegreeReflBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.06F, 0.1F, 0.0})},
        {Is(kType, 1), By(kApplication, {0.08F, 0.1F, 0.0})}}},
    {"MasonryCMUGlossinessBOF", {kType, kApplication}, {
        {Is(kType, 0), By(kApplication, {0.6F,  0.3F, 0.5})},
        {Is(kType, 1), By(kApplication, {0.55F, 0.3F, 0.5})}}},
};
// clang-format on

}  // namespace

Family MasonryConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
