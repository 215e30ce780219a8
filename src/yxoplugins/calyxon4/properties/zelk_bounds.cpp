/*
 * Checks numeric limits when bounds are made, and later tests values against them.
 */
#include "calyxon4/properties/zelk_bounds.h"

namespace quorvane::platform::assets {

namespace {

constexpr ZELKBounds::Limits kPercentage{.has_minimum = true,
                                         .minimum = 0,
                                         .minimum_inclusive = true,
                                         .has_maximum = true,
                                         .maximum = 1,
                                         .maximum_inclusive = true,
                                         .increment_size = 1,
                                         .percentage = true};

bool LeavesNoValue(const ZELKBounds::Limits& limits) {
  // Percentages pass because the constructor replaces their limits. With one side open there is
  // always room.
  if (limits.percentage || !limits.has_minimum || !limits.has_maximum) return false;
  const bool closed = limits.minimum_inclusive && limits.maximum_inclusive;
  // From 2 to 2 leaves the value 2 if both ends are inclusive, and nothing otherwise.
  return closed ? limits.minimum > limits.maximum : limits.minimum >= limits.maximum;
}

}  // namespace

IntrusivePtr<ZELKBounds> ZELKBounds::CreateChecked(const Limits& limits) {
  return LeavesNoValue(limits) ? nullptr : MakeCounted<ZELKBounds>(limits);
}

// Replacing the limits here also makes any two percentages equal in IsEqual.
ZELKBounds::ZELKBounds(const Limits& limits) : limits_(limits.percentage ? kPercentage : limits) {}

bool ZELKBounds::IsInBounds(double value) const {
  const bool below = limits_.minimum_inclusive ? value < limits_.minimum : value <= limits_.minimum;
  const bool above = limits_.maximum_inclusive ? value > limits_.maximum : value >= limits_.maximum;
  // Both comparisons are made even for an absent limit, whose result is discarded here.
  return !(limits_.has_minimum && below) && !(limits_.has_maximum && above);
}

}  // namespace quorvane::platform::assets
