#include "calyxon4/properties/asset_namespaces.h"

#include <cstddef>
#include <span>
#include <utility>

#include "calyxon4/properties/asset_root.h"
#include "calyxon4/properties/held_assets.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/library_namespaces.h"

namespace quorvane::platform::assets {

namespace {

std::vector<PropertyTableImp*> AssetsBelow(torvek::Namespace space) {
  std::vector<PropertyTableImp*> assets;
  for (const torvek::Namespace child : space.children()) {
    for (const auto& found : {ListAssets(child), AssetsBelow(child)}) {
      assets.insert(assets.end(), found.begin(), found.end());
    }
  }
  return assets;
}

bool LiesIn(torvek::Namespace inner, torvek::Namespace outer) {
  while (inner && inner != outer) inner = inner.parent();
  return inner.valid();
}

void Detach(PropertyTableImp& asset) {
  asset.cell().Unlist();
  asset.set_space({});
}

void ClearOwnLinks(PropertyTableImp& asset) {
  for (const GroupId id : kStoredGroups) {
    for (const PropertyGroup::Entry& entry : asset.Group(id)) entry.property().ClearLinks();
  }
}

/// Unpins `assets`, and destroys those that only hold one another.
void ReleaseAssets(std::span<PropertyTableImp* const> assets, bool keep_attached) {
  const std::vector<bool> held = FindHeldAssets(assets);
  const std::vector<AssetPtr> alive_until_done(assets.begin(), assets.end());
  for (std::size_t i = 0; i < assets.size(); ++i) {
    assets[i]->set_pinned(false);
    if (!keep_attached) Detach(*assets[i]);
    if (!held[i]) ClearOwnLinks(*assets[i]);
  }
}

}  // namespace

PropertyTableImp* AssetOf(torvek::Object object) {
  const auto* cell = torvek::object_cast<CalyxonAsset>(object);
  return cell ? cell->asset() : nullptr;
}

PropertyTableImp* FindAsset(torvek::Namespace space, std::string_view name) {
  return AssetOf(space.findObject(name).value);
}

std::vector<PropertyTableImp*> ListAssets(torvek::Namespace space) {
  std::vector<PropertyTableImp*> assets;
  assets.reserve(space.objectCount());
  for (const torvek::NameValuePair& entry : space.objects()) {
    if (PropertyTableImp* asset = AssetOf(entry.value)) assets.push_back(asset);
  }
  return assets;
}

void RegisterAssetInNamespace(PropertyTableImp& asset, torvek::Namespace space, rux::string name) {
  if (PropertyTableImp* earlier = FindAsset(space, name); earlier && earlier != &asset) RemoveAsset(*earlier);
  asset.cell().List(space, name);
  asset.set_space(space);
  asset.set_name(std::move(name));
}

void RemoveAsset(PropertyTableImp& asset) {
  const AssetPtr perhaps_last(&asset);
  // Once unlisted, it has nobody to answer for its records, whose blocks a save may free.
  if (asset.ref_count() > 1) asset.ConfirmRecords();
  asset.set_pinned(false);
  Detach(asset);
}

torvek::Namespace FindTmpAssetNamespace(const PropertyTableImp& asset) {
  const torvek::Namespace library = asset.space() ? asset.space().parent() : torvek::Namespace();
  return library ? library.findChild(kTmpAssetNamespaceName) : torvek::Namespace();
}

void ReleaseNamespaceAssets(const CalyxonTypeRegistry& registry, torvek::Namespace space,
                            bool keep_attached) {
  if (!keep_attached) {
    for (PropertyTableImp* asset : registry.asset_root()->UnlistedAssets()) {
      if (LiesIn(asset->space(), space)) asset->set_space({});
    }
  }
  ReleaseAssets(AssetsBelow(space), keep_attached);
}

void ReleaseAllAssets(const CalyxonTypeRegistry& registry) {
  ReleaseNamespaceAssets(registry, registry.root().root());
  ReleaseAssets(registry.asset_root()->UnlistedAssets(), false);
}

void DetachHeldAssets(torvek::Namespace space) {
  const std::vector<PropertyTableImp*> assets = AssetsBelow(space);
  const std::vector<bool> held = FindHeldAssets(assets);
  for (std::size_t i = 0; i < assets.size(); ++i) {
    if (held[i]) RemoveAsset(*assets[i]);
  }
}

}  // namespace quorvane::platform::assets
