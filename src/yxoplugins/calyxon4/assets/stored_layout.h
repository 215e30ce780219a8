#pragma once

#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"
#include "rux/torvek/type.h"

// Stored records hold values without names, so they can be read only by a schema with the very layout that
// they were written by.
namespace quorvane::platform::assets {

class ZELKSchemaDefinition;

/// Everything that decides where and how the value of a property is stored.
struct StoredProperty {
  friend bool operator==(const StoredProperty&, const StoredProperty&) = default;

  GroupId group;
  rux::string name;
  torvek::Type data_type;
  bool is_texture_uri;
  bool is_connectable;
};

/// Group by group, each in name order.
using StoredLayout = std::vector<StoredProperty>;

/// Of a schema or of any other asset.
StoredLayout StoredLayoutOf(const PropertyTableImp& asset);

/// Whether the documents of `schema` and of its bases can be written, and will load as the same chain of
/// schemas with the same stored layouts. It finds out by doing so in memory, and changes and reports nothing.
bool ReadsBackUnchanged(ZELKSchemaDefinition& schema);

}  // namespace quorvane::platform::assets
