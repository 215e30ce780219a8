#pragma once

#include <span>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"

namespace quorvane::platform::assets {

/// For each of `assets`: whether something other than these holds it, directly or through their links and
/// bases. The rest are kept alive only by their pins and by one another. Linear in assets and links.
std::vector<bool> FindHeldAssets(std::span<PropertyTableImp* const> assets);

}  // namespace quorvane::platform::assets
