#pragma once

#include <string_view>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/services/report.h"

// Why a commit, in either layout, may not write one of its assets.
namespace quorvane::platform::assets {

/// Reports as an error that the asset that reports call `name` cannot be saved, and why; answers false.
template <class... Pieces>
bool RefuseAsset(std::string_view name, const Pieces&... reason) {
  return Refuse("Cannot save the asset \"", name, "\": ", reason...);
}

/// Whether a commit may write `asset`, whose records must be confirmed. False, with a report that calls it
/// `name`, if it could not be read in full, since written again it would lose what was not read, or if its
/// records are another entry's too, since what was read may be that entry's.
bool MayRewrite(const PropertyTableImp& asset, std::string_view name);

}  // namespace quorvane::platform::assets
