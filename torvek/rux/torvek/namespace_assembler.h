#pragma once

#include <memory>

#include "rux/torvek/namespace.h"

namespace torvek {

/// Builds a namespace outside any tree and hands it to a parent:
///   Namespace sys = NamespaceAssembler().setName("sys").adoptBy(root);
class NamespaceAssembler {
 public:
  /// The namespace being built, for filling it.
  Namespace current() const { return Namespace(current_.get()); }

  NamespaceAssembler& setName(const rux::string& name);
  /// Names the target of adopt(); nothing is listed yet.
  NamespaceAssembler& setParent(Namespace parent);

  /// Hands the namespace to `parent` and starts an empty one. If the name is taken, the earlier child stays
  /// listed.
  Namespace adoptBy(Namespace parent);
  /// adoptBy() the namespace that setParent() must have named.
  Namespace adopt() { return adoptBy(current().parent()); }

  /// Moves all that the namespace lists into `target`. Throws conflict_namespace_child_name, with both
  /// unchanged, if one of the names is taken there.
  NamespaceAssembler& MergeNamespace(Namespace target);

 private:
  std::unique_ptr<NamespaceImp> current_ = std::make_unique<NamespaceImp>();
};

}  // namespace torvek
