#pragma once

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_table_imp.h"

// An asset is written by its library's copy of a schema, which may contradict the one it was made from.
namespace quorvane::platform::assets {

/// A property of `asset` whose value or connections would not be read back from records written by `schema`;
/// null if there is none. What no record ever holds does not count: map channels, connections in the
/// definition-iterator group, and the enabled state of a property without connections.
const PropertyBase* FindUnfitProperty(const PropertyTableImp& asset, const PropertyTableImp& schema);

}  // namespace quorvane::platform::assets
