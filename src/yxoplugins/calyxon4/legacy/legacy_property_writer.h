#pragma once

#include <string_view>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_names.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {

/// The integer that scenes hold as a string element, after the name of a channel.
inline constexpr std::string_view kMapChannelProperty = "texture_MapChannel";

constexpr bool IsVersionOrRevision(std::string_view name) {
  return name == kVersionProperty || name == kRevisionProperty;
}

/// Appends the value element of `property`. `legacy_name` must be a legacy parameter name. Throws
/// xml_malformed_ex for a text that XML cannot hold.
void AppendLegacyProperty(rux::string_builder& out, const PropertyBase& property,
                          std::string_view legacy_name);

}  // namespace quorvane::platform::assets
