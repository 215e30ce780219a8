#include "calyxon4/services/library_namespaces.h"

#include "rux/torvek/namespace_assembler.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kNameTaken{"calyxonutility", 245};

}  // namespace

torvek::Namespace CreateChildNamespace(torvek::Namespace parent, std::string_view name) {
  if (parent.findChild(name)) {
    rux::raise<namespace_creating_failed>(kNameTaken, parent.fullName(), " failed to create child namespace ",
                                          name);
  }
  return torvek::NamespaceAssembler().setName(rux::string(name)).adoptBy(parent);
}

LibraryNamespaces SetupLibraryNamespaces(torvek::Namespace parent, std::string_view name) {
  const torvek::Namespace library = CreateChildNamespace(parent, name);
  return {
      .parent = parent,
      .library = library,
      .schema = CreateChildNamespace(library, kSchemaNamespaceName),
      .asset = CreateChildNamespace(library, kAssetNamespaceName),
      .tmpAsset = CreateChildNamespace(library, kTmpAssetNamespaceName),
  };
}

}  // namespace quorvane::platform::assets
