#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/shared_asset_index.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

struct LibraryContent;

/// Which assets an iterator walks, by its filter text.
enum class DefinitionFilterKind : std::uint32_t {
  kAll = 0,
  kAssetType = 1,
  kIdentifier = 2,
  kSharedAspects = 3,    ///< The text is a display key.
  kMaterialAspects = 4,  ///< The text is the display name of a physical material.
  kAspectOwners = 5,     ///< The text is a display key.
  kMaterial = 6,         ///< The text is its display name.
};

/// Walks those assets of a library that a filter accepts, in name order. Its position is a name, so assets
/// may come and go between two steps; once the library has gone there are none.
///
/// With kAssetType, whatever looks for an asset throws as AssetLoader::GetAssetSchema does, and does not
/// move.
class ObjectFilterIterator {
 public:
  /// Starts on the first asset.
  ObjectFilterIterator(std::weak_ptr<LibraryContent> library, DefinitionFilterKind kind, rux::string text);

  /// Null once it has gone.
  LibraryContent* library() const { return library_.lock().get(); }

  /// Null past the last asset, and if the one at the position has left the library.
  PropertyTableImp* Current() const;

  bool IsEmpty() const { return !FindAfter(std::nullopt); }

  /// False if that leads past the last asset, or the iterator was there already.
  bool Next();

  /// False, without moving, if there is no earlier asset.
  bool Previous();

 private:
  using Position = std::optional<rux::string>;

  /// The nearest accepted name. Without `from`, the search starts at the first or the last.
  Position FindAfter(const Position& from) const;
  Position FindBefore(const Position& from) const;

  /// The names to choose from, which may include some of no asset; null if all assets are candidates.
  const SharedAssetIndex::Names* Candidates(const LibraryContent& content) const;
  bool Accepts(LibraryContent& content, PropertyTableImp& asset) const;

  std::weak_ptr<LibraryContent> library_;
  DefinitionFilterKind kind_;
  rux::string text_;
  SharedAssetIndex::Names named_;  ///< For kIdentifier, the text; otherwise empty.
  Position position_;              ///< None is past the last asset.
};

}  // namespace quorvane::platform::assets
