#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "calyxon4/properties/asset_kind.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

class CalyxonTypeRegistry;
class ILocalizationManagerImp;
class PropertyTableImp;

/// What properties and assets need of the manager that made them. An asset may outlive it, but can then only
/// be released.
class PropertyContext {
 public:
  virtual CalyxonTypeRegistry& TypeRegistry() = 0;
  virtual ILocalizationManagerImp& Localization() = 0;

  /// The folder of the installed texture library, with '/' separators; empty if there is none.
  virtual rux::string TextureLibraryRoot() = 0;

  /// The relative paths at which the texture sets have a file of that name.
  virtual std::vector<rux::string> ProbeTexturePaths(std::string_view file_name) = 0;

  /// A bare object of the asset class for `kind`. Only CreateAssetByKind calls it.
  virtual std::unique_ptr<PropertyTableImp> MakeAsset(AssetKind kind) = 0;

 protected:
  ~PropertyContext() = default;
};

}  // namespace quorvane::platform::assets
