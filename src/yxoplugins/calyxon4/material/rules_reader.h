#pragma once

#include "calyxon4/material/implementation_rules.h"
#include "calyxon4/properties/type_registry.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

/// Reads a rules file, such as
///
///   <implementation>
///     <constants><float name="half" val="0.5"/></constants>
///     <operator name="gloss" function="StoneReflGlossBOF">
///       <map_interface source="stone_application" destination="application"/>
///     </operator>
///     <bindings name="root" target="Generic">
///       <map_operator source="gloss" destination="generic_glossiness"/>
///       <map_constant source="half" destination="generic_bump_amount"/>
///     </bindings>
///   </implementation>
///
/// The case of element names does not matter. An element that is unknown or lacks an attribute is ignored,
/// but its children are read. Of two blocks with one name the first counts, and gets the entries of both; of
/// two constants, the last. The constants have types of `registry`. Throws as XmlHandler::Parse does.
ImplementationRules ParseImplementationRules(const CalyxonTypeRegistry& registry,
                                             rux::archive::iarchive& file);

}  // namespace quorvane::platform::assets
