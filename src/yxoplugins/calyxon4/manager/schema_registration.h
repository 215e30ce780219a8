#pragma once

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/schema_manager.h"

namespace quorvane::platform::assets {

/// Merges `schema` and its bases, the root first, into the schemas of their identifiers in `globals`, which
/// are made if need be. False for an incomplete "CommonSchema", a base that is missing or is not the one
/// registered, and a merge that fails; the bases merged until then stay merged.
bool RegisterSchemaChain(SchemaManager& globals, ZELKSchemaDefinition& schema);

}  // namespace quorvane::platform::assets
