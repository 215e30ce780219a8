#pragma once

#include "rux/torvek/root_context.h"

namespace torvek {

/// Gives the root a child "sys" with the built-in value types and the generic "ref", "dynamic_ref" and
/// "array", and an alias for each of them, so that the short names resolve from everywhere in the tree.
/// Called once for each root.
void RegisterSysTypes(RootHolder& holder);

}  // namespace torvek
