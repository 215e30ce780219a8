/*
 * Tables that choose reflectivity at two angles and glossiness by a hardwood's finish, and the
 * bump source by its imperfections code. Finish 3, for example, gives 0.0125 at 0 degrees, 0.06 at
 * 90 and a glossiness of 0.275.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"

namespace quorvane::platform::assets::converters {
namespace {

// Only codes 1 and 2 have a bump row; other codes match none.
constexpr CodeInput kImperfections{"imperfections"};

// clang-format off
constexpr BofFunction kConverters[] = {
    {"HardwoodBrdf0DegreeReflBOF", {kFinish}, {
        {kAlways, By(kFinish, {0.1F, 0.15F, 0.15F, 0.0125F})}}},
    {"HardwoodBrdf90DegreeReflBOF", {kFinish}, {
        {kAlways, By(kFinish, {0.7F, 1.0, 1.0, 0.06F})}}},
    {"HardwoodGlossinessBOF", {kFinish}, {
        {kAlways, By(kFinish, {0.7F, 0.55F, 0.375, 0.275F})}}},
    {"HardwoodBumpMapBOF", {kImperfections}, {
        {Is(kImperfections, 1), "hardwood_color"},
        {Is(kImperfections, 2), "hardwood_imperfections_shader"}}},
};
// clang-format on

}  // namespace

Family HardwoodConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
