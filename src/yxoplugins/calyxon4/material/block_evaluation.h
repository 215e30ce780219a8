#pragma once

#include <string_view>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/material/block_scope.h"
#include "calyxon4/material/material_context.h"

namespace quorvane::platform::assets {

/// Fills `target` by the entries of the block `name`, in the order of their destinations. An entry that fails
/// leaves its destination as it was. Values are written past setters, bounds and observers. False only if the
/// block cannot be entered.
bool EvaluateBlock(MaterialContext& context, const BlockScope& outer, std::string_view name,
                   AssetInstance& target);

}  // namespace quorvane::platform::assets
