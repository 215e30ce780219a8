#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "rux/torvek/namespace.h"
#include "rux/torvek/type.h"
#include "rux/torvek/type_methods.h"

namespace torvek {

/// Builds a type and hands it to a namespace:
///   TypeAssembler().setName("box").addItem("content", "int", int_type).layout().adoptBy(space);
///   TypeAssembler().setName("ints").copyFrom(array).addArg("value_type", "int", int_type).adoptBy(space);
class TypeAssembler {
 public:
  /// The last step taken.
  enum class State { kBegun, kCopied, kArgAdded, kBaseAdded, kItemAdded, kLaidOut };

  explicit TypeAssembler(const TypeMethods* methods = nullptr) { begin(methods); }

  /// Starts a type, dropping the one in hand. `methods` must outlive the type; null makes a composite.
  TypeAssembler& begin(const TypeMethods* methods = nullptr);
  TypeAssembler& setName(const rux::string& name);
  /// Names the namespace from which layout() resolves type names, and the target of adopt().
  TypeAssembler& setOwner(Namespace owner);
  /// Takes everything but the name and the owner from `source`.
  TypeAssembler& copyFrom(Type source);

  /// Adds an argument, or binds anew the one of that name. A null `type` leaves it unbound.
  TypeAssembler& addArg(const rux::string& name, const rux::string& type_name, Type type);
  /// Add an item. A null `type` leaves the type without size until layout() has resolved `type_name`, as does
  /// a base that comes after a member.
  TypeAssembler& addBase(const rux::string& type_name, Type type);
  TypeAssembler& addItem(const rux::string& name, const rux::string& type_name, Type type);

  /// Places all items anew unless the type has a size. A type name is a path from one of the type's own
  /// arguments or from its owner. If one leads nowhere, the type stays without size and layout() may be tried
  /// again.
  TypeAssembler& layout();

  /// Hands the type to `owner` and begins an empty composite. If the name is taken, the earlier type stays
  /// listed.
  Type adoptBy(Namespace owner);
  /// adoptBy() the namespace that setOwner() must have named.
  Type adopt() { return adoptBy(owner()); }

  /// The type being built.
  Type current() const { return Type(current_.get()); }
  rux::string& name() { return current_->name; }
  Namespace owner() const { return Namespace(current_->owner); }
  State state() const { return state_; }

 private:
  void start(const TypeMethods& methods);
  void store(const Layout& layout);
  void place(TypeItemImp& item);
  Type resolve(std::string_view path) const;

  std::unique_ptr<TypeImp> current_;
  std::uint64_t running_ = 0;
  State state_ = State::kBegun;
};

}  // namespace torvek
