#pragma once

#include <map>

#include "rux/common/string.h"
#include "rux/torvek/object.h"
#include "rux/torvek/record_map.h"
#include "rux/torvek/type_alias.h"
#include "rux/torvek/type_imp.h"

namespace torvek {

/// The record behind a Namespace. It owns its types, children and aliases. The payloads of its objects belong
/// to the RootContext of the tree, so destroying the record frees none of them.
struct NamespaceImp {
  using ObjectMap = std::map<rux::string, Object, rux::name_less>;

  /// Drops the name, the parent, the children, the types and the aliases. The objects stay listed.
  void clear();

  rux::string name;
  RecordMap<TypeImp> types;
  RecordMap<NamespaceImp> children;
  RecordMap<TypeAliasImp> aliases;
  ObjectMap objects;
  NamespaceImp* parent = nullptr;
};

}  // namespace torvek
