/*
 * Holds the parts of one library and wires them together, handing to each the earlier ones it
 * works with. The constructor sets up those that need its arguments, and the default initializers
 * build the rest. Members are built in the order of their declaration and destroyed in reverse, so
 * that order is part of the design.
 */
#pragma once

#include "calyxon4/storage/asset_loader.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/library_schemas.h"
#include "calyxon4/storage/owned_namespaces.h"
#include "calyxon4/storage/preset_editor.h"
#include "calyxon4/storage/property_stores.h"
#include "calyxon4/storage/resource_embedder.h"
#include "calyxon4/storage/resource_exporter.h"
#include "calyxon4/storage/resource_references.h"
#include "calyxon4/storage/schema_files.h"
#include "calyxon4/storage/shared_asset_editor.h"
#include "calyxon4/storage/shared_asset_index.h"
#include "calyxon4/storage/storage_context.h"
#include "calyxon4/storage/stream_version_table.h"
#include "calyxon4/storage/table_of_contents.h"
#include "calyxon4/storage/working_folder.h"

namespace quorvane::platform::assets {

/// What a GeneralLibrary consists of. Each member uses only those above it.
struct LibraryContent {
  // `namespaces` takes its path from the member `package`, not from `found`, so `package` has to
  // be declared before it.
  LibraryContent(StorageContext& context, const LibraryPackage& found, torvek::Namespace parent,
                 LibraryUsage purpose, std::string_view folder_prefix)
      : manager(context),
        usage(purpose),
        package(found),
        working_folder(manager.GetTempFs(), folder_prefix),
        namespaces(manager.TypeRegistry(), parent, package.root_path()) {}

  // Only a reference: the context must outlive the library.
  StorageContext& manager;
  // Constant because CreateLegacyAsset() picks its namespaces by it on every call; a change midway
  // would make it search where earlier definitions were not registered.
  const LibraryUsage usage;
  LibraryPackage package;
  WorkingFolder working_folder;
  OwnedNamespaces namespaces;

  StreamVersionTable versions;
  TableOfContents table_of_contents{package};
  // Declared before the loader and the references, which receive it. Moved below them, it would
  // reach their constructors before its own had run.
  PropertyStores stores{package};

  ResourceExporter exporter{package, working_folder};
  AssetLoader loader{manager, package, namespaces, stores, exporter, usage};
  ResourceReferences references{namespaces, stores, loader};
  ResourceEmbedder embedder{manager, package, references, exporter};

  LibrarySchemas schemas{manager, namespaces.schema, versions, embedder};
  SchemaFiles schema_files{manager, package, schemas};

  // Sees just the `asset` namespace, as `schemas` sees just the `schema` one.
  SharedAssetIndex shared_assets{namespaces.asset, loader};
  PresetEditor presets{
      manager.GlobalSchemas(), package.root_path(), namespaces, loader, embedder, shared_assets};
  SharedAssetEditor shared_asset_editor{shared_assets, presets, loader};

  /// The package's read-only mark, as of the load or the last commit.
  bool read_only = false;

  /// The legacy scene holds something that its assets do not.
  bool dropped_legacy_content = false;
};

}  // namespace quorvane::platform::assets
