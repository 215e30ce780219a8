#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string_view>

#include "calyxon4/assets/schema_owner.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Files hold both numbers as signed decimals.
struct StreamVersion {
  std::int32_t major = 0;
  std::int32_t minor = 0;

  friend constexpr auto operator<=>(const StreamVersion&, const StreamVersion&) = default;
};

using StreamVersionMap = std::map<rux::string, StreamVersion, rux::name_less>;

/// The items "name:major.minor" of a comma-separated text, in which white space does not count and any
/// character may stand for the '.'. Malformed items are skipped; of two with one name the later wins.
StreamVersionMap ParseVersionTable(std::string_view text);

/// The formats of a library's streams, and the version of its content. It starts with the formats that this
/// system writes, and as not yet stored.
class StreamVersionTable {
 public:
  /// Takes over the versions that `text` gives. The table stays dirty if one is missing or out of date.
  void Read(std::string_view text);

  /// The text to store. It names this system's formats, whatever was read.
  rux::string Text() const;

  /// Says that Text() is in the package now, and that every stream has the format it names.
  void MarkStored();

  bool IsDirty() const { return dirty_; }

  std::uint32_t GetAssetLibVersion() const { return static_cast<std::uint32_t>(asset_lib_.major); }
  void SetAssetLibVersion(std::uint32_t major);

  bool CanReadTableOfContents() const;

  /// False if any stream has a newer format than this system's.
  bool CanWrite() const;

  bool TableOfContentsHasBaseSchema() const;
  bool RecordsHaveVersionGuid() const;
  SchemaOwner::Format GetSchemaFormat() const;

 private:
  static constexpr StreamVersion kTableOfContents{3, 1};
  static constexpr StreamVersion kDefinitionIterator{3, 2};
  static constexpr StreamVersion kInstance{3, 1};

  StreamVersion table_of_contents_ = kTableOfContents;
  StreamVersion definition_iterator_ = kDefinitionIterator;
  StreamVersion instance_ = kInstance;
  StreamVersion asset_lib_{1, 0};
  bool dirty_ = true;
};

}  // namespace quorvane::platform::assets
