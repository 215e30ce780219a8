/*
 * Keeps tables that lead from the names a user sees in one locale to the identifiers of physical
 * materials and aspects. EnableSharedAsset() fills them from the whole library; after that the
 * Enter and Forget methods follow single changes. What belongs to a material is worked out from
 * the prefix of an aspect's name or from the material's links. Since display names can change,
 * entered_as_ notes the one that an asset was entered under, which is how its old entry is found
 * again.
 */
#include "calyxon4/storage/shared_asset_index.h"

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/services/text.h"
#include "calyxon4/storage/asset_trees.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

using Table = SharedAssetIndex::Table;

constexpr std::string_view kAspectsProperty = "physmat_aspects";

/// What copying a tree puts between the name of a physical material and the ':' in that of its aspect.
constexpr std::string_view kAspectNameMark = "_physmat_aspects";

/// Takes `name` out of the entry `key`, and the entry out of the table if that leaves it empty. Answers
/// whether it was there.
bool TakeOut(Table& table, const rux::string& key, const rux::string& name) {
  const auto entry = table.find(key);
  if (entry == table.end()) return false;
  const bool was_there = entry->second.erase(name) > 0;
  // Callers take the presence of a key as a sign that it is in use, as RenameSharedAsset() does,
  // so no empty set may stay behind here.
  if (entry->second.empty()) table.erase(entry);
  return was_there;
}

rux::string LocalizedUiName(const PropertyTableImp& asset, std::string_view locale,
                            std::string_view library_key) {
  const rux::string& text = asset.GetText(GroupId::kDefinitionIterator, kUiNameProperty);
  return asset.context().Localization().GetLocalizedMessage(text, locale, text, library_key);
}

}  // namespace

SharedRole SharedRoleOf(const PropertyTableImp& asset) {
  const rux::string& type = GetAssetTypeName(asset);
  if (type == kPhysicalMaterialAssetType) return SharedRole::kPhysicalMaterial;
  // Whatever is neither a physical material nor a texture counts as an aspect.
  return type == kTextureAssetType ? SharedRole::kTexture : SharedRole::kAspect;
}

std::string_view AspectOwnerName(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {};
  // Only the part before the ':' is searched, and text may follow the mark:
  // Oak_physmat_aspects_1:Color gives Oak as well. A mark at the very start gives an empty name,
  // which FindOwner() takes as no owner.
  const std::size_t mark = name.substr(0, colon).find(kAspectNameMark);
  return mark == std::string_view::npos ? std::string_view() : name.substr(0, mark);
}

rux::string WithAspectPrefix(std::string_view name, std::string_view new_name) {
  // Without a ':' the sum is 0.
  return rux::string(name.substr(0, name.find(':') + 1)) + new_name;
}

rux::string DisplayKey(std::string_view display_name, std::string_view local_type) {
  return rux::string(display_name) + ":" + local_type;
}

bool SharedAssetIndex::EnableSharedAsset(bool enable, const rux::string& locale) {
  if (enable && enabled_ && locale == locale_) return true;

  // Runs on the ways out below except success, so tables left half filled by a failed or throwing
  // build are emptied again.
  rux::scope_exit switch_off([this] {
    ClearSharedAssetTables();
    locale_ = rux::string();
    enabled_ = false;
  });
  if (!enable) return true;

  ClearSharedAssetTables();
  // Set before building, since the display names and local types that become keys are read in
  // locale_.
  locale_ = locale;
  enabled_ = BuildSharedAssetTables();
  if (enabled_) switch_off.dismiss();
  return enabled_;
}

bool SharedAssetIndex::BuildSharedAssetTables() {
  for (PropertyTableImp* asset : ListAssets(assets_)) {
    loader_.GetAssetSchema(*asset);
    const SharedRole role = SharedRoleOf(*asset);
    if (role == SharedRole::kAspect) EnterStoredAspect(*asset);
    if (role != SharedRole::kPhysicalMaterial) continue;
    const rux::string& display_name = entered_as_[asset->name()] = TableName(*asset);
    if (!materials_.try_emplace(display_name, Names{asset->name()}).second) return false;
  }
  return true;
}

void SharedAssetIndex::EnterAspect(const rux::string& name, const rux::string& key) {
  aspects_[key].insert(name);
  entered_as_[name] = key;
}

void SharedAssetIndex::EnterStoredAspect(PropertyTableImp& aspect) {
  const rux::string key = TableKey(aspect);
  EnterAspect(aspect.name(), key);
  if (PropertyTableImp* owner = FindOwner(aspect.name())) {
    owners_[key].insert(owner->name());
    // The owner need not have been listed yet, so its aspects can be entered here before
    // materials_ knows it.
    material_aspects_[TableName(*owner)].insert(aspect.name());
  }
}

void SharedAssetIndex::ClearSharedAssetTables() {
  for (Table* table : {&aspects_, &owners_, &material_aspects_, &materials_}) table->clear();
  entered_as_.clear();
}

bool SharedAssetIndex::IsNameTaken(const PropertyTableImp& asset) const {
  return enabled_ && SharedRoleOf(asset) == SharedRole::kPhysicalMaterial &&
         materials_.contains(InterfaceName(asset));
}

void SharedAssetIndex::EnterPreset(PropertyTableImp& preset, const PropertyTableImp& source) {
  if (!enabled_) return;
  const SharedRole role = SharedRoleOf(source);
  if (role == SharedRole::kPhysicalMaterial) EnterMaterial(preset, InterfaceName(source));
  if (role == SharedRole::kAspect) {
    EnterAspect(preset.name(), DisplayKey(InterfaceName(source), LocalType(preset)));
  }
}

void SharedAssetIndex::EnterMaterial(const PropertyTableImp& material, const rux::string& display_name) {
  Names aspect_names;
  if (const PropertyBase* connections = material.FindInGroup(GroupId::kInstance, kAspectsProperty)) {
    for (const AssetSymbolLink& link : connections->links()) {
      const rux::string key = TableKey(*link.asset);
      EnterAspect(link.asset->name(), key);
      owners_[key].insert(material.name());
      aspect_names.insert(link.asset->name());
    }
  }
  // Both tables get a fresh set instead of an addition, so the display name stands for this
  // material alone and aspects of an earlier one drop out.
  materials_[display_name] = {material.name()};
  entered_as_[material.name()] = display_name;
  material_aspects_[display_name] = std::move(aspect_names);
}

std::vector<rux::string> SharedAssetIndex::ForgetReplacedPreset(PropertyTableImp& stored,
                                                                const PropertyTableImp& source) {
  const SharedRole role = SharedRoleOf(source);
  if (!enabled_ || role == SharedRole::kTexture) return {};
  const rux::string old_name = TableName(stored);

  if (role == SharedRole::kAspect) {
    const rux::string key = DisplayKey(old_name, LocalType(source));
    // A free-standing aspect keeps its entry; one with an owner is taken out, along with its
    // ownership.
    if (FindOwner(stored.name())) TakeOut(aspects_, key, stored.name());
    ForgetOwnership(stored.name(), key);
    return {};
  }

  Names new_keys;
  for (const PropertyTableImp* aspect : CollectConnectedAssets(source)) {
    new_keys.insert(InterfaceKey(*aspect));
  }
  std::vector<rux::string> superseded;
  // Suppose the stored material has aspects with the keys Red:Color and Steel:Strength and the
  // source brings Red:Color. Then the stored Red leaves the table and is answered for deletion,
  // while Steel stays in aspects_ and only loses its owner below.
  for (PropertyTableImp* aspect : AspectsOfMaterial(old_name)) {
    const rux::string key = TableKey(*aspect);
    if (new_keys.contains(key) && TakeOut(aspects_, key, aspect->name())) {
      superseded.push_back(aspect->name());
    }
  }
  ForgetMaterial(stored.name(), old_name);
  return superseded;
}

void SharedAssetIndex::ForgetPredecessor(PropertyTableImp& copy) {
  const auto entry = entered_as_.find(copy.name());
  if (entry == entered_as_.end()) return;
  const rux::string& key = entry->second;
  const SharedRole role = SharedRoleOf(copy);
  if (role == SharedRole::kAspect && (key == TableKey(copy) || key == InterfaceKey(copy))) return;
  if (role == SharedRole::kPhysicalMaterial && (key == TableName(copy) || key == InterfaceName(copy))) return;

  // The predecessor may have had another role than the copy, so both tables are tried. TakeOut()
  // succeeds only if the name is really in the entry, so a different material that has since got
  // this display name keeps it.
  if (TakeOut(aspects_, key, copy.name())) ForgetOwnership(copy.name(), key);
  if (TakeOut(materials_, key, copy.name())) ForgetMaterial(copy.name(), key);
  entered_as_.erase(entry);
}

void SharedAssetIndex::ForgetPreset(const PropertyTableImp& preset) {
  if (!enabled_) return;
  // Its display names need not be the same, nor what they were when it was entered.
  const auto entry = entered_as_.find(preset.name());
  if (entry == entered_as_.end()) return;
  const rux::string& key = entry->second;
  const SharedRole role = SharedRoleOf(preset);
  if (role == SharedRole::kPhysicalMaterial) ForgetMaterial(preset.name(), key);
  if (role == SharedRole::kAspect) {
    ForgetOwnership(preset.name(), key);
    TakeOut(aspects_, key, preset.name());
  }
  entered_as_.erase(entry);
}

// The owners are cleared first, as the list of aspects comes from the entry erased after that.
// display_name must not refer to a key inside that entry, since it is used once more for
// materials_.
void SharedAssetIndex::ForgetMaterial(const rux::string& identifier, const rux::string& display_name) {
  for (PropertyTableImp* aspect : AspectsOfMaterial(display_name)) {
    TakeOut(owners_, TableKey(*aspect), identifier);
  }
  material_aspects_.erase(display_name);
  materials_.erase(display_name);
}

// Looks the owner up in the library, so it has to run while the owner is still there.
void SharedAssetIndex::ForgetOwnership(const rux::string& aspect_name, const rux::string& key) {
  PropertyTableImp* owner = FindOwner(aspect_name);
  if (!owner) return;
  TakeOut(material_aspects_, TableName(*owner), aspect_name);
  TakeOut(owners_, key, owner->name());
}

void SharedAssetIndex::ForgetAspects(const rux::string& key) {
  // Taken out as a whole first, so the set can be walked while the other tables change.
  if (const auto entry = aspects_.extract(key)) {
    for (const rux::string& name : entry.mapped()) ForgetOwnership(name, key);
  }
  owners_.erase(key);
}

// `names` must not be the set stored under `key`, which is erased before it is read;
// RenameAspects() passes an extracted one.
void SharedAssetIndex::SetAspects(const rux::string& key, const Names& names) {
  aspects_.erase(key);
  for (const rux::string& name : names) EnterAspect(name, key);
}

// SetAspects() renews entered_as_ too. The tables of materials hold identifiers, not aspect keys,
// and need no change.
void SharedAssetIndex::RenameAspects(const rux::string& old_key, const rux::string& new_key) {
  if (const auto entry = aspects_.extract(old_key)) SetAspects(new_key, entry.mapped());
  if (auto entry = owners_.extract(old_key)) owners_[new_key] = std::move(entry.mapped());
}

rux::string SharedAssetIndex::InterfaceName(const PropertyTableImp& asset) const {
  return LocalizedUiName(asset, locale_, asset.GetText(GroupId::kInstance, kAssetLibIdProperty));
}

rux::string SharedAssetIndex::InterfaceKey(const PropertyTableImp& asset) const {
  return DisplayKey(InterfaceName(asset), LocalType(asset));
}

// The UI name is in the definition iterator group, which has to be loaded before it is read;
// InterfaceName() loads nothing and takes what is there.
rux::string SharedAssetIndex::TableName(PropertyTableImp& asset) {
  loader_.TryLoadAssetPart(asset, GroupId::kDefinitionIterator);
  return TrimTrailingSpaces(LocalizedUiName(asset, locale_, {}));
}

rux::string SharedAssetIndex::TableKey(PropertyTableImp& aspect) {
  // First, since it loads the schema.
  const rux::string name = TableName(aspect);
  return DisplayKey(name, LocalType(aspect));
}

// The local type depends on the locale, so keys made in different locales need not match, and
// another locale means building the tables anew.
rux::string SharedAssetIndex::LocalType(const PropertyTableImp& asset) const {
  // Only the library has a schema that the manager refused.
  const ZELKSchemaDefinition* schema = AsSchema(asset.schema() ? asset.schema() : asset.GetBase().get());
  UTF8String local_type;
  if (schema) schema->GetLocalType(local_type, RuxToUtf8String(locale_));
  return Utf8StringToRux(local_type);
}

PropertyTableImp* SharedAssetIndex::FindOwner(std::string_view aspect_name) const {
  const std::string_view owner = AspectOwnerName(aspect_name);
  return owner.empty() ? nullptr : FindAsset(assets_, owner);
}

std::vector<PropertyTableImp*> SharedAssetIndex::AspectsOfMaterial(const rux::string& display_name) const {
  const auto entry = material_aspects_.find(display_name);
  // A vector apart from the tables, so callers may change entries as they go through it.
  return entry == material_aspects_.end() ? std::vector<PropertyTableImp*>() : FindAssets(entry->second);
}

std::vector<PropertyTableImp*> SharedAssetIndex::FindAssets(const Names& names) const {
  std::vector<PropertyTableImp*> found;
  for (const rux::string& name : names) {
    if (PropertyTableImp* asset = FindAsset(assets_, name)) found.push_back(asset);
  }
  return found;
}

}  // namespace quorvane::platform::assets
