/*
 * Wraps an alias's stored parent pointer in a namespace handle.
 */
#include "rux/torvek/type_alias.h"

#include "rux/torvek/namespace.h"

namespace torvek {

Namespace TypeAlias::parent() const { return Namespace(imp()->parent); }

}  // namespace torvek
