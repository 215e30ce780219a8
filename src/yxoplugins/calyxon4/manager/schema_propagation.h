#pragma once

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/manager/manager_namespaces.h"
#include "calyxon4/properties/property_base.h"

namespace quorvane::platform::assets {

/// Brings `property`, which the global `schema` has just gained, to the global schemas derived from it and,
/// unless it is read-only, to the loaded assets of them all. Whatever has a property of that name keeps its
/// own. The assets that change, and the libraries' copies of those schemas, are marked for their next save.
void PropagateProperty(const ManagerNamespaces& namespaces, const SchemaManager& globals,
                       const ZELKSchemaDefinition& schema, const PropertyBase& property);

}  // namespace quorvane::platform::assets
