/*
 * Changes which assets a library holds in memory, by copying trees into its asset namespace and by
 * taking assets out. New presets are checked for their name and files before anything is changed.
 * Preset copies then pass through Adopt(), which marks them for writing and stamps them as the
 * library's own. Removals go through TakeOut(), which says whether connections still have to be
 * redirected. The shared-asset index is kept in step by the public operations, not by StoreCopy()
 * or DeleteAsset().
 */
#include "calyxon4/storage/preset_editor.h"

#include <variant>
#include <vector>

#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/asset_trees.h"
#include "calyxon4/storage/resource_names.h"

namespace quorvane::platform::assets {
namespace {

/// Reports a name under which the package could not hold a preset's files, as every later commit would then
/// fail.
bool RefuseName(std::string_view name) {
  return Refuse("Cannot store a preset under the identifier \"", name, "\".");
}

// The right side runs only for an unusable name. It reports the name, and the check relies on its
// answer being false.
bool IsStorableName(std::string_view name) { return CanHoldResourcesOf(name) || RefuseName(name); }

void Assign(PropertyTableImp& asset, std::span<const PropertyAssignment> values) {
  const CalyxonTypeRegistry& types = asset.context().TypeRegistry();
  for (const PropertyAssignment& assignment : values) {
    // The visitor gets the alternative that is held, so a bool is turned into a value as a bool
    // and not as an integer.
    const auto typed = [&](const auto& value) { return types.ValueOf(value); };
    SetTablePropertyValue(asset, assignment.name, std::visit(typed, assignment.value));
  }
}

}  // namespace

bool PresetEditor::CanStore(PropertyTableImp& source) const {
  return CanBecomePreset(source, global_schemas_);
}

bool PresetEditor::CreatePreset(PropertyTableImp& source, const rux::string& identifier,
                                std::span<const PropertyAssignment> values, bool apply_to_connected) {
  if (!IsStorableName(identifier) || !CanStore(source)) return false;
  // Comes after CanStore(), which must hold for this question.
  if (!CanHoldFilesOfTree(source, identifier)) return RefuseName(identifier);
  // An asset with this identifier is replaced, so only a new identifier is checked against the
  // names in the index. The old asset itself stays for now, as StoreCopy() takes it out; only the
  // aspects that the index returns are deleted here.
  if (PropertyTableImp* stored = FindAsset(namespaces_.asset, identifier)) {
    for (const rux::string& aspect : index_.ForgetReplacedPreset(*stored, source)) {
      DeleteAsset(aspect, /*disconnect_references=*/true);
    }
  } else if (index_.IsNameTaken(source)) {
    return false;
  }

  PropertyTableImp& preset = StoreCopy(source, identifier);
  // The values go to the copy, so `source` keeps its own.
  Assign(preset, values);
  if (apply_to_connected) {
    for (PropertyTableImp* connected : CollectConnectedAssets(preset)) Assign(*connected, values);
  }
  index_.EnterPreset(preset, source);
  return true;
}

PropertyTableImp& PresetEditor::StoreCopy(PropertyTableImp& source, const rux::string& name) {
  // Must be collected before TakeOut(), after which the name no longer leads to the old asset.
  const std::vector<PropertyTableImp*> old_tree = StoredTree(name);
  const bool may_be_connected = TakeOut(name);
  const AssetPtr copy = CopyAssetTreeRebased(source, namespaces_.asset, name,
                                             {.old_tree = old_tree, .read_links = ReadAllLinks()});
  Adopt(*copy);
  // Possible only now that the copy exists. Connections to the old asset are led to the new one,
  // rather than cut as in DeleteAsset().
  if (may_be_connected) RedirectConnections(namespaces_.asset, name, copy.get());
  return *copy;
}

bool PresetEditor::CopyDefinitionIn(PropertyTableImp& definition, const rux::string& new_name) {
  const rux::string name = new_name.empty() ? definition.name() : new_name;
  // Unlike CreatePreset(), this never replaces: an asset that already has the name makes it answer
  // false.
  if (!IsStorableName(name) || FindAsset(namespaces_.asset, name) || index_.IsNameTaken(definition) ||
      !CanStore(definition)) {
    return false;
  }
  if (!CanHoldFilesOfTree(definition, name)) return RefuseName(name);

  const AssetPtr copy = CopyAssetTree(definition, namespaces_.asset, name);
  Adopt(*copy);
  index_.EnterPreset(*copy, definition);
  return true;
}

void PresetEditor::Adopt(PropertyTableImp& copy) {
  copy.set_needs_writing(true);
  BindToGlobalSchemas(copy, global_schemas_);
  // RemovePreset() compares this stamp with the root path to tell whether a preset belongs to the
  // library.
  SetAssetLibIdTree(copy, root_path_);
  if (!index_.enabled()) return;
  // Covers the whole tree, since the assets that the copy links are new to the library as well.
  for (PropertyTableImp* member : CollectAssetTree(copy)) index_.ForgetPredecessor(*member);
}

bool PresetEditor::AddInstanceCopy(PropertyTableImp& instance, const rux::string& name,
                                   const AssetNames& source_names) {
  const AssetPtr copy = CloneInstance(instance, namespaces_.asset, name.empty() ? instance.name() : name);
  if (!copy) return false;
  copy->set_pinned(true);
  copy->set_needs_writing(true);
  VisitClonePairs(instance, *copy, [&](const PropertyTableImp& original, const PropertyTableImp& clone) {
    // The names are keyed by the address of the original, but stored under the name of the clone.
    // If an original listed as "Oak" has the clone "Oak_1", reports on "Oak_1" say "Oak".
    // Originals that are not listed are skipped.
    const auto found = source_names.find(&original);
    if (found != source_names.end()) source_names_.insert_or_assign(clone.name(), found->second);
  });
  return true;
}

const rux::string& PresetEditor::NameInReports(const PropertyTableImp& asset) const {
  // The map knows names only, so an asset of another namespace with the same name must not get
  // this far.
  if (asset.space() != namespaces_.asset) return asset.name();
  const auto found = source_names_.find(asset.name());
  return found == source_names_.end() ? asset.name() : found->second;
}

bool PresetEditor::RemovePreset(PropertyTableImp& definition) {
  const rux::string& library_id = definition.GetText(GroupId::kInstance, kAssetLibIdProperty);
  // Two open libraries can have one identifier, so the stamp alone does not tell.
  const bool is_elsewhere = definition.space() && definition.space() != namespaces_.asset;
  // Either the root path or the name of the library namespace is accepted as the stamp.
  if (is_elsewhere || (library_id != root_path_ && library_id != namespaces_.library.name())) {
    return Refuse("The Preset doesn't belong to this library.");
  }
  // The name must lead to this very object; another asset that merely has the same name is not
  // removed in its place.
  if (FindAsset(namespaces_.asset, definition.name()) != &definition) return false;
  RemoveOwnPreset(definition);
  return true;
}

void PresetEditor::RemoveOwnPreset(PropertyTableImp& preset) {
  // A copy, because the preset may be gone before DeleteAsset() has finished with the name.
  const rux::string name = preset.name();
  index_.ForgetPreset(preset);
  DeleteAsset(name, /*disconnect_references=*/true);
}

void PresetEditor::DeleteAsset(const rux::string& name, bool disconnect_references) {
  // TakeOut() runs in either case; the flag only decides whether connections are then cut, which a
  // null target does.
  if (TakeOut(name) && disconnect_references) RedirectConnections(namespaces_.asset, name, nullptr);
}

std::vector<PropertyTableImp*> PresetEditor::StoredTree(const rux::string& name) const {
  PropertyTableImp* stored = loader_.GetAsset(name);
  return stored ? CollectAssetTree(*stored) : std::vector<PropertyTableImp*>();
}

bool PresetEditor::CanHoldFilesOfTree(const PropertyTableImp& source, std::string_view name) const {
  return ForEachCopyName(source, namespaces_.asset, name,
                         [&](const PropertyTableImp& asset, std::string_view copy_name, std::size_t room) {
                           return embedder_.CanHoldFilesOf(asset, copy_name, room);
                         });
}

LinkReader PresetEditor::ReadAllLinks() const {
  // Captures the loader and not the editor. Nothing is read until the copy calls the function.
  return [&loader = loader_] { loader.LoadAllAssets(); };
}

bool PresetEditor::TakeOut(const rux::string& name) {
  PropertyTableImp* asset = FindAsset(namespaces_.asset, name);
  if (!asset) return false;
  // Any unread record may name it.
  loader_.LoadAllAssets();
  // Asked after all records are read, which can add references, and before RemoveAsset(), after
  // which the asset may no longer exist.
  const bool may_be_connected = asset->may_be_connected() && asset->ref_count() > 0;
  source_names_.erase(name);
  RemoveAsset(*asset);
  return may_be_connected;
}

}  // namespace quorvane::platform::assets
