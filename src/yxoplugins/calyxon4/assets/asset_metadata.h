#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calyxon4/properties/property_table_imp.h"

// Metadata that takes more to read than PropertyTableImp::GetText. A property that is missing, or has another
// type, reads as empty.
namespace quorvane::platform::assets {

/// 1 if the first thumbnail is not empty, else 0. Further ones never count.
std::size_t CountThumbnails(const PropertyTableImp& asset);

bool IsHiddenAsset(const PropertyTableImp& asset);

/// An integer of the instance group.
std::int32_t GetInstanceInteger(const PropertyTableImp& asset, std::string_view name);

}  // namespace quorvane::platform::assets
