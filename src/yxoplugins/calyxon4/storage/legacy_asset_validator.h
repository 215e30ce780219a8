#pragma once

#include <map>
#include <vector>

#include "calyxon4/assets/asset_context.h"
#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/system_library.h"

namespace quorvane::platform::assets {

/// Makes instances fit to be copied into the legacy layout, whose readers know a fixed set of schemas and
/// definitions. What it changes in them lasts as long as the validator does.
class LegacyAssetValidator {
 public:
  LegacyAssetValidator(AssetContext& context, SystemLibrary& system_library)
      : context_(context), system_library_(system_library) {}
  LegacyAssetValidator(const LegacyAssetValidator&) = delete;
  LegacyAssetValidator& operator=(const LegacyAssetValidator&) = delete;

  /// Gives every rebased asset its own definition back.
  ~LegacyAssetValidator();

  /// What to store for `asset`, borrowed: the asset itself or, for a material of an unknown schema, its
  /// generic material, which is damaged where the material is, and holds copies of the connected assets
  /// that its rules take, damaged where those are. Null, with a warning, if the layout cannot hold it.
  ///
  /// An asset whose definition those readers do not know is based on the system library's definition for its
  /// schema, if there is one, and the assets connected to it are validated in turn.
  PropertyTableImp* ValidateAsset(PropertyTableImp& asset);

 private:
  struct Rebased {
    AssetPtr asset;
    AssetPtr own_definition;
  };

  /// ValidateAsset() for one asset, which leaves those connected to it in `pending_`.
  PropertyTableImp* Validate(PropertyTableImp& asset);
  PropertyTableImp* FindReplacement(PropertyTableImp& asset);
  void Rebase(PropertyTableImp& asset);

  AssetContext& context_;
  SystemLibrary& system_library_;
  std::map<const PropertyTableImp*, Rebased> rebased_;
  std::vector<AssetPtr> generic_materials_;
  std::vector<AssetPtr> pending_;
};

}  // namespace quorvane::platform::assets
