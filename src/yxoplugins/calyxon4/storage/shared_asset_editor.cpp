/*
 * Applies one edit to the stored aspects that share a display key, and replaces physical materials
 * together with their aspects. The methods find identifiers in the index, change the assets
 * themselves or through the preset editor, and bring the index up to date. Deleting and renaming
 * therefore need the tables filled, or they answer false.
 */
#include "calyxon4/storage/shared_asset_editor.h"

#include <map>
#include <vector>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/text.h"
#include "calyxon4/storage/asset_trees.h"

namespace quorvane::platform::assets {

bool SharedAssetEditor::DeleteSharedAssets(std::string_view name, std::string_view local_type) {
  const rux::string key = DisplayKey(name, local_type);
  const auto entry = index_.aspects().find(key);
  if (entry == index_.aspects().end()) return false;
  for (const rux::string& aspect : entry->second) {
    presets_.DeleteAsset(aspect, /*disconnect_references=*/true);
  }
  index_.ForgetAspects(key);
  return true;
}

bool SharedAssetEditor::RenameSharedAsset(std::string_view old_name, const rux::string& new_name,
                                          std::string_view local_type) {
  const rux::string old_key = DisplayKey(old_name, local_type);
  const rux::string new_key = DisplayKey(new_name, local_type);
  const auto entry = index_.aspects().find(old_key);
  // A key in use would be overwritten by RenameAspects(). Renaming to the present name is refused
  // by the same test, since both keys are then equal.
  if (entry == index_.aspects().end() || index_.aspects().contains(new_key)) return false;

  for (PropertyTableImp* aspect : index_.FindAssets(entry->second)) {
    if (PropertyBase* ui_name = aspect->FindInGroup(GroupId::kDefinitionIterator, kUiNameProperty)) {
      ui_name->SetData(new_name);
    }
    aspect->set_needs_writing(true);
  }
  index_.RenameAspects(old_key, new_key);
  return true;
}

bool SharedAssetEditor::AddSharedAspects(PropertyTableImp& aspect) {
  if (SharedRoleOf(aspect) != SharedRole::kAspect || !presets_.CanStore(aspect)) return false;

  const rux::string key = index_.InterfaceKey(aspect);
  SharedAssetIndex::Names names;
  if (const auto entry = index_.aspects().find(key); entry != index_.aspects().end()) {
    // Names of assets that are gone drop out here. If two of three are left, both get a copy of
    // the aspect; if none is, a single new asset is made.
    for (const PropertyTableImp* stored : index_.FindAssets(entry->second)) names.insert(stored->name());
  }
  if (names.empty()) names.insert(NewUuidString());

  for (const rux::string& name : names) presets_.StoreCopy(aspect, name);
  index_.SetAspects(key, names);
  return true;
}

bool SharedAssetEditor::RebuildSharedPresets(PropertyTableImp& material) {
  if (SharedRoleOf(material) != SharedRole::kPhysicalMaterial || !presets_.CanStore(material)) return false;
  const std::optional<rux::string> identifier = RemoveMaterial(index_.InterfaceName(material));

  std::vector<PropertyTableImp*> shared = CollectConnectedAssets(material);
  // An aspect counts as shared if its key is still in the index after the old material's removal.
  // This has to be asked before the new one is entered, as that adds the keys of its aspects.
  std::erase_if(shared, [&](PropertyTableImp* aspect) {
    return !index_.aspects().contains(index_.InterfaceKey(*aspect));
  });

  if (!presets_.CreatePreset(material, identifier ? *identifier : NewUuidString(), {}, false)) return false;
  for (PropertyTableImp* aspect : shared) AddSharedAspects(*aspect);
  return true;
}

std::optional<rux::string> SharedAssetEditor::RemoveMaterial(const rux::string& display_name) {
  const auto entry = index_.materials().find(display_name);
  if (entry == index_.materials().end()) return std::nullopt;
  const rux::string identifier = *entry->second.begin();
  const AssetPtr stored(loader_.GetAsset(identifier));

  if (stored) {
    // Of aspects with one key, the last collected wins. They are noted by name and looked up again
    // before removal, so one that is already gone by then is skipped.
    std::map<rux::string, rux::string> aspect_by_key;
    for (const PropertyTableImp* aspect : CollectConnectedAssets(*stored)) {
      aspect_by_key[index_.InterfaceKey(*aspect)] = aspect->name();
    }
    for (const auto& [key, name] : aspect_by_key) {
      if (PropertyTableImp* aspect = loader_.GetAsset(name)) presets_.RemoveOwnPreset(*aspect);
    }
    presets_.DeleteAsset(identifier, /*disconnect_references=*/true);
  }
  // By the name that it was found under, which need not be its own interface name.
  index_.ForgetMaterial(identifier, display_name);
  // Without a stored asset the index entry was stale, and RebuildSharedPresets() makes up a new
  // identifier.
  return stored ? std::optional(identifier) : std::nullopt;
}

}  // namespace quorvane::platform::assets
