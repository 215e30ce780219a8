#include "calyxon4/storage/table_of_contents.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/record_fields.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/copy.h"
#include "rux/common/archive/memory.h"
#include "rux/common/archive/string.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kNewerFormat{kLibrarySource, 998};
constexpr rux::throw_site kMissing{kLibrarySource, 1002};
constexpr rux::throw_site kCannotWrite{kLibrarySource, 1378};

void RegisterUnreadAsset(const TableOfContentsRecord& entry, PropertyTableImp& asset,
                         torvek::Namespace space) {
  asset.set_base_schema_name(entry.base_schema);
  asset.set_record_id(GroupId::kDefinitionIterator, entry.definition_iterator_record);
  asset.set_record_id(GroupId::kInstance, entry.instance_record);
  for (const GroupId group : kStoredGroups) asset.set_record_state(group, RecordState::kUnread);
  RegisterAssetInNamespace(asset, space, entry.id);
  asset.set_pinned(true);
}

/// The schema is the one that the records were written by, whatever the property "BaseSchema" says by now.
TableOfContentsRecord EntryOf(const PropertyTableImp& asset) {
  return {asset.name(), GetAssetTypeName(asset), asset.record_id(GroupId::kDefinitionIterator),
          asset.record_id(GroupId::kInstance), asset.base_schema_name()};
}

}  // namespace

std::vector<TableOfContentsRecord> DecodeTableOfContents(rux::const_byte_span bytes, bool has_base_schema) {
  using rux::archive::load_string;
  using rux::archive::load_value;

  std::vector<TableOfContentsRecord> entries;
  for (rux::archive::buffer_in in(bytes); in.readable();) {
    TableOfContentsRecord entry{load_string(in), load_string(in), load_value<RecordId>(in),
                                load_value<RecordId>(in), has_base_schema ? load_string(in) : rux::string()};
    if (entry.definition_iterator_record != kNoRecord && entry.instance_record != kNoRecord) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

rux::buffer EncodeTableOfContents(std::span<const TableOfContentsRecord> entries) {
  rux::buffer bytes;
  rux::archive::buffer_out out(bytes);
  for (const TableOfContentsRecord& entry : entries) {
    rux::archive::save_string(out, entry.id);
    rux::archive::save_string(out, entry.asset_type);
    rux::archive::save_value(out, entry.definition_iterator_record);
    rux::archive::save_value(out, entry.instance_record);
    rux::archive::save_string(out, entry.base_schema);
  }
  return bytes;
}

void TableOfContents::ReadTableOfContents(const StreamVersionTable& versions, PropertyContext& context,
                                          AssetKind kind, torvek::Namespace space) {
  if (!versions.CanReadTableOfContents()) rux::raise<QelVersionErr>(kNewerFormat);
  const auto stream = package_.OpenInputArchive(package_.root_path() + kTableOfContentsStream);
  if (!stream) rux::raise<QelFsErr>(kMissing);

  as_read_ = DecodeTableOfContents(rux::archive::read_all(*stream), versions.TableOfContentsHasBaseSchema());
  for (const TableOfContentsRecord& entry : as_read_) {
    RegisterUnreadAsset(entry, *CreateAssetByKind(context, kind), space);
  }
}

void TableOfContents::WriteTableOfContents(std::span<PropertyTableImp* const> assets) {
  std::map<std::string_view, const TableOfContentsRecord*> read_by_id;
  if (std::ranges::any_of(assets, [](const PropertyTableImp* asset) { return IsDamaged(*asset); })) {
    for (const TableOfContentsRecord& entry : as_read_) read_by_id[entry.id] = &entry;
  }

  std::vector<TableOfContentsRecord> entries;
  entries.reserve(assets.size());
  for (const PropertyTableImp* asset : assets) {
    entries.push_back(IsDamaged(*asset) ? *read_by_id.at(asset->name()) : EntryOf(*asset));
  }
  package_.WriteStream(package_.root_path() + kTableOfContentsStream, EncodeTableOfContents(entries),
                       kCannotWrite);
}

}  // namespace quorvane::platform::assets
