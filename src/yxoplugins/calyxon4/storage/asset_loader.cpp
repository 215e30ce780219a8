/*
 * Brings asset records into memory on demand and follows the connections between assets with a
 * work list instead of recursion. Every part passes through ReadPart(), which takes it from unread
 * to damaged and, once its record is read in full, to unconfirmed. ConfirmRecords() later settles
 * whether that record belongs to the asset alone. Complete() finishes each listed asset by reading
 * both parts and then adding what its global schema has gained.
 */
#include "calyxon4/storage/asset_loader.h"

#include <exception>
#include <new>
#include <utility>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/storage/asset_trees.h"
#include "calyxon4/storage/group_cursor.h"
#include "calyxon4/storage/library_errors.h"
#include "rux/common/archive/string.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kSchemaNotFound{kLibrarySource, 1084};

constexpr GroupId kReadOrder[] = {GroupId::kDefinitionIterator, GroupId::kInstance};

}  // namespace

AssetLoader::AssetLoader(StorageContext& manager, const LibraryPackage& package,
                         const LibraryNamespaces& namespaces, PropertyStores& stores,
                         ResourceExporter& exporter, LibraryUsage usage)
    : manager_(manager),
      package_(package),
      namespaces_(namespaces),
      stores_(stores),
      exporter_(exporter),
      usage_(usage) {}

// Assets may still name this loader as their record source, and asking them to confirm later would
// reach a destroyed object.
AssetLoader::~AssetLoader() {
  for (PropertyTableImp* asset : ListAssets(namespaces_.asset)) {
    if (asset->record_source() != this) continue;
    for (const GroupId part : kStoredGroups) {
      if (asset->record_state(part) == RecordState::kUnconfirmed) {
        asset->set_record_state(part, RecordState::kInMemory);
      }
    }
    asset->set_record_source(nullptr);
  }
}

void AssetLoader::ConfirmRecords(PropertyTableImp& asset) {
  for (const GroupId part : kStoredGroups) {
    if (asset.record_state(part) == RecordState::kUnconfirmed) {
      asset.set_record_state(part, Confirmed(asset, part));
    }
  }
  // Cleared last: if memory runs out above, the source stays set and the remaining parts can still
  // be confirmed later.
  asset.set_record_source(nullptr);
}

RecordState AssetLoader::Confirmed(const PropertyTableImp& asset, GroupId part) {
  try {
    switch (stores_.SharingOf(asset, part)) {
      case PropertyStores::Sharing::kAlone: return RecordState::kInMemory;
      case PropertyStores::Sharing::kNamedTwice: return RecordState::kShared;
      case PropertyStores::Sharing::kSharesBlocks: return RecordState::kDamaged;
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // A store whose block headers cannot be read vouches for none of its records.
  }
  return RecordState::kDamaged;
}

PropertyTableImp& AssetLoader::GetAssetSchema(PropertyTableImp& asset) {
  if (asset.GetBase()) return *asset.GetBase();

  // The name is kept on the asset, so a later call after a failed lookup does not read the record
  // again.
  if (asset.base_schema_name().empty()) asset.set_base_schema_name(ReadSchemaName(asset));
  const rux::string& name = asset.base_schema_name();
  PropertyTableImp* schema = FindAsset(namespaces_.schema, name);
  if (!schema) rux::raise<SchemaNotFoundErr>(kSchemaNotFound, name.view());

  // The global schema may be null. The base is the library's own schema either way, but the
  // read-only properties come from the global one when it exists.
  ZELKSchemaDefinition* global = manager_.GlobalSchemas().FindSchema(name);
  asset.SetBase(AssetPtr(schema));
  asset.set_schema(global);
  asset.ShareReadOnlyGroup(global ? *global : *schema);
  return *schema;
}

// The instance record begins with the schema's name. This overwrites `record_`, which all reads
// share.
rux::string AssetLoader::ReadSchemaName(const PropertyTableImp& asset) {
  stores_.Read(asset, GroupId::kInstance, record_);
  rux::archive::buffer_in in(record_);
  return rux::archive::load_string(in);
}

void AssetLoader::LoadAssetPart(PropertyTableImp& asset, GroupId part) {
  WorkList connected;
  try {
    ReadPart(asset, part, connected);
  } catch (const std::exception&) {
    // The failed part will not be tried again, so assets it had already connected to must be
    // completed now or their list would be lost.
    Complete(std::move(connected));
    throw;
  }
  Complete(std::move(connected));
}

void AssetLoader::TryLoadAssetPart(PropertyTableImp& asset, GroupId part) {
  WorkList connected;
  TryReadPart(asset, part, connected);
  Complete(std::move(connected));
}

void AssetLoader::LoadAllAssets() {
  if (all_loaded_) return;
  for (PropertyTableImp* asset : ListAssets(namespaces_.asset)) {
    for (const GroupId part : kReadOrder) TryLoadAssetPart(*asset, part);
  }
  // Set only after the loop, so if memory runs out, a later call goes on with the parts still
  // unread.
  all_loaded_ = true;
}

PropertyTableImp* AssetLoader::GetAsset(std::string_view name) {
  PropertyTableImp* asset = FindAsset(namespaces_.asset, name);
  if (!asset) return nullptr;
  Complete({asset});
  // An asset whose schema could not be found has no base, and counts as absent although the
  // library lists it.
  return asset->GetBase() ? asset : nullptr;
}

void AssetLoader::Complete(WorkList assets) {
  // Only a record that is read for the first time adds to the list, so cycles end.
  while (!assets.empty()) {
    PropertyTableImp& asset = *assets.back();
    assets.pop_back();
    for (const GroupId part : kReadOrder) TryReadPart(asset, part, assets);
    // Has to follow both reads, since it looks for each property in both groups before adding a
    // default.
    SyncWithGlobalSchema(asset);
    if (usage_ != LibraryUsage::kDeserialize) SetAssetLibId(asset, package_.root_path());
  }
}

void AssetLoader::TryReadPart(PropertyTableImp& asset, GroupId part, WorkList& connected) {
  try {
    ReadPart(asset, part, connected);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // The part is marked as damaged, which keeps its defaults from being written over the record.
  }
}

void AssetLoader::ReadPart(PropertyTableImp& asset, GroupId part, WorkList& connected) {
  if (asset.record_state(part) != RecordState::kUnread) return;
  // Marked as damaged in advance, so any exit before the record is read in full leaves the right
  // state without further handling.
  asset.set_record_state(part, RecordState::kDamaged);

  try {
    // Must come before the part's own read, because GetAssetSchema() may use `record_` for the
    // schema's name. The defaults assigned here stay wherever the record supplies nothing.
    asset.Group(part).Assign(GetAssetSchema(asset).Group(part));
    stores_.Read(asset, part, record_);
    if (RecordReader(record_, dialect_, namespaces_.asset, connected).Read(asset, part)) {
      asset.set_record_state(part, RecordState::kUnconfirmed);
      asset.set_record_source(this);
      if (usage_ == LibraryUsage::kDeserialize) ConfirmRecords(asset);
    }
  } catch (const std::bad_alloc&) {
    // That says nothing about the record.
    asset.set_record_state(part, RecordState::kUnread);
    throw;
  }

  if (usage_ == LibraryUsage::kDeserialize) exporter_.ExportThumbnail(asset);
}

void AssetLoader::SyncWithGlobalSchema(PropertyTableImp& asset) {
  if (!asset.GetBase()) return;
  const ZELKSchemaDefinition* global = manager_.GlobalSchemas().FindRegisteredSchema(asset.GetBase()->name());
  if (!global) return;

  // Additions are collected first, because the cursor is still walking the group that they will
  // change. If the global schema has a, b and c, and the asset holds a in the instance group and b
  // in the other, only c is gained.
  std::vector<const PropertyGroup::Entry*> gained;
  GroupCursor own_properties(asset.Group(GroupId::kInstance));
  for (const PropertyGroup::Entry& entry : global->Group(GroupId::kInstance)) {
    // A default in this group would hide the asset's own value in the other.
    if (!own_properties.Find(entry.name) && !asset.FindInGroup(GroupId::kDefinitionIterator, entry.name)) {
      gained.push_back(&entry);
    }
  }
  // An asset that lacks nothing is not marked for writing.
  if (gained.empty()) return;

  for (const PropertyGroup::Entry* entry : gained) {
    asset.Group(GroupId::kInstance).Set(entry->name, entry->object);
  }
  asset.set_needs_writing(true);
  if (AssetInstance* instance = AsInstance(&asset)) instance->ClaimProperties();
}

}  // namespace quorvane::platform::assets
