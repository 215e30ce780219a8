#include "calyxon4/assets/asset_definition.h"

#include <string_view>

#include "calyxon4/assets/asset_metadata.h"
#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {

void AssetDefinition::GetName(IString& identifier) const { AssignRuxToIString(name(), identifier); }

void AssetDefinition::GetAssetType(IString& asset_type) const {
  const std::string_view stored = GetAssetTypeName(*this);
  AssignRuxToIString(stored == "RPCGeometry" ? "proceduralgeometry" : stored, asset_type);
}

std::uint32_t AssetDefinition::GetVersion() const {
  return static_cast<std::uint32_t>(GetInstanceInteger(*this, kVersionProperty));
}

std::uint32_t AssetDefinition::GetRevision() const {
  return static_cast<std::uint32_t>(GetInstanceInteger(*this, kRevisionProperty));
}

bool AssetDefinition::IsHidden() const { return IsHiddenAsset(*this); }

bool AssetDefinition::GetAssetLibID(IString& library_id) const {
  const rux::string& stored = GetText(GroupId::kInstance, kAssetLibIdProperty);
  if (stored.empty()) return false;
  AssignRuxToIString(stored, library_id);
  return true;
}

IAssetInstance* AssetDefinition::CreateInstance() {
  return HandToHost<IAssetInstance>(InstantiateDefinition(*this, FindTmpAssetNamespace(*this)));
}

}  // namespace quorvane::platform::assets
