/*
 * Answers whether a library refers to an embedded file by its URI. The first question loads all
 * assets and fills a set from property values in memory and from the raw bytes of stored records;
 * later ones are mere lookups until Invalidate() empties the set.
 */
#include "calyxon4/storage/resource_references.h"

#include <cstdint>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/property_texts.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {

bool ResourceReferences::IsReferenced(std::string_view uri) {
  if (!complete_) CollectAll();
  return uris_.contains(uri);
}

void ResourceReferences::Invalidate() {
  uris_.clear();
  complete_ = false;
}

void ResourceReferences::CollectAll() {
  loader_.LoadAllAssets();
  for (const PropertyTableImp* schema : ListAssets(namespaces_.schema)) CollectFromValues(*schema);
  for (const PropertyTableImp* asset : ListAssets(namespaces_.asset)) {
    CollectFromValues(*asset);
    // Its values in memory stand in for records that are still to be written, so only those values
    // count.
    if (asset->needs_writing()) continue;
    for (const GroupId group : kStoredGroups) CollectFromRecord(group, asset->record_id(group));
  }
  for (const GroupId group : kStoredGroups) {
    for (const RecordId id : stores_.kept_records(group)) CollectFromRecord(group, id);
  }
  complete_ = true;
}

void ResourceReferences::CollectFromValues(const PropertyTableImp& asset) {
  for (const GroupId group : kAllGroups) {
    for (const PropertyGroup::Entry& entry : asset.Group(group)) {
      for (const rux::string& text : TextsOf(entry.property())) {
        if (HasAssetUriPrefix(text)) Add(text);
      }
    }
  }
}

void ResourceReferences::CollectFromRecord(GroupId group, RecordId id) {
  if (id == kNoRecord) return;
  rux::buffer record;
  try {
    stores_.ReadRecord(group, id, record);
  } catch (const rux::exception&) {
    return;
  }

  // The record may not decode, but a URI in it still stands behind its length.
  constexpr std::size_t kLengthSize = sizeof(std::uint32_t);
  const std::string_view bytes = rux::as_text(record);
  rux::archive::buffer_in in(record);
  for (std::size_t at = bytes.find(kAssetUriPrefix, kLengthSize); at != std::string_view::npos;
       at = bytes.find(kAssetUriPrefix, at + 1)) {
    // The search starts at 4, so this never goes below 0. For a match at 10 the length comes from
    // bytes 6 to 9; if it is 20, the search resumes at 31, which skips no URI, since another one
    // has its own four length bytes in front.
    in.seek(at - kLengthSize);
    const std::uint32_t length = rux::archive::load_u32(in);
    if (length > bytes.size() - at) continue;
    Add(rux::string(bytes.substr(at, length)));
    at += length;
  }
}

}  // namespace quorvane::platform::assets
