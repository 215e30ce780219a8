#pragma once

#include <string_view>

#include "calyxon4/assets/asset_context.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/storage/legacy_format.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// The media folder of a library has the name of its file, with this extension.
inline constexpr std::string_view kMediaFolderExtension = ".yxm";

/// What a storage engine needs of the manager, which outlives it.
class StorageContext : public AssetContext {
 public:
  /// The manager's private temporary folder. Throws if it cannot be made.
  virtual torvek::fs::IVfs& GetTempFs() = 0;

  /// The file of the installed asset library of version 4; empty if there is none.
  virtual rux::string GetLibraryPath2014() const = 0;

  /// The folder beside that file which holds its media and schema files; empty if there is none.
  rux::string GetMediaFolder2014() const {
    const rux::string library = GetLibraryPath2014();
    return library.empty() ? library : ReplaceExtension(library, kMediaFolderExtension);
  }

  virtual LegacyFormat& GetLegacyFormat() = 0;

 protected:
  ~StorageContext() = default;
};

}  // namespace quorvane::platform::assets
