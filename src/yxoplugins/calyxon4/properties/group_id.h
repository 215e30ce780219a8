#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "quorvane/platform/assets/property_flags.h"

namespace quorvane::platform::assets {

/// The groups of a property table, in the order in which they are searched.
enum class GroupId : std::uint8_t {
  kInstance = 0,            ///< Stored in the asset's instance record, with the connections.
  kDefinitionIterator = 1,  ///< Stored in a record that can be read without the other.
  kReadOnly = 2,            ///< Never stored: one group that a schema shares with all its assets.
};

inline constexpr GroupId kAllGroups[] = {GroupId::kInstance, GroupId::kDefinitionIterator,
                                         GroupId::kReadOnly};

/// The groups that are an asset's own.
inline constexpr GroupId kStoredGroups[] = {GroupId::kInstance, GroupId::kDefinitionIterator};

constexpr std::size_t PropertyGroupCount() { return std::size(kAllGroups); }

constexpr GroupId PropertyGroupOfFlags(PropertyFlags flags) {
  if (HasAny(flags, PropertyFlags::ReadOnly)) return GroupId::kReadOnly;
  return HasAny(flags, PropertyFlags::DefinitionIteratorData) ? GroupId::kDefinitionIterator
                                                              : GroupId::kInstance;
}

}  // namespace quorvane::platform::assets
