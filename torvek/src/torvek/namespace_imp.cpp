/*
 * Resets a namespace record's name, types, children, aliases and parent link.
 */
#include "rux/torvek/namespace_imp.h"

namespace torvek {

void NamespaceImp::clear() {
  name = rux::string();
  children.clear();
  types.clear();
  aliases.clear();
  parent = nullptr;
}

}  // namespace torvek
