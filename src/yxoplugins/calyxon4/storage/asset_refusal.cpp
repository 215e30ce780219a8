#include "calyxon4/storage/asset_refusal.h"

#include <algorithm>

#include "calyxon4/properties/group_id.h"
#include "calyxon4/storage/record_fields.h"

namespace quorvane::platform::assets {
namespace {

bool HasPartIn(const PropertyTableImp& asset, RecordState state) {
  return std::ranges::any_of(kStoredGroups,
                             [&](GroupId group) { return asset.record_state(group) == state; });
}

}  // namespace

bool MayRewrite(const PropertyTableImp& asset, std::string_view name) {
  if (!IsDamaged(asset)) return true;
  // A part that could not be read in full tells more than a shared one.
  if (!HasPartIn(asset, RecordState::kDamaged)) {
    return RefuseAsset(name,
                       "its records are another entry's too, so what was read from them may be that one's.");
  }
  return RefuseAsset(name, "it could not be read in full, and would have to be written again.");
}

}  // namespace quorvane::platform::assets
