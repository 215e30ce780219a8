#include "calyxon4/manager/library_locations.h"

#include <algorithm>

#include "platform/os/environment.h"
#include "platform/os/registry.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kAssetLibraryKey = R"(SOFTWARE\Quorvane\ZELKAssetLibrary)";
constexpr std::string_view kTextureLibraryKey = R"(SOFTWARE\Quorvane\ZELKTextureLibrary)";
constexpr std::string_view kPathValue = "LibraryPaths";

// One cache serves all versions, so the year never changes.
constexpr std::string_view kCacheSubfolder = "/Quorvane/AssetLibrary/2011/Cache/";

constexpr std::int32_t kVersion2014 = 4;

/// Empty if the user has no folder for application data, or the cache folder cannot be made in it.
rux::string CreateDefaultCacheFolder() {
  const rux::string application_data(os::ApplicationDataFolder());
  if (application_data.empty()) return {};
  const rux::string folder = application_data + kCacheSubfolder;
  return rux::fs::recursive_create_dir(folder) == rux::fs::fs_ok ? folder : rux::string();
}

}  // namespace

LibraryLocations::LibraryLocations() { ReadRegistry(); }

void LibraryLocations::ReadRegistry() {
  asset_libraries_ =
      QueryRegistryValues(kAssetLibraryKey, {{"2011", 1}, {"2012", 2}, {"2013", 3}, {"2014", kVersion2014}});
  texture_levels_ = QueryRegistryValues(kTextureLibraryKey, {{"1", 0}, {"2", 1}, {"3", 2}});
}

std::uint64_t LibraryLocations::GetInstalledLibraryCount() const { return asset_libraries_.size(); }

std::optional<rux::string> LibraryLocations::GetInstalledLibraryPath(std::uint64_t index) const {
  if (index >= asset_libraries_.size()) return std::nullopt;
  return asset_libraries_[index].path;
}

std::optional<std::uint32_t> LibraryLocations::GetInstalledLibraryVersion(std::uint64_t index) const {
  if (index >= asset_libraries_.size()) return std::nullopt;
  return static_cast<std::uint32_t>(asset_libraries_[index].number);
}

rux::string LibraryLocations::GetLibraryPath2014() const {
  const auto library = std::ranges::find(asset_libraries_, kVersion2014, &Installation::number);
  return library == asset_libraries_.end() ? rux::string() : library->path;
}

rux::string LibraryLocations::GetTextureLibraryPath() const {
  const auto highest = std::find_if(texture_levels_.rbegin(), texture_levels_.rend(),
                                    [](const Installation& level) { return !level.path.empty(); });
  return highest == texture_levels_.rend() ? rux::string() : highest->path;
}

bool LibraryLocations::IsTextureLibraryInstalled(std::int32_t level) const {
  return std::ranges::find(texture_levels_, level, &Installation::number) != texture_levels_.end();
}

rux::string LibraryLocations::GetCacheFolder() {
  if (cache_folder_.empty()) cache_folder_ = CreateDefaultCacheFolder();
  return cache_folder_;
}

void LibraryLocations::SetCacheFolder(std::string_view folder) { cache_folder_.assign(folder); }

std::vector<LibraryLocations::Installation> LibraryLocations::QueryRegistryValues(
    std::string_view key, std::initializer_list<Subkey> subkeys) {
  std::vector<Installation> installed;
  for (const Subkey& subkey : subkeys) {
    if (const auto path = os::ReadRegistryValue(key, subkey.name, kPathValue)) {
      installed.push_back({subkey.number, rux::fs::to_rux_path(*path)});
    }
  }
  return installed;
}

}  // namespace quorvane::platform::assets
