#pragma once

#include <cstdint>
#include <string_view>

#include "rux/common/iterator.h"
#include "rux/common/string.h"
#include "rux/torvek/handle.h"
#include "rux/torvek/type_imp.h"

namespace torvek {

class Namespace;
class TypeArg;
class TypeItem;

/// Describes how values are laid out and how they behave. Usable as long as the namespace that owns the type.
class Type : public Handle<const TypeImp> {
 public:
  using Handle::Handle;

  const rux::string& name() const { return imp()->name; }
  /// True for the empty name and for one that starts with '~'.
  bool isUnnamed() const;
  /// Null until the type is adopted.
  Namespace owner() const;
  /// The path from the root, such as ".sys.double"; the bare name if there is no owner.
  rux::string fullName() const;

  /// The generic type that this one is a copy of, directly or through other copies.
  bool hasModel() const { return !modelName().empty(); }
  Type model() const { return Type(imp()->model); }
  const rux::string& modelName() const { return imp()->model_name; }

  /// Ends with the last item, without padding. kUnknownSize unless laid out.
  std::uint64_t size() const { return imp()->size; }
  std::uint64_t alignment() const { return imp()->alignment; }
  /// Reserved: 0 in every type.
  std::uint64_t extra1() const { return imp()->extra1; }
  std::uint64_t extra2() const { return imp()->extra2; }
  /// Values may be copied as bytes and need no destruction.
  bool isPod() const { return imp()->pod; }
  bool isLaidOut() const { return size() != kUnknownSize; }
  /// Laid out, with every argument bound.
  bool isDefined() const { return isLaidOut() && unboundCount() == 0; }
  const TypeMethods* methods() const { return imp()->methods; }

  /// Items are the bases followed by the members.
  std::uint64_t itemCount() const { return imp()->items.size(); }
  std::uint64_t baseCount() const { return imp()->base_count; }
  /// `index` must be below itemCount().
  TypeItem item(std::uint64_t index) const;
  rux::range<TypeItem> items() const;
  /// The first member of that name, or null. Never a base.
  TypeItem findItem(std::string_view name) const;

  std::uint64_t argCount() const { return imp()->args.size(); }
  std::uint64_t unboundCount() const { return imp()->unbound_count; }
  rux::range<TypeArg> args() const;
  /// The first argument of that name, or null.
  TypeArg findArg(std::string_view name) const;
};

/// A base or member of a composite type.
class TypeItem : public Handle<const TypeItemImp> {
 public:
  using Handle::Handle;

  const rux::string& name() const { return imp()->name; }
  const rux::string& typeName() const { return imp()->type_name; }
  ItemKind kind() const { return imp()->kind; }
  /// Null while typeName() is unresolved.
  Type type() const { return Type(imp()->type); }
  /// kUnknownSize while the item is not placed.
  std::uint64_t offset() const { return imp()->offset; }
  std::uint64_t index() const { return imp()->index; }
  bool isTypeLaidOut() const { return type() && type().isLaidOut(); }
};

/// A parameter of a generic type, such as the "value_type" of an array.
class TypeArg : public Handle<const TypeArgImp> {
 public:
  using Handle::Handle;

  const rux::string& name() const { return imp()->name; }
  const rux::string& typeName() const { return imp()->type_name; }
  /// Null while unbound.
  Type type() const { return Type(imp()->type); }
  bool isBound() const { return type().valid(); }
};

inline TypeItem Type::item(std::uint64_t index) const { return TypeItem(&imp()->items[index]); }

}  // namespace torvek
