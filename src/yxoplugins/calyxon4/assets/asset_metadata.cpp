#include "calyxon4/assets/asset_metadata.h"

#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {

std::size_t CountThumbnails(const PropertyTableImp& asset) {
  const auto thumbnails = asset.GetTexts(GroupId::kDefinitionIterator, kThumbnailProperty);
  return thumbnails.empty() || thumbnails.front().empty() ? 0 : 1;
}

bool IsHiddenAsset(const PropertyTableImp& asset) {
  const bool* hidden = asset.FindData<bool>(GroupId::kDefinitionIterator, kHiddenProperty);
  return hidden && *hidden;
}

std::int32_t GetInstanceInteger(const PropertyTableImp& asset, std::string_view name) {
  const auto* value = asset.FindData<std::int32_t>(GroupId::kInstance, name);
  return value ? *value : 0;
}

}  // namespace quorvane::platform::assets
