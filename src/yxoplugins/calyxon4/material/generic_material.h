#pragma once

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/material/material_context.h"

namespace quorvane::platform::assets {

struct ImplementationRules;

/// The instance `material` in terms that every renderer understands: itself if it is a generic material
/// without rules, else a new instance of the generic material, filled by its rules. A rule that fails leaves
/// its property at the default.
///
/// Null, without a report, if it is no material, if there is nothing to make a generic material from, or if
/// its rules cannot be had.
///
/// A new instance is damaged (DamageOf()) as `material` is: like a copy, it lacks what was not read, and no
/// save writes it. The assets that it connects in the place of those of `material` are copies of them,
/// damaged as they are.
AssetPtr BuildGenericMaterial(MaterialContext& context, AssetInstance& material);

/// The rules that the read-only property "ImplementationGeneric" of `material` names, which belong to the
/// cache. Unless they are there already, the folder of their file joins the search folders. Null if the
/// material names none, or the file cannot be found, read or parsed.
const ImplementationRules* GetImplementationRules(MaterialContext& context, const AssetInstance& material);

}  // namespace quorvane::platform::assets
