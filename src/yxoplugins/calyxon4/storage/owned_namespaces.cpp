#include "calyxon4/storage/owned_namespaces.h"

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {

OwnedNamespaces::OwnedNamespaces(CalyxonTypeRegistry& registry, torvek::Namespace under,
                                 const rux::string& name)
    : LibraryNamespaces(SetupLibraryNamespaces(under, under.findChild(name) ? name + NewUuidString() : name)),
      registry_(registry) {}

OwnedNamespaces::~OwnedNamespaces() {
  ReleaseNamespaceAssets(registry_, library);
  registry_.root().removeChild(parent, library.name());
}

}  // namespace quorvane::platform::assets
