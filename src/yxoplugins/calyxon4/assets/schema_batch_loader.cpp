/*
 * Loads a batch of schemas into a private namespace with a UUID for its name, then registers them
 * with the asset context on Commit. Release ends the loader's life, so it must be the last call.
 */
#include "calyxon4/assets/schema_batch_loader.h"

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {

SchemaBatchLoader::SchemaBatchLoader(AssetContext& manager)
    : manager_(manager),
      namespaces_(SetupLibraryNamespaces(manager.TypeRegistry().root().root().locateNamespace(".usr"),
                                         NewUuidString())),
      schemas_(namespaces_.schema, manager) {}

IAssetSchema* SchemaBatchLoader::LoadSchema(core::io::IDataReader* reader) {
  return schemas_.LoadSchemaFromReader(reader);
}

bool SchemaBatchLoader::Commit() {
  // Checked before the first registration, so a batch with a schema still waiting for its base
  // leaves the context untouched.
  if (schemas_.HasParkedSchemas()) return false;
  for (ZELKSchemaDefinition* schema : schemas_.ListSchemas()) {
    if (!manager_.RegisterSchema(*schema)) return false;
  }
  ReleaseNamespaceAssets(manager_.TypeRegistry(), namespaces_.library);
  return true;
}

void SchemaBatchLoader::Release() {
  const CalyxonTypeRegistry& registry = manager_.TypeRegistry();
  // The assets go before their namespace is removed, and the object deletes itself last because
  // both steps read its members.
  ReleaseNamespaceAssets(registry, namespaces_.library);
  registry.root().removeChild(namespaces_.parent, namespaces_.library.name());
  delete this;
}

}  // namespace quorvane::platform::assets
