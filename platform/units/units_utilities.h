#pragma once

#include <cstddef>

#include "quorvane/platform/core/design_property_units.h"

namespace quorvane::platform::core::units {

enum class ErrorCode { kOk = 0, kUnknownUnit, kBufferTooSmall };

/// The global name of a unit is the same in every locale. Schemas and scenes store it, so it never changes.
namespace UnitsUtilities {

/// Finds the unit with the zero-terminated global name `name`. Leaves `unit` alone if there is none.
ErrorCode GetUnitType(const char16_t* name, qel::IDesignPropertyUnits::teType& unit);

/// The length of the unit's global name, terminator included. Leaves `length` alone for an unknown unit.
ErrorCode GetGlobalNameLength(qel::IDesignPropertyUnits::teType unit, std::size_t& length);

/// Writes the global name and its terminator into `buffer`, which holds `length` units, or nothing at all.
ErrorCode GetGlobalName(qel::IDesignPropertyUnits::teType unit, char16_t* buffer, std::size_t length);

}  // namespace UnitsUtilities
}  // namespace quorvane::platform::core::units
