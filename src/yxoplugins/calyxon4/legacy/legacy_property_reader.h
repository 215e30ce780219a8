#pragma once

#include "calyxon4/legacy/legacy_scene.h"
#include "calyxon4/properties/property_table_imp.h"

namespace quorvane::platform::assets {

/// Writes each of `values` into the property of the definition or instance that has its name or alias,
/// checking no bounds. A value is passed over if there is no such property, if that is read-only, or if the
/// value does not fit its class. Throws xml_malformed_ex if a list of colours ends inside a colour.
void ConvertProperties(PropertyTableImp& asset, const LegacyValueMap& values);

}  // namespace quorvane::platform::assets
