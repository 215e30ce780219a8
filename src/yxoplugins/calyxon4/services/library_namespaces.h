#pragma once

#include <string_view>

#include "rux/common/exception.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

struct namespace_creating_failed : rux::exception {};

/// The child of the root that holds the open library files, and the manager's own library among them.
inline constexpr std::string_view kLibrariesNamespaceName = "slib";
inline constexpr std::string_view kGlobalNamespaceName = "global";

inline constexpr std::string_view kSchemaNamespaceName = "schema";
inline constexpr std::string_view kAssetNamespaceName = "asset";
inline constexpr std::string_view kTmpAssetNamespaceName = "tmpAsset";

/// Where the schemas and assets of one library are registered. The namespaces belong to their tree.
struct LibraryNamespaces {
  torvek::Namespace parent;
  torvek::Namespace library;  ///< Child of `parent`, and parent of the other three.
  torvek::Namespace schema;
  torvek::Namespace asset;
  torvek::Namespace tmpAsset;
};

/// A new, empty child. Throws namespace_creating_failed, changing nothing, if `parent` has one of that name.
torvek::Namespace CreateChildNamespace(torvek::Namespace parent, std::string_view name);

/// Creates the namespace `name` with its three children. Throws as CreateChildNamespace does.
LibraryNamespaces SetupLibraryNamespaces(torvek::Namespace parent, std::string_view name);

}  // namespace quorvane::platform::assets
