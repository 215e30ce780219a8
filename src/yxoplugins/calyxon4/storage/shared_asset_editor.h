#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/asset_loader.h"
#include "calyxon4/storage/preset_editor.h"
#include "calyxon4/storage/shared_asset_index.h"

namespace quorvane::platform::assets {

/// Edits all aspects that have one display key as if they were one asset; GeneralLibrary says what each
/// operation does.
class SharedAssetEditor {
 public:
  SharedAssetEditor(SharedAssetIndex& index, PresetEditor& presets, AssetLoader& loader)
      : index_(index), presets_(presets), loader_(loader) {}

  bool DeleteSharedAssets(std::string_view name, std::string_view local_type);
  bool RenameSharedAsset(std::string_view old_name, const rux::string& new_name, std::string_view local_type);
  bool AddSharedAspects(PropertyTableImp& aspect);
  bool RebuildSharedPresets(PropertyTableImp& material);

 private:
  /// Removes the physical material with that display name and its aspects, and answers its identifier.
  std::optional<rux::string> RemoveMaterial(const rux::string& display_name);

  SharedAssetIndex& index_;
  PresetEditor& presets_;
  AssetLoader& loader_;
};

}  // namespace quorvane::platform::assets
