#pragma once

#include <cstddef>
#include <string_view>

#include "rux/common/exception.h"
#include "rux/common/iterator.h"
#include "rux/common/string.h"
#include "rux/torvek/handle.h"
#include "rux/torvek/namespace_imp.h"
#include "rux/torvek/object.h"
#include "rux/torvek/type.h"
#include "rux/torvek/type_alias.h"

namespace torvek {

class NamespaceAssembler;
class TypeAliasAssembler;
class TypeAssembler;

struct invalid_namespace_path : rux::exception {};
struct conflict_namespace_child_name : rux::exception {};

/// A named object, or none.
struct NameValuePair {
  explicit operator bool() const { return name != nullptr; }

  const rux::string* name = nullptr;  ///< Dies with the entry: copy it to keep it.
  Object value;
};

/// A node in the tree of names. It has four independent collections (types, children, aliases and objects),
/// each ordered by signed bytes. Lookups allocate nothing, and answer null for what does not exist.
class Namespace : public Handle<NamespaceImp> {
 public:
  using Handle::Handle;

  const rux::string& name() const { return imp()->name; }
  /// "." for a root, else the path from it, such as ".slib.global".
  rux::string fullName() const;
  /// Null for a root.
  Namespace parent() const { return Namespace(imp()->parent); }
  Namespace root() const;
  /// True if all four collections are empty.
  bool empty() const;

  // These take one name, which may contain dots.
  Type findType(std::string_view name) const;
  Namespace findChild(std::string_view name) const;
  TypeAlias findAlias(std::string_view name) const;
  /// The type of that name, else the target of the alias.
  Type findTypeOrAlias(std::string_view name) const;
  NameValuePair findObject(std::string_view name) const;
  NameValuePair lookupObject(std::string_view name) const { return findObject(name); }

  // In name order. An iterator dies with its entry.
  rux::range<Type> types() const;
  rux::range<Namespace> children() const;
  rux::range<TypeAlias> aliases() const;
  rux::range<NameValuePair> objects() const;

  // A walk by name, for callers that let objects come and go between two steps. `name` need not be listed.
  std::size_t objectCount() const { return imp()->objects.size(); }
  NameValuePair firstObject() const;
  NameValuePair lastObject() const;
  NameValuePair objectAfter(std::string_view name) const;
  NameValuePair objectBefore(std::string_view name) const;

  /// Follows a dotted path of children: from the root if it starts with a dot, else from the nearest
  /// namespace, going up from this one, that has its first component as a child. The empty path is this
  /// namespace and "." the root.
  Namespace locateNamespace(std::string_view path) const;

  /// Follows a dotted path through children to a type or alias, and on through type arguments. A relative
  /// path starts at the nearest namespace that knows its first component, even if the rest fails there.
  /// Children hide types, and types hide aliases.
  Type ResolveTypePath(std::string_view path) const;

  /// Creates what is missing of `path` below this namespace, and answers this one. Throws
  /// invalid_namespace_path at an empty component; what it has created by then stays.
  const Namespace& CreateNamespacePath(std::string_view path, char separator) const;

  /// The assembler's adoptBy(), for chaining: answers this namespace.
  const Namespace& adopt(NamespaceAssembler& assembler) const;
  const Namespace& adopt(TypeAliasAssembler& assembler) const;
  const Namespace& adopt(TypeAssembler& assembler) const;

  /// Lists `object`, whose payload must come from the heap of the tree's RootContext, and from now on belongs
  /// to it. An object that had the name is unlisted but not destroyed.
  void storeObject(const rux::string& name, Object object) const;
  /// Unlists an object and hands its payload to the caller; no object if there is none.
  Object takeObject(std::string_view name) const;
};

}  // namespace torvek
