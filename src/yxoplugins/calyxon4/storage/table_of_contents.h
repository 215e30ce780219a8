#pragma once

#include <span>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/stream_version_table.h"
#include "rux/common/buffer.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

struct TableOfContentsRecord {
  rux::string id;
  rux::string asset_type;
  RecordId definition_iterator_record;
  RecordId instance_record;
  rux::string base_schema;  ///< Empty in the oldest format, where only the instance record names it.
};

/// Leaves out the entries that lack a record. Throws rux::archive::read_failed if `bytes` end inside an
/// entry.
std::vector<TableOfContentsRecord> DecodeTableOfContents(rux::const_byte_span bytes, bool has_base_schema);

/// Always in the current format.
rux::buffer EncodeTableOfContents(std::span<const TableOfContentsRecord> entries);

/// The stream that lists a library's assets and their records.
class TableOfContents {
 public:
  explicit TableOfContents(LibraryPackage& package) : package_(package) {}

  /// Registers one pinned, unread asset of `kind` in `space` for each entry; of two with one id the later
  /// wins. Throws QelVersionErr, QelFsErr or rux::archive::read_failed.
  void ReadTableOfContents(const StreamVersionTable& versions, PropertyContext& context, AssetKind kind,
                           torvek::Namespace space);

  /// Lists `assets`, all of which have been loaded. A damaged one keeps the entry that was read for it.
  /// Throws QelFsErr.
  void WriteTableOfContents(std::span<PropertyTableImp* const> assets);

 private:
  LibraryPackage& package_;
  std::vector<TableOfContentsRecord> as_read_;
};

}  // namespace quorvane::platform::assets
