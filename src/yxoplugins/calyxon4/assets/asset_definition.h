#pragma once

#include <cstdint>

#include "calyxon4/assets/asset_adaptor.h"

namespace quorvane::platform::assets {

/// The asset of AssetKind::kDefinition: a preset, or the defaults of a schema.
class AssetDefinition final : public AssetAdaptor<IAssetDefinition> {
 public:
  AssetDefinition() : AssetAdaptor(AssetKind::kDefinition) {}

  void GetName(IString& identifier) const override;
  void GetAssetType(IString& asset_type) const override;
  std::uint32_t GetVersion() const override;
  std::uint32_t GetRevision() const override;
  bool IsHidden() const override;
  bool GetAssetLibID(IString& library_id) const override;
  IAssetInstance* CreateInstance() override;
};

/// Null for null, and for an asset of another kind.
inline AssetDefinition* AsDefinition(PropertyTableImp* asset) {
  return asset && asset->kind() == AssetKind::kDefinition ? static_cast<AssetDefinition*>(asset) : nullptr;
}

}  // namespace quorvane::platform::assets
