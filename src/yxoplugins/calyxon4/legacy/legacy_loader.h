#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "calyxon4/legacy/asset_link_graph.h"
#include "calyxon4/legacy/legacy_context.h"
#include "calyxon4/legacy/legacy_scene.h"
#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

class GeneralLibrary;

/// Makes the assets of a library from its legacy scene.
class LegacyLoader {
 public:
  /// Reads and converts the whole scene. An empty `stream` counts as an empty file; `resolver` may be null.
  /// Throws xml_malformed_ex, after which the assets made so far stay in the library.
  LegacyLoader(LegacyContext& manager, rux::archive::archive_ptr stream, GeneralLibrary& library,
               ILegacyXrefResolver* resolver);

  /// A value of the scene itself; empty if it has none of that name.
  std::string_view GetValue(std::string_view name) const { return ValueText(scene_.sceneValues, name); }

  /// Whether an object gave no asset of its own or stands in for a base that its library cannot give (the
  /// library is not open, or lacks the definition), or a connection is missing from the assets.
  bool dropped_content() const { return dropped_content_; }

 private:
  /// How far the object with the same index has come.
  struct Progress {
    enum class Stage { kUnvisited, kAwaitingBase, kDone };

    Stage stage = Stage::kUnvisited;
    rux::string full_name;
    bool has_asset = false;
  };

  void ConvertObjects();

  /// Converts the object, and before it those of its bases that are not done.
  void ConvertWithBases(std::size_t index);
  void ConvertObject(std::size_t index);

  /// `asset` is null if the object gave none.
  void FinishObject(std::size_t index, const PropertyTableImp* asset);

  // Both answer the asset of an instance, with the values of its base; null if there is no base for it.
  AssetPtr DeriveFromObject(const LegacyNodeRecord& object, const rux::string& name);
  AssetPtr DeriveFromLibrary(const LegacyNodeRecord& object, const rux::string& name,
                             const LegacyReference& reference);

  void FillAsset(PropertyTableImp& asset, const LegacyNodeRecord& object) const;
  /// Whether `reference`, of the object whose asset is `name`, names that asset in the library being read.
  bool RefersToItself(const rux::string& name, const LegacyReference& reference) const;
  IAssetLibrary* FindOrResolveLibrary(const rux::string& identifier) const;
  std::optional<std::size_t> FindObject(const rux::string& name) const;
  std::optional<std::size_t> FindBaseObject(const LegacyNodeRecord& object) const;

  /// The name of the asset that the object gave; null if it gave none, or is unknown.
  const rux::string* FindAssetName(const rux::string& object_name) const;

  /// False if the connection was not made, or has displaced another. None is made that would close a cycle.
  bool Connect(const rux::string& connected, const LegacyConnection& connection);

  LegacyContext& manager_;
  GeneralLibrary& library_;
  ILegacyXrefResolver* resolver_;
  LegacyScene scene_;
  std::vector<Progress> progress_;
  std::unordered_set<const PropertyTableImp*> assets_;
  // The links that the connections of the scene have made. No other link leads to an asset of the scene, so
  // no other can be part of a cycle.
  AssetLinkGraph link_graph_;
  bool dropped_content_ = false;
};

}  // namespace quorvane::platform::assets
