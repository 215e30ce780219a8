#pragma once

#include <cstdint>

#include "quorvane/platform/assets/property_flags.h"
#include "quorvane/platform/assets/property_value_type.h"

namespace quorvane::platform::assets {

/// What can be wrong with the flags of a property. Their sum is shown to the user as an error code.
enum FlagConflict : std::uint32_t {
  kUnknownFlagConflict = 1,
  kGroupConflict = 2,           ///< Both read-only and definition-iterator data.
  kMultipleValuesConflict = 4,  ///< The type has no list.
  kDistanceConflict = 8,        ///< The type is no scalar.
  kUriConflict = 16,            ///< The type is no URI.
  kConnectionConflict = 32,     ///< Both connection flags, or none on a texture or reference.
};

/// The sum of the conflicts; 0 if the flags suit the type.
std::uint32_t CheckPropertyFlagConflicts(PropertyValueType type, PropertyFlags flags);

/// The sum of the conflicts that do not depend on the type.
std::uint32_t CheckFlagConflicts(PropertyFlags flags);

}  // namespace quorvane::platform::assets
