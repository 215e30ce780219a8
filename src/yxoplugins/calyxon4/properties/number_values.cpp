/*
 * Changes the unit of a general-units value, which for a distance property must be one that the
 * unit name table lists.
 */
#include "calyxon4/properties/number_values.h"

#include "calyxon4/services/unit_names.h"

namespace quorvane::platform::assets {

namespace {

bool IsUnitOfLength(std::uint32_t units) {
  return std::ranges::any_of(UnitNameTable(),
                             [&](const UnitNameEntry& entry) { return entry.unitType == units; });
}

}  // namespace

bool GeneralUnitsValue::SetUnits(std::uint32_t units) {
  if (Has(PropertyFlags::Distance) && !IsUnitOfLength(units)) return Refuse("Unsupported unit type");
  // Only the unit is replaced; the number beside it is not converted.
  data().as<torvek::UnitsValue>().unit = units;
  return true;
}

}  // namespace quorvane::platform::assets
