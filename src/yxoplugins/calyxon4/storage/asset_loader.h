#pragma once

#include <string_view>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/properties/record_source.h"
#include "calyxon4/services/library_namespaces.h"
#include "calyxon4/storage/property_stores.h"
#include "calyxon4/storage/record_reader.h"
#include "calyxon4/storage/resource_exporter.h"
#include "calyxon4/storage/storage_context.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {

/// Reads the records of a library's assets when they are first needed. Each is tried once: a part whose read
/// fails keeps its schema's defaults for the rest, and is damaged from then on; so is one whose record has
/// bytes left over. A part that reads in full is unconfirmed, with the loader as its RecordSource: finding
/// out whether its record may be another's too (PropertyStores::SharingOf) looks at the whole store, so it
/// waits until something asks, and then such a part is damaged or shared, though it keeps all that it read.
/// The instances of a stream outlive the loader, so they are confirmed as they are read. Only std::bad_alloc
/// passes through every operation, and leaves the part unread.
class AssetLoader final : public RecordSource {
 public:
  AssetLoader(StorageContext& manager, const LibraryPackage& package, const LibraryNamespaces& namespaces,
              PropertyStores& stores, ResourceExporter& exporter, LibraryUsage usage);
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  /// Forgets the assets that it has not confirmed, which the library lists and which go with it: their
  /// unconfirmed parts count as in memory.
  ~AssetLoader();

  void ConfirmRecords(PropertyTableImp& asset) override;

  void set_dialect(const RecordDialect& dialect) { dialect_ = dialect; }

  /// The base of `asset`. One that has none gets the library's schema as its base, the manager's as its
  /// schema, and their read-only properties. Throws SchemaNotFoundErr, or what reading the schema's name
  /// throws.
  PropertyTableImp& GetAssetSchema(PropertyTableImp& asset);

  /// Reads one stored group, and completes every asset that its connections lead to. Throws
  /// SchemaNotFoundErr, bad_datastore or rux::archive::read_failed, but only the first time.
  void LoadAssetPart(PropertyTableImp& asset, GroupId part);

  /// The same, with every failure left for IsDamaged() to tell.
  void TryLoadAssetPart(PropertyTableImp& asset, GroupId part);

  /// TryLoadAssetPart() for both parts of every asset.
  void LoadAllAssets();

  /// Gives `asset` those properties of the instance group that its global schema has gained, with their
  /// defaults. If there are any, it needs writing.
  void SyncWithGlobalSchema(PropertyTableImp& asset);

  /// See GeneralLibrary::GetAsset.
  PropertyTableImp* GetAsset(std::string_view name);

 private:
  /// A connection can lead as far as the library is large, so what it leads to is put here and not followed.
  using WorkList = std::vector<PropertyTableImp*>;

  void Complete(WorkList assets);
  void ReadPart(PropertyTableImp& asset, GroupId part, WorkList& connected);
  void TryReadPart(PropertyTableImp& asset, GroupId part, WorkList& connected);
  /// The state of a part that has read its record in full.
  RecordState Confirmed(const PropertyTableImp& asset, GroupId part);
  rux::string ReadSchemaName(const PropertyTableImp& asset);

  StorageContext& manager_;
  const LibraryPackage& package_;
  const LibraryNamespaces& namespaces_;
  PropertyStores& stores_;
  ResourceExporter& exporter_;
  LibraryUsage usage_;
  RecordDialect dialect_;
  rux::buffer record_;
  bool all_loaded_ = false;
};

}  // namespace quorvane::platform::assets
