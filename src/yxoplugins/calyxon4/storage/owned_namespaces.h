#pragma once

#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/library_namespaces.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The namespaces of one library, for as long as this object lives. Their schemas and assets go with them,
/// except those that something outside still holds.
class OwnedNamespaces : public LibraryNamespaces {
 public:
  /// If `under` has a child called `name` already, a new UUID is appended to the name.
  OwnedNamespaces(CalyxonTypeRegistry& registry, torvek::Namespace under, const rux::string& name);
  OwnedNamespaces(const OwnedNamespaces&) = delete;
  OwnedNamespaces& operator=(const OwnedNamespaces&) = delete;
  ~OwnedNamespaces();

 private:
  CalyxonTypeRegistry& registry_;
};

}  // namespace quorvane::platform::assets
