#pragma once

#include <vector>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

// Operations on an asset together with the assets that its instance group connects.
namespace quorvane::platform::assets {

/// The directly connected assets, by the order of the properties and then of their links. They are borrowed.
std::vector<PropertyTableImp*> CollectConnectedAssets(const PropertyTableImp& asset);

/// `asset` and everything that connections lead to from there, each once.
std::vector<PropertyTableImp*> CollectAssetTree(PropertyTableImp& asset);

/// What a scene must hold before it can hold `asset`: the directly connected assets, as listed above, and
/// then, for an instance, its definition, if it has one.
std::vector<PropertyTableImp*> CollectDependencies(PropertyTableImp& asset);

/// The assets of `space`, in its order, and then everything that dependencies lead to from there, each once.
std::vector<PropertyTableImp*> CollectWithDependencies(torvek::Namespace space);

/// Whether the tree can be copied, and every asset in it has a schema that `global_schemas` knows.
bool CanBecomePreset(PropertyTableImp& asset, const SchemaManager& global_schemas);

/// Sets "AssetLibID" of the asset alone, or of its whole tree.
void SetAssetLibId(PropertyTableImp& asset, const rux::string& library_id);
void SetAssetLibIdTree(PropertyTableImp& asset, const rux::string& library_id);

/// Makes the global schema the schema and the base of each asset in a tree for which CanBecomePreset() holds.
/// Properties take its descriptors, as far as it has them for the same class.
void BindToGlobalSchemas(PropertyTableImp& asset, const SchemaManager& global_schemas);

/// In the assets of `space`, makes every connection to an asset called `name` lead to `replacement` in its
/// place, which must have that name too; if it is null, removes them, and the assets that lose one need
/// writing.
void RedirectConnections(torvek::Namespace space, const rux::string& name, PropertyTableImp* replacement);

/// Whether an asset of `space` is held by anything but the connections of the assets there.
bool IsHeldFromOutside(torvek::Namespace space);

}  // namespace quorvane::platform::assets
