#pragma once

#include <string_view>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

class CalyxonTypeRegistry;

/// The asset that an object of a namespace is the cell of; null for any other object, and for none.
PropertyTableImp* AssetOf(torvek::Object object);

/// The asset that `space` lists under `name`, or null.
PropertyTableImp* FindAsset(torvek::Namespace space, std::string_view name);

/// The assets that `space` lists now, in name order. They are borrowed.
std::vector<PropertyTableImp*> ListAssets(torvek::Namespace space);

/// Names the asset and lists it in `space`, and there only. Another asset that has the name goes as by
/// RemoveAsset. Being listed does not keep an asset alive; being pinned does.
void RegisterAssetInNamespace(PropertyTableImp& asset, torvek::Namespace space, rux::string name);

/// Takes the asset out of its namespace and unpins it. It dies at once if nobody holds it, else with its last
/// reference; such an asset has its records confirmed before it leaves (PropertyTableImp::ConfirmRecords).
void RemoveAsset(PropertyTableImp& asset);

/// The namespace for temporary assets in the library of `asset`; null if it is in none.
torvek::Namespace FindTmpAssetNamespace(const PropertyTableImp& asset);

/// Unpins the assets in the descendants of `space`, and destroys those that nothing outside holds, directly
/// or through links and bases. The others stay listed with `keep_attached`; without it they leave their
/// namespaces, which can then be removed. It has to run before the type system removes or empties a namespace
/// with assets.
void ReleaseNamespaceAssets(const CalyxonTypeRegistry& registry, torvek::Namespace space,
                            bool keep_attached = false);

/// ReleaseNamespaceAssets for the whole tree, and for the assets that are in no namespace.
void ReleaseAllAssets(const CalyxonTypeRegistry& registry);

/// RemoveAsset for those assets in the descendants of `space` that something outside holds, directly or
/// through links and bases. The others stay as they are.
void DetachHeldAssets(torvek::Namespace space);

}  // namespace quorvane::platform::assets
