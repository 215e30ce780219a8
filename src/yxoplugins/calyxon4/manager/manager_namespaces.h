#pragma once

#include "calyxon4/services/library_namespaces.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// The namespaces that a manager lays out under the root of its type registry.
struct ManagerNamespaces {
  explicit ManagerNamespaces(torvek::Namespace root)
      : users(CreateChildNamespace(root, "usr")),
        libraries(CreateChildNamespace(root, kLibrariesNamespaceName)),
        global(SetupLibraryNamespaces(libraries, kGlobalNamespaceName)),
        loaded_schemas(CreateChildNamespace(libraries, "tmpSchema")) {}

  torvek::Namespace users;           ///< Has a child for each batch loader, serializer and deserializer.
  torvek::Namespace libraries;       ///< Has a child for each open library, and the next two.
  LibraryNamespaces global;          ///< The manager's own schemas, and the assets made straight from them.
  torvek::Namespace loaded_schemas;  ///< Schemas loaded by name, as their files have them.
};

}  // namespace quorvane::platform::assets
