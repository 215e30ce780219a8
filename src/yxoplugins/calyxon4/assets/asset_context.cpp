#include "calyxon4/assets/asset_context.h"

#include "calyxon4/assets/asset_definition.h"
#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/assets/schema_definition.h"

namespace quorvane::platform::assets {

std::unique_ptr<PropertyTableImp> AssetContext::MakeAsset(AssetKind kind) {
  if (kind == AssetKind::kSchema) return std::make_unique<ZELKSchemaDefinition>();
  if (kind == AssetKind::kDefinition) return std::make_unique<AssetDefinition>();
  return std::make_unique<AssetInstance>();
}

}  // namespace quorvane::platform::assets
