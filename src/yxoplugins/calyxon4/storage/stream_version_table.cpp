#include "calyxon4/storage/stream_version_table.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "calyxon4/services/number_text.h"
#include "calyxon4/services/text.h"
#include "calyxon4/storage/name_tables.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::int32_t kNewestMajor = 3;

/// Takes a decimal integer, which may have a sign, off the front of `text`.
std::optional<std::int32_t> TakeInteger(std::string_view& text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return number;
}

std::optional<StreamVersion> ParseVersion(std::string_view text) {
  const std::optional<std::int32_t> major = TakeInteger(text);
  if (!major || text.empty()) return std::nullopt;
  text.remove_prefix(1);
  const std::optional<std::int32_t> minor = TakeInteger(text);
  if (!minor) return std::nullopt;
  return StreamVersion{*major, *minor};
}

/// Takes what precedes the first `separator`, or everything, and the separator off the front of `text`.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

void AppendItem(rux::string_builder& text, std::string_view key, StreamVersion version) {
  if (!text.empty()) text << ",\n";
  text << key << ':' << NumberToString(version.major) << '.' << NumberToString(version.minor);
}

}  // namespace

StreamVersionMap ParseVersionTable(std::string_view text) {
  std::string compact(text);
  std::erase_if(compact, IsAsciiSpace);

  StreamVersionMap versions;
  for (std::string_view rest = compact; !rest.empty();) {
    const std::string_view name = TakeUntil(rest, ':');
    if (const auto version = ParseVersion(TakeUntil(rest, ','))) versions[rux::string(name)] = *version;
  }
  return versions;
}

void StreamVersionTable::Read(std::string_view text) {
  const StreamVersionMap versions = ParseVersionTable(text);
  dirty_ = false;
  const auto take = [&](std::string_view key, StreamVersion& version) {
    if (const auto found = versions.find(key); found != versions.end()) {
      version = found->second;
    } else {
      dirty_ = true;
    }
  };
  take(kTableOfContentsKey, table_of_contents_);
  take(kDefinitionIteratorPropertiesKey, definition_iterator_);
  take(kInstancePropertiesKey, instance_);
  take(kAssetLibVersionKey, asset_lib_);

  // Every commit writes the table of contents in the current format.
  if (!TableOfContentsHasBaseSchema()) dirty_ = true;
}

rux::string StreamVersionTable::Text() const {
  rux::string_builder text;
  AppendItem(text, kTableOfContentsKey, kTableOfContents);
  AppendItem(text, kDefinitionIteratorPropertiesKey, kDefinitionIterator);
  AppendItem(text, kInstancePropertiesKey, kInstance);
  AppendItem(text, kAssetLibVersionKey, asset_lib_);
  return (text << '\n').str();
}

void StreamVersionTable::MarkStored() {
  table_of_contents_ = kTableOfContents;
  definition_iterator_ = kDefinitionIterator;
  instance_ = kInstance;
  dirty_ = false;
}

void StreamVersionTable::SetAssetLibVersion(std::uint32_t major) {
  asset_lib_.major = static_cast<std::int32_t>(major);
  dirty_ = true;
}

bool StreamVersionTable::CanReadTableOfContents() const { return table_of_contents_.major <= kNewestMajor; }

bool StreamVersionTable::CanWrite() const {
  return std::max({table_of_contents_.major, definition_iterator_.major, instance_.major}) <= kNewestMajor;
}

bool StreamVersionTable::TableOfContentsHasBaseSchema() const {
  return table_of_contents_.minor >= kTableOfContents.minor;
}

bool StreamVersionTable::RecordsHaveVersionGuid() const {
  return definition_iterator_.major != kDefinitionIterator.major ||
         definition_iterator_ >= kDefinitionIterator;
}

SchemaOwner::Format StreamVersionTable::GetSchemaFormat() const {
  if (definition_iterator_ == StreamVersion{3, 0}) return SchemaOwner::Format::kPlainTextureUris;
  if (definition_iterator_ == StreamVersion{3, 1} && instance_ == StreamVersion{3, 0}) {
    return SchemaOwner::Format::kStrayMetadataFlags;
  }
  return SchemaOwner::Format::kCurrent;
}

}  // namespace quorvane::platform::assets
