#include "calyxon4/storage/asset_refusal.h"

#include "calyxon4/storage/record_fields.h"

namespace quorvane::platform::assets {

bool MayRewrite(const PropertyTableImp& asset, std::string_view name) {
  return !IsDamaged(asset) ||
         RefuseAsset(name, "it could not be read in full, and would have to be written again.");
}

}  // namespace quorvane::platform::assets
