#pragma once

#include <memory>
#include <string_view>

#include "calyxon4/properties/property_table_imp.h"
#include "quorvane/platform/assets/asset_library.h"
#include "quorvane/platform/assets/asset_library_manager.h"

namespace quorvane::platform::assets {

/// The loaded preset `identifier` of any library; null if it has none, or its schema is unknown.
AssetPtr FindDefinitionById(IAssetLibrary& library, std::string_view identifier);

/// Access to the system asset library, whose definitions every reader of the legacy layout has. If it has to
/// open the library, that stays open for as long as this object lives.
class SystemLibrary {
 public:
  explicit SystemLibrary(IAssetLibraryManager& manager) : manager_(manager) {}

  /// The one that is open, else the installed library of the highest version; null if there is neither.
  IAssetLibrary* GetSystemLibrary();

  /// The definition that is named for the family of `schema`, or else of the nearest of its base schemas that
  /// has one. Null if there is none, or no library.
  AssetPtr FindDefinition(const PropertyTableImp* schema);

 private:
  struct Closer {
    void operator()(IAssetLibrary* library) const { manager->CloseAssetLibrary(library); }
    IAssetLibraryManager* manager;
  };
  using OpenLibrary = std::unique_ptr<IAssetLibrary, Closer>;

  OpenLibrary OpenNewestInstalled() const;

  IAssetLibraryManager& manager_;
  OpenLibrary opened_;
};

}  // namespace quorvane::platform::assets
