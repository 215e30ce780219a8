#pragma once

#include <optional>
#include <vector>

#include "calyxon4/properties/property_base.h"
#include "rux/common/archive/memory.h"
#include "rux/common/bytes.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// How the records of an older library differ from those of the current format.
struct RecordDialect {
  bool has_version_guid = true;
  /// If there is one, "BaseSchema" has its field in the instance record instead of the other: right after the
  /// property of this name, or else at its place in name order.
  std::optional<rux::string> migration_marker;
};

/// Decodes one record into an asset.
class RecordReader {
 public:
  /// Connected assets are sought in `assets`, and those found are appended to `connected`. They are not read.
  RecordReader(rux::const_byte_span record, const RecordDialect& dialect, torvek::Namespace assets,
               std::vector<PropertyTableImp*>& connected)
      : in_(record), dialect_(dialect), assets_(assets), connected_(connected) {}

  /// `group` of `asset` must be a copy of that of its schema, which is its base. Throws read_failed if the
  /// record ends early; what was read by then stays. False if bytes are left over: the record was written by
  /// another layout.
  bool Read(PropertyTableImp& asset, GroupId group);

 private:
  void ReadDefinitionIteratorRecord(PropertyTableImp& asset);
  void ReadInstanceRecord(PropertyTableImp& asset);
  /// Reads past the encoding of `text` if that comes next, and answers whether it did.
  bool SkipText(std::string_view text);
  void ReadField(const PropertyGroup::Entry& entry, const PropertyGroup& properties, GroupId group);
  void ReadLibraryFileName(PropertyBase& property);
  void ReadAssetConnections(PropertyBase& property);

  rux::archive::buffer_in in_;
  const RecordDialect& dialect_;
  torvek::Namespace assets_;
  std::vector<PropertyTableImp*>& connected_;
};

}  // namespace quorvane::platform::assets
