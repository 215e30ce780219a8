#pragma once

#include "calyxon4/properties/property_base.h"
#include "calyxon4/storage/library_options.h"
#include "calyxon4/storage/property_stores.h"
#include "calyxon4/storage/record_fields.h"
#include "calyxon4/storage/resource_embedder.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {

/// Writes the two records of each asset, reusing its buffers from one to the next.
class RecordWriter {
 public:
  RecordWriter(PropertyStores& stores, ResourceEmbedder& embedder, LibraryUsage usage)
      : stores_(stores), embedder_(embedder), usage_(usage) {}

  /// Replaces the records of `asset` and embeds its files. The fields are those of the library's `schema`,
  /// which the asset must fit (see FindUnfitProperty); one that it lacks gets the default.
  /// One text and a list of texts stand in for each other.
  void WriteAsset(PropertyTableImp& asset, const PropertyTableImp& schema);

 private:
  void WriteFields(PropertyTableImp& asset, const PropertyTableImp& schema, GroupId group,
                   rux::archive::writer& out);
  void WriteTextsAs(const PropertyGroup::Entry& declared, PropertyBase& value, ValueForm form,
                    const rux::string& owner_name, rux::archive::writer& out);
  void WriteValue(PropertyBase& value, ValueForm form, const rux::string& owner_name,
                  rux::archive::writer& out);

  PropertyStores& stores_;
  ResourceEmbedder& embedder_;
  LibraryUsage usage_;
  rux::archive::mem_write_archive definition_iterator_record_;
  rux::archive::mem_write_archive instance_record_;
};

}  // namespace quorvane::platform::assets
