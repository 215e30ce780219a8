#pragma once

#include <memory>
#include <utility>

#include "rux/torvek/namespace.h"
#include "rux/torvek/type_alias.h"

namespace torvek {

/// Builds an alias and hands it to a namespace.
class TypeAliasAssembler {
 public:
  TypeAliasAssembler() { begin(); }

  /// Starts an empty alias, dropping the one in hand.
  TypeAliasAssembler& begin();
  TypeAliasAssembler& setName(const rux::string& name);
  TypeAliasAssembler& setTypeName(const rux::string& path);
  TypeAliasAssembler& setType(Type type);
  /// Names the target of adopt(); nothing is listed yet.
  TypeAliasAssembler& setParent(Namespace parent);

  /// Hands the alias to `parent` and starts an empty one. If the name is taken, the earlier alias stays
  /// listed.
  TypeAlias adoptBy(Namespace parent);
  /// adoptBy() the namespace that setParent() must have named.
  TypeAlias adopt() { return adoptBy(Namespace(current_->parent)); }

  /// Drop the alias in hand, or give it away. Only begin() may follow.
  void reset() { current_.reset(); }
  std::unique_ptr<TypeAliasImp> release() { return std::move(current_); }

 private:
  std::unique_ptr<TypeAliasImp> current_;
};

}  // namespace torvek
