#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Where the system's libraries are installed on this machine, and the user's cache folder. Paths from the
/// registry have '/' separators.
class LibraryLocations {
 public:
  /// Reads the registry.
  LibraryLocations();

  /// Replaces what is known of installed libraries. What the registry does not have is not installed.
  void ReadRegistry();

  /// The installed asset libraries are listed oldest first.
  std::uint64_t GetInstalledLibraryCount() const;

  /// Nothing if `index` is not below the count.
  std::optional<rux::string> GetInstalledLibraryPath(std::uint64_t index) const;

  /// 1 for the library of 2011, up to 4 for that of 2014. Nothing if `index` is not below the count.
  std::optional<std::uint32_t> GetInstalledLibraryVersion(std::uint64_t index) const;

  /// Empty if that library is not installed.
  rux::string GetLibraryPath2014() const;

  /// The path of the highest installed level that has one; empty if none has.
  rux::string GetTextureLibraryPath() const;

  /// The levels are 0 to 2.
  bool IsTextureLibraryInstalled(std::int32_t level) const;

  /// The folder that was set, else the default one, which is created on the first call. Empty if that fails;
  /// the next call tries again.
  rux::string GetCacheFolder();

  /// Takes `folder` as it is and creates nothing. The empty string goes back to the default.
  void SetCacheFolder(std::string_view folder);

 private:
  struct Subkey {
    std::string_view name;
    std::int32_t number;  ///< The version of an asset library, or the level of the texture library.
  };

  struct Installation {
    std::int32_t number;
    rux::string path;
  };

  /// Those of the `subkeys` that have a path, which may be empty, in their order.
  static std::vector<Installation> QueryRegistryValues(std::string_view key,
                                                       std::initializer_list<Subkey> subkeys);

  std::vector<Installation> asset_libraries_;
  std::vector<Installation> texture_levels_;
  rux::string cache_folder_;
};

}  // namespace quorvane::platform::assets
