#pragma once

#include <functional>
#include <string_view>
#include <unordered_set>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/services/library_namespaces.h"
#include "calyxon4/storage/asset_loader.h"
#include "calyxon4/storage/property_stores.h"

namespace quorvane::platform::assets {

/// Knows which embedded files a library's values refer to: those in memory, and those in the records that the
/// next commit leaves alone, damaged ones and the kept ones of skipped entries included. Finding out reads
/// the whole library, so it is done when first asked and then kept.
class ResourceReferences {
 public:
  ResourceReferences(const LibraryNamespaces& namespaces, PropertyStores& stores, AssetLoader& loader)
      : namespaces_(namespaces), stores_(stores), loader_(loader) {}

  bool IsReferenced(std::string_view uri);

  /// Says that a value refers to `uri` now.
  void Add(const rux::string& uri) { uris_.insert(uri); }

  /// Says that values may have changed in any way.
  void Invalidate();

 private:
  void CollectAll();
  void CollectFromValues(const PropertyTableImp& asset);
  void CollectFromRecord(GroupId group, RecordId id);

  const LibraryNamespaces& namespaces_;
  PropertyStores& stores_;
  AssetLoader& loader_;
  std::unordered_set<rux::string, rux::text_hash, std::equal_to<>> uris_;
  bool complete_ = false;
};

}  // namespace quorvane::platform::assets
