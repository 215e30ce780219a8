#pragma once

#include <span>
#include <string_view>

#include "quorvane/platform/core/design_property_units.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

using UnitType = qel::IDesignPropertyUnits::teType;

struct UnitNameEntry {
  std::string_view name;
  UnitType unitType;
};

/// The English names and abbreviations of the nine units of length.
std::span<const UnitNameEntry> UnitNameTable();

/// Whether `name` is in UnitNameTable().
bool IsDistanceUnitName(std::string_view name);

/// The code of the unit, from the table or else from the units library; 0 if neither knows the name. Names
/// are case-sensitive.
UnitType LookupUnitType(std::string_view name);

/// The name under which files store the unit, which LookupUnitType reads back; "NotSpecified" if it has none.
rux::string UnitName(UnitType unit);

}  // namespace quorvane::platform::assets
