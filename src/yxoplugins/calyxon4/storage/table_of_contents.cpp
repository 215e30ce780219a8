#include "calyxon4/storage/table_of_contents.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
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
    entries.push_back({load_string(in), load_string(in), load_value<RecordId>(in), load_value<RecordId>(in),
                       has_base_schema ? load_string(in) : rux::string()});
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

  std::vector<TableOfContentsRecord> entries =
      DecodeTableOfContents(rux::archive::read_all(*stream), versions.TableOfContentsHasBaseSchema());
  const std::size_t listed_before = space.objectCount();
  std::size_t registered = 0;
  for (const TableOfContentsRecord& entry : entries) {
    if (!entry.HasRecords()) continue;
    RegisterUnreadAsset(entry, *CreateAssetByKind(context, kind), space);
    ++registered;
  }
  // Where an entry took the place of an earlier one, fewer assets are listed than were registered.
  SortOut(std::move(entries), space.objectCount() - listed_before < registered);
}

void TableOfContents::SortOut(std::vector<TableOfContentsRecord> entries, bool has_hidden_entries) {
  skipped_.clear();
  if (!has_hidden_entries && std::ranges::all_of(entries, &TableOfContentsRecord::HasRecords)) {
    as_read_ = std::move(entries);
    return;
  }
  std::unordered_map<std::string_view, std::size_t> last_of_id;
  if (has_hidden_entries) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
      if (entries[index].HasRecords()) last_of_id[entries[index].id] = index;
    }
  }
  as_read_.clear();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const TableOfContentsRecord& entry = entries[index];
    const auto last = last_of_id.find(entry.id);
    if (!entry.HasRecords()) {
      skipped_.push_back(entry);
    } else if (last == last_of_id.end() || last->second == index) {
      as_read_.push_back(entry);
    } else if (entry != entries[last->second]) {
      skipped_.push_back(entry);
    }
  }
}

void TableOfContents::WriteTableOfContents(std::span<PropertyTableImp* const> assets) {
  std::map<std::string_view, const TableOfContentsRecord*> read_by_id;
  if (std::ranges::any_of(assets, [](const PropertyTableImp* asset) { return IsDamaged(*asset); })) {
    for (const TableOfContentsRecord& entry : as_read_) read_by_id[entry.id] = &entry;
  }

  std::vector<TableOfContentsRecord> entries(skipped_.begin(), skipped_.end());
  entries.reserve(entries.size() + assets.size());
  for (const PropertyTableImp* asset : assets) {
    entries.push_back(IsDamaged(*asset) ? *read_by_id.at(asset->name()) : EntryOf(*asset));
  }
  package_.WriteStream(package_.root_path() + kTableOfContentsStream, EncodeTableOfContents(entries),
                       kCannotWrite);
}

}  // namespace quorvane::platform::assets
