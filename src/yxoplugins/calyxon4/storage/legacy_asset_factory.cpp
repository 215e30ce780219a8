/*
 * Makes one asset of a legacy scene from a base that is already registered, and registers the
 * result under its own name. CreateLegacyAsset() derives from the usage and `from_schema` where to
 * look and where to register, and FindBase() does the search. A base must therefore exist before
 * the assets made from it, or the result is null.
 */
#include "calyxon4/storage/legacy_asset_factory.h"

#include "calyxon4/properties/asset_namespaces.h"

namespace quorvane::platform::assets {
namespace {

/// The child `name` of the namespace of an open library file, or of the global one; null if there is none.
torvek::Namespace FindLibraryChild(const LibraryContent& library, std::string_view library_name,
                                   std::string_view name) {
  const torvek::Namespace owner =
      library.namespaces.library.root().findChild(kLibrariesNamespaceName).findChild(library_name);
  return owner ? owner.findChild(name) : torvek::Namespace();
}

PropertyTableImp* FindBase(const LibraryContent& library, torvek::Namespace own, const rux::string& base_name,
                           std::string_view library_name) {
  // Without a library name the search starts in `own`; with one, `own` is not searched at all.
  const torvek::Namespace first =
      library_name.empty() ? own : FindLibraryChild(library, library_name, kAssetNamespaceName);
  if (!first) return nullptr;
  if (PropertyTableImp* base = FindAsset(first, base_name)) return base;
  // Only a miss by name falls back to the global namespace. A named library that has no asset
  // namespace has already ended in null.
  const torvek::Namespace global = FindLibraryChild(library, kGlobalNamespaceName, kTmpAssetNamespaceName);
  return global ? FindAsset(global, base_name) : nullptr;
}

}  // namespace

AssetPtr CreateLegacyAsset(LibraryContent& library, const rux::string& name, const rux::string& base_name,
                           bool from_schema, std::string_view library_name) {
  const LibraryNamespaces& spaces = library.namespaces;
  const bool deserializing = library.usage == LibraryUsage::kDeserialize;
  // When deserializing, an asset made from a schema goes to tmpAsset, and a later one based on it
  // is looked up there but registered in `asset`. Otherwise both go to `asset`.
  const torvek::Namespace definitions = deserializing ? spaces.tmpAsset : spaces.asset;
  const torvek::Namespace target = from_schema ? definitions : spaces.asset;
  // A name already taken gives back the registered asset, whatever base was asked for.
  if (PropertyTableImp* existing = FindAsset(target, name)) return AssetPtr(existing);

  if (from_schema && !library.schemas.FindLegacySchemaFile(base_name)) return nullptr;
  PropertyTableImp* found =
      FindBase(library, from_schema ? spaces.schema : definitions, base_name, library_name);
  if (!found) return nullptr;
  PropertyTableImp* schema =
      from_schema ? library.manager.GlobalSchemas().FindSchema(base_name) : found->schema();
  if (!schema) return nullptr;

  const bool is_instance = deserializing && !from_schema;
  AssetPtr asset =
      CreateAssetByKind(library.manager, is_instance ? AssetKind::kInstance : AssetKind::kDefinition);
  // A definition made from another definition becomes its sibling: it takes over the base of
  // `found` instead of being based on it.
  asset->SetBase(from_schema || is_instance ? AssetPtr(found) : found->GetBase());
  asset->set_schema(schema);
  asset->ShareReadOnlyGroup(from_schema ? *schema : *found);
  for (const GroupId group : kStoredGroups) asset->Group(group).Assign(found->Group(group));
  asset->set_needs_writing(true);
  RegisterAssetInNamespace(*asset, target, name);
  asset->set_pinned(true);
  return asset;
}

}  // namespace quorvane::platform::assets
