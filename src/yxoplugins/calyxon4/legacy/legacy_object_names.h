#pragma once

#include "calyxon4/legacy/legacy_scene.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The name of the object's asset: its "ID", else its "fullname". Throws xml_malformed_ex without either.
rux::string GetFullName(const LegacyNodeRecord& object);

/// The identifier of the object's schema, which scenes do not state: it is guessed from the path of the
/// "UIDefinition", and always ends in "Schema". Throws xml_malformed_ex if there is nothing to go by.
rux::string DeriveSchemaName(const LegacyNodeRecord& object);

}  // namespace quorvane::platform::assets
