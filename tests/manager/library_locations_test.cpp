#include "calyxon4/manager/library_locations.h"

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "helpers/files.h"
#include "helpers/process.h"

namespace quorvane::platform::assets {
namespace {

class LibraryLocationsTest : public testing::Test {
 protected:
  LibraryLocations WithRegistry(std::string_view content) {
    disk_.Write("registry.ini", content);
    return {};
  }

  test::TempFolder disk_;
  test::ScopedVariable registry_{"CALYXON_REGISTRY", disk_ / "registry.ini"};
  test::ScopedVariable cache_home_{"XDG_CACHE_HOME", disk_ / "cache"};
};

TEST_F(LibraryLocationsTest, WithoutARegistryNothingIsInstalled) {
  const LibraryLocations locations;
  EXPECT_EQ(locations.GetInstalledLibraryCount(), 0u);
  EXPECT_EQ(locations.GetLibraryPath2014(), "");
  EXPECT_EQ(locations.GetTextureLibraryPath(), "");
  EXPECT_FALSE(locations.IsTextureLibraryInstalled(0));
}

TEST_F(LibraryLocationsTest, ListsTheKnownYearsOldestFirst) {
  LibraryLocations locations = WithRegistry(R"(
[SOFTWARE\Quorvane\ZELKAssetLibrary\2015]
LibraryPaths = /unknown
[SOFTWARE\Quorvane\ZELKAssetLibrary\2014]
LibraryPaths = \opt\new.lib
[SOFTWARE\Quorvane\ZELKAssetLibrary\2013]
OtherValue = /other
[SOFTWARE\Quorvane\ZELKAssetLibrary\2012]
LibraryPaths = /opt/old.lib
)");
  locations.ReadRegistry();

  ASSERT_EQ(locations.GetInstalledLibraryCount(), 2u);
  EXPECT_EQ(locations.GetInstalledLibraryPath(0), "/opt/old.lib");
  EXPECT_EQ(locations.GetInstalledLibraryVersion(0), 2u);
  EXPECT_EQ(locations.GetInstalledLibraryVersion(1), 4u);
  EXPECT_EQ(locations.GetLibraryPath2014(), "/opt/new.lib");
  EXPECT_EQ(locations.GetInstalledLibraryPath(2), std::nullopt);
  EXPECT_EQ(locations.GetInstalledLibraryVersion(2), std::nullopt);
}

TEST_F(LibraryLocationsTest, TheHighestTextureLevelWithAPathWins) {
  const LibraryLocations locations = WithRegistry(R"(
[SOFTWARE\Quorvane\ZELKTextureLibrary\1]
LibraryPaths = /low
[SOFTWARE\Quorvane\ZELKTextureLibrary\2]
LibraryPaths = /medium
[SOFTWARE\Quorvane\ZELKTextureLibrary\3]
LibraryPaths =
[SOFTWARE\Quorvane\ZELKTextureLibrary\4]
LibraryPaths = /unknown
)");
  EXPECT_EQ(locations.GetTextureLibraryPath(), "/medium");
  for (int level : {0, 1, 2}) EXPECT_TRUE(locations.IsTextureLibraryInstalled(level)) << level;
  for (int level : {-1, 3}) EXPECT_FALSE(locations.IsTextureLibraryInstalled(level)) << level;
}

TEST_F(LibraryLocationsTest, TheCacheFolderIsMadeOnDemandAndRetriedAfterAFailure) {
  LibraryLocations locations;
  const std::string obstacle = disk_.Write("cache", "a file");
  EXPECT_EQ(locations.GetCacheFolder(), "");

  std::filesystem::remove(obstacle);
  const std::string expected = disk_ / "cache/Quorvane/AssetLibrary/2011/Cache/";
  EXPECT_EQ(locations.GetCacheFolder().view(), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  EXPECT_EQ(LibraryLocations().GetCacheFolder().view(), expected);
}

TEST_F(LibraryLocationsTest, WithoutAHomeOnlyTheHostCanNameACacheFolder) {
  const test::ScopedVariable no_cache_home("XDG_CACHE_HOME", std::nullopt);
  const test::ScopedVariable no_home("HOME", std::nullopt);
  LibraryLocations locations;
  EXPECT_EQ(locations.GetCacheFolder(), "");

  locations.SetCacheFolder(disk_ / "own");
  EXPECT_EQ(locations.GetCacheFolder().view(), disk_ / "own");
  EXPECT_FALSE(std::filesystem::exists(disk_ / "own"));
}

}  // namespace
}  // namespace quorvane::platform::assets
