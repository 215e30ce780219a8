#pragma once

#include <string_view>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/library_content.h"

namespace quorvane::platform::assets {

/// See GeneralLibrary::CreateAssetOfSchema.
///
/// In a library file every object of a scene becomes a preset. In a deserialized stream those made from a
/// schema become temporary definitions, and the others their instances.
AssetPtr CreateLegacyAsset(LibraryContent& library, const rux::string& name, const rux::string& base_name,
                           bool from_schema, std::string_view library_name);

}  // namespace quorvane::platform::assets
