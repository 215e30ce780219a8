/*
 * Turns an asset's recorded damage into a commit's decision to write or refuse it.
 */
#include "calyxon4/storage/asset_refusal.h"

#include <optional>

#include "calyxon4/storage/record_fields.h"

namespace quorvane::platform::assets {

bool MayRewrite(const PropertyTableImp& asset, std::string_view name) {
  const std::optional<RecordState> damage = DamageOf(asset);
  if (!damage) return true;
  // Shared records get their own message because they were read in full; what is in doubt is whose
  // they are.
  if (*damage == RecordState::kShared) {
    return RefuseAsset(name,
                       "its records are another entry's too, so what was read from them may be that one's.");
  }
  return RefuseAsset(name, "it could not be read in full, and would have to be written again.");
}

}  // namespace quorvane::platform::assets
