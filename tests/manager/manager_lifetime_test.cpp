#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "calyxon4/manager/asset_library_manager.h"
#include "helpers/manager_fixture.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::MatchesRegex;

class ManagerLifetimeTest : public ManagerTest {};

TEST(ManagerUseTest, OnlyTheLastShutdownDestroysTheManager) {
  IAssetLibraryManager* manager = GetIAssetLibraryManager();
  ASSERT_NE(manager->CreateSchema(Utf8("CommonSchema"), Utf8(), Utf8(), Utf8(), nullptr), nullptr);
  EXPECT_TRUE(manager->Initialize());
  EXPECT_TRUE(manager->Initialize());

  AssetLibraryManager other;
  EXPECT_TRUE(other.Initialize());
  EXPECT_TRUE(other.Shutdown());
  EXPECT_TRUE(other.Shutdown());

  EXPECT_FALSE(manager->Shutdown());
  EXPECT_EQ(GetIAssetLibraryManager()->GetSchemaCount(), 1);
  EXPECT_TRUE(manager->Shutdown());

  manager = GetIAssetLibraryManager();
  EXPECT_EQ(manager->GetSchemaCount(), 0);
  EXPECT_TRUE(manager->Shutdown()) << "without an Initialize";
}

TEST_F(ManagerLifetimeTest, ShutdownWaitsForLibrariesButNotForAssets) {
  LoadDemoSchemas();
  const auto survivor = NewInstance();
  {
    const auto library = Create("a.zip");
    manager().Initialize();
    EXPECT_FALSE(manager().Shutdown());
  }
  EXPECT_FALSE(manager().Shutdown()) << "the refusal must not have counted";
  RestartManager();
}

TEST_F(ManagerLifetimeTest, FactoriesRefuseContradictionsAndKeepWhatTheHostCannotCount) {
  EXPECT_EQ(IBounds::Create(true, 2, true, true, 1, true, 0, false), nullptr);
  EXPECT_EQ(IBounds::Create(true, 1, true, true, 1, false, 0, false), nullptr);
  EXPECT_EQ(IChoice::Create(Utf8(""), 0, Utf8("label")), nullptr);
  EXPECT_EQ(IChoice::Create(Utf8("name"), -1, Utf8("label")), nullptr);

  const IBounds* bounds = IBounds::Create(true, 1, false, false, 7, true, 0.25, false);
  ASSERT_NE(bounds, nullptr);
  EXPECT_FALSE(bounds->IsInBounds(1));
  EXPECT_TRUE(bounds->IsInBounds(8));
  EXPECT_EQ(bounds->GetIncrementSize(), 0.25);
  EXPECT_EQ(IBounds::Create(true, 2, true, true, 1, true, 0, true)->GetMaximum(), 1);

  IChoiceList* choices = IChoiceList::Create();
  EXPECT_TRUE(choices->AddChoice(IChoice::Create(Utf8("matte"), 0, Utf8("Matte"))));
  const std::unique_ptr<IChoice> refused(IChoice::Create(Utf8("matte"), 1, Utf8()));
  EXPECT_FALSE(choices->AddChoice(refused.get()));
  EXPECT_EQ(TextOf(choices->GetChoice(0), &IChoice::GetName), "matte");
}

TEST_F(ManagerLifetimeTest, AnswersWhatTheRegistryHadAtItsStart) {
  UTF8String path("untouched");
  std::uint32_t version = 99;
  EXPECT_FALSE(manager().GetInstalledLibraryPath(0, path));
  EXPECT_FALSE(manager().GetInstalledLibraryVersion(0, version));
  EXPECT_FALSE(manager().GetTextureLibraryPath(path));
  EXPECT_EQ(path, "untouched");
  EXPECT_EQ(version, 99);

  RestartWithRegistry(
      "[SOFTWARE\\Quorvane\\ZELKAssetLibrary\\2013]\nLibraryPaths=/opt/system.zip\n"
      "[SOFTWARE\\Quorvane\\ZELKTextureLibrary\\2]\nLibraryPaths=/opt/textures\n");
  EXPECT_EQ(manager().GetInstalledLibraryCount(), 1);
  EXPECT_TRUE(manager().GetInstalledLibraryPath(0, path));
  EXPECT_EQ(path, "/opt/system.zip");
  EXPECT_TRUE(manager().GetInstalledLibraryVersion(0, version));
  EXPECT_EQ(version, 3);
  EXPECT_TRUE(manager().GetTextureLibraryPath(path));
  EXPECT_EQ(path, "/opt/textures");
  EXPECT_TRUE(manager().IsTextureLibraryInstalled(1));
  EXPECT_FALSE(manager().IsTextureLibraryInstalled(2));

  manager().SetCacheFolder(Utf8("/no/such/cache"));
  EXPECT_EQ(TextOf(&manager(), &IAssetLibraryManager::GetCacheFolder), "/no/such/cache");
}

class TemporaryFolderTest : public testing::Test {
 protected:
  /// The path of `folder` below the temporary root.
  std::string Place(TemporaryFolder& folder) {
    return std::string(folder.Get().resourcePath().view().substr(root_.path().size()));
  }

  const TempFolder root_;
  const TempFolder elsewhere_;
  const ScopedVariable variable_{"TMPDIR", root_.path()};
};

TEST_F(TemporaryFolderTest, IsPrivateMadeOnDemandAndRemovedWithoutFollowingLinks) {
  const std::string kept = elsewhere_.Write("kept", "x");
  {
    TemporaryFolder folder;
    EXPECT_THAT(FolderListing(root_.path()), ElementsAre());
    const std::string place = Place(folder);
    EXPECT_THAT(place, MatchesRegex("/calyxonrun/mgr40_[0-9a-z]+/"));
    EXPECT_EQ(Place(folder), place);

    const std::string path = root_.path() + place;
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_all);
    EXPECT_THAT(FolderListing(path), ElementsAre(".copy", ".marked"));
    std::filesystem::create_directory_symlink(elsewhere_.path(), path + "link");
  }
  EXPECT_THAT(FolderListing(root_ / "calyxonrun"), ElementsAre());
  EXPECT_EQ(ReadFile(kept), "x");
}

TEST_F(TemporaryFolderTest, AvoidsASharedFolderThatIsAFileOrALink) {
  root_.Write("calyxonrun", "");
  TemporaryFolder beside_file;
  EXPECT_THAT(Place(beside_file), MatchesRegex("/mgr40_[0-9a-z]+/"));

  std::filesystem::remove(root_ / "calyxonrun");
  std::filesystem::create_directory_symlink(elsewhere_.path(), root_ / "calyxonrun");
  TemporaryFolder beside_link;
  EXPECT_THAT(Place(beside_link), MatchesRegex("/mgr40_[0-9a-z]+/"));
}

TEST_F(TemporaryFolderTest, TriesAgainAfterAFailure) {
  const ScopedVariable missing_root("TMPDIR", root_ / "later");
  TemporaryFolder folder;
  EXPECT_THAT([&] { folder.Get(); }, ThrowsAt<calyxon_temp_dir_error>(378, "failed to create temp dir"));

  std::filesystem::create_directory(root_ / "later");
  EXPECT_THAT(Place(folder), MatchesRegex("/later/calyxonrun/mgr40_.+"));
}

}  // namespace
}  // namespace quorvane::platform::assets
