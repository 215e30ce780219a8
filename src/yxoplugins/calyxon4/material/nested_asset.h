#pragma once

#include <string_view>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/material/material_context.h"

namespace quorvane::platform::assets {

/// A new instance of the system library's definition `name`, such as "Noise". Only while that library is not
/// open, one of the schema `name` + "Schema". Null if there is no such definition or schema.
IntrusivePtr<AssetInstance> CreateNestedAsset(MaterialContext& context, std::string_view name);

}  // namespace quorvane::platform::assets
