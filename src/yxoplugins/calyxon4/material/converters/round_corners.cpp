/*
 * Supplies the single converter that answers the source name behind "round_corners_radius", and
 * does so only while the block's "round_corners_on" input reads as true.
 */
#include "calyxon4/material/converters/common.h"
#include "calyxon4/material/converters/families.h"
#include "calyxon4/material/operator_evaluation.h"
#include "calyxon4/properties/type_registry.h"

namespace quorvane::platform::assets::converters {
namespace {

Value RadiusMapName(const BlockScope& op) {
  bool rounded = false;
  const torvek::Type boolean_type = op.source().context().TypeRegistry().DataType(ValueClass::kBooleanValue);
  // The result of the read is not needed: a failed read leaves `rounded` false, so a switch that
  // is missing or not boolean ends in Fail() just as one that is off.
  ReadOperatorInput(op, "round_corners_on", {boolean_type, &rounded});
  return rounded ? SourceNameOf(op, "round_corners_radius") : Fail();
}

// clang-format off
constexpr BofFunction kConverters[] = {
    {"RoundCornersRadiusMapTandleBOF", {}, {
        {kAlways, RadiusMapName}}},
};
// clang-format on

}  // namespace

Family RoundCornersConverters() { return kConverters; }

}  // namespace quorvane::platform::assets::converters
