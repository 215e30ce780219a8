#pragma once

#include <cstdint>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// One asset connected to a property. It lives in a torvek::Array, which moves it as bytes.
struct AssetSymbolLink {
  rux::string name;  ///< The asset's full name when it was connected.
  AssetPtr asset;    ///< Never null among a property's links.
  std::uint32_t value = 0;
};

}  // namespace quorvane::platform::assets
