#pragma once

#include <map>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/library_options.h"
#include "calyxon4/storage/storage_context.h"
#include "calyxon4/storage/system_library.h"
#include "quorvane/platform/assets/asset_library_manager.h"
#include "quorvane/platform/assets/asset_serializer.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

class GeneralLibrary;
class LegacyAssetValidator;

/// Copies the registered instances into a library of their own, whose package is the host's stream.
class AssetSerializer final : public IAssetSerializer {
 public:
  /// `context` and `manager` are the same object, which outlives the serializer. While a package is being
  /// written, its namespace is under `parent`.
  AssetSerializer(StorageContext& context, IAssetLibraryManager& manager, torvek::Namespace parent)
      : context_(context), parent_(parent), system_library_(manager) {}

  bool Release() override;
  bool RegisterAsset(IAssetInstance* asset, core::string::IString& name) override;
  bool Serialize(core::io::IDataStream* stream) override;
  bool SetOptions(const SerializeOptions* options) override;

 private:
  /// False if an asset cannot be copied.
  bool CopyAssetsInto(GeneralLibrary& library, LegacyAssetValidator& validator) const;

  StorageContext& context_;
  torvek::Namespace parent_;
  EmbedOption options_ = EmbedOption::kNone;
  std::map<rux::string, PropertyTableImp*> registered_;  ///< The host keeps them alive.
  SystemLibrary system_library_;
};

}  // namespace quorvane::platform::assets
