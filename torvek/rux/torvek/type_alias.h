#pragma once

#include "rux/common/string.h"
#include "rux/torvek/handle.h"
#include "rux/torvek/type.h"

namespace torvek {

struct TypeAliasImp {
  rux::string name;
  rux::string type_name;
  Type type;
  NamespaceImp* parent = nullptr;
};

/// A second name for a type, which must outlive it.
class TypeAlias : public Handle<const TypeAliasImp> {
 public:
  using Handle::Handle;

  const rux::string& name() const { return imp()->name; }
  /// The path of the target, for reading only: no lookup resolves it.
  const rux::string& typeName() const { return imp()->type_name; }
  /// The target; may be null.
  Type type() const { return imp()->type; }
  Namespace parent() const;
};

}  // namespace torvek
