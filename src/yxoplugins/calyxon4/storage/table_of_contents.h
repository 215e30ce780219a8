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

  /// The id of the record of one stored group.
  RecordId record(GroupId group) const {
    return group == GroupId::kInstance ? instance_record : definition_iterator_record;
  }
  /// Whether the entry can stand for an asset.
  bool HasRecords() const { return definition_iterator_record != kNoRecord && instance_record != kNoRecord; }

  bool operator==(const TableOfContentsRecord&) const = default;
};

/// Every entry, in the order of the stream. Throws rux::archive::read_failed if `bytes` end inside an entry.
std::vector<TableOfContentsRecord> DecodeTableOfContents(rux::const_byte_span bytes, bool has_base_schema);

/// Always in the current format.
rux::buffer EncodeTableOfContents(std::span<const TableOfContentsRecord> entries);

/// The stream that lists a library's assets and their records.
class TableOfContents {
 public:
  explicit TableOfContents(LibraryPackage& package) : package_(package) {}

  /// Registers one pinned, unread asset of `kind` in `space` for each entry that has both records; of two
  /// with one id the later wins. Throws QelVersionErr, QelFsErr or rux::archive::read_failed.
  void ReadTableOfContents(const StreamVersionTable& versions, PropertyContext& context, AssetKind kind,
                           torvek::Namespace space);

  /// The entries that the last read registered no asset for, in their order: those without a record, and
  /// those that a later entry of their id hides, unless they are the same as that one.
  std::span<const TableOfContentsRecord> skipped_entries() const { return skipped_; }

  /// Lists `assets`, all of which have been loaded, behind the skipped entries, which readers skip again. A
  /// damaged asset keeps the entry that was read for it. Throws QelFsErr.
  void WriteTableOfContents(std::span<PropertyTableImp* const> assets);

 private:
  /// Sorts the entries of the last read into those of the assets and those that were skipped.
  void SortOut(std::vector<TableOfContentsRecord> entries, bool has_hidden_entries);

  LibraryPackage& package_;
  std::vector<TableOfContentsRecord> as_read_;
  std::vector<TableOfContentsRecord> skipped_;
};

}  // namespace quorvane::platform::assets
