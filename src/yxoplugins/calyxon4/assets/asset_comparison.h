#pragma once

#include "calyxon4/properties/property_table_imp.h"

namespace quorvane::platform::assets {

struct ComparisonOptions {
  bool compare_connected = false;  ///< The connected assets must be equal too, asset type by asset type.
  bool public_only = false;        ///< Of a property that is not public, only the flags count.
};

/// Whether two assets have the same schema and equal stored properties, apart from the values that only say
/// which asset or which version it is. Connections may be of any depth and form cycles.
bool AreAssetsEqual(const PropertyTableImp& a, const PropertyTableImp& b, ComparisonOptions options);

}  // namespace quorvane::platform::assets
