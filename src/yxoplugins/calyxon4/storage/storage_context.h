#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/assets/asset_context.h"
#include "calyxon4/services/found_file.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/storage/legacy_format.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// The media folder of a library has the name of its file, with this extension.
inline constexpr std::string_view kMediaFolderExtension = ".yxm";

/// That of the library file at `library_path`.
inline rux::string MediaFolderOf(std::string_view library_path) {
  return NormalizePath(ReplaceExtension(library_path, kMediaFolderExtension));
}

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

  /// What the path resolver finds for `path`, which a library file gave, if it is relative, does not climb,
  /// and names a file in a search folder that the host added, in the installed texture library or in
  /// `media_folder`, the library's own. One reached through `media_folder`, by whichever of these folders,
  /// counts only if, with every link followed, it lies inside that folder where it stands (a link at the
  /// folder's own name leads nowhere), and its source is that place, to be read without links. Throws
  /// std::system_error if a disk fails on the way.
  virtual std::optional<FoundFile> ResolveFileReference(std::string_view path,
                                                        std::string_view media_folder) const = 0;

 protected:
  ~StorageContext() = default;
};

}  // namespace quorvane::platform::assets
