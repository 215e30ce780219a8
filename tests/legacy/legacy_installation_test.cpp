#include <string>

#include <gmock/gmock.h>

#include "legacy/legacy_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A machine with an installed asset library and texture library, on which no schema has been loaded.
class LegacyInstallationTest : public LegacyTest {
 protected:
  LegacyInstallationTest() {
    InstallSchema("CommonSchema", kCommonSchemaXml);
    InstallSchema("DemoSchema", SchemaXml("DemoSchema", kDemoProperties));
    InstallSchema("TexturedSchema", SchemaXml("TexturedSchema", kTexturedProperties, "DemoSchema"));
    InstallSchema("UnifiedBitmapSchema",
                  SchemaXml("UnifiedBitmapSchema", kUnifiedBitmapProperties, "CommonSchema", "texture"));
    RestartWithRegistry(InstalledLibraries("2014", Path("system.zip")) +
                        "[SOFTWARE\\Quorvane\\ZELKTextureLibrary\\3]\nLibraryPaths=" + Path("textures"));
  }

  void InstallSchema(const std::string& id, std::string_view xml) {
    folder_.Write("system.yxm/schema_files/" + id + ".xml", xml);
  }

  /// Installs `file` in the texture sets 1 and 3, and answers a scene from a machine that had it in set 2.
  /// What is found for a name lasts as long as the process, so each test needs its own.
  LegacyScene SceneWithInstalledBitmap(const std::string& file) {
    folder_.Write("textures/1/Mats/" + file, "small");
    folder_.Write("textures/3/Mats/" + file, "large");
    return LegacyScene()
        .Object("2", "Wall", "Textured", LegacyValue("scalar", "gloss", "0.25"))
        .Object("3", "Bricks", "UnifiedBitmap",
                LegacyValue("string", "unifiedbitmap_Bitmap", "2/Mats/" + file))
        .Connect("3", "2", "diffuse");
  }

  static void ExpectWall(const Held<IAssetLibrary>& library, const std::string& file) {
    const auto wall = Instantiate(library, "Wall");
    EXPECT_EQ(GetScalar(wall, "gloss"), 0.25);
    EXPECT_THAT(GetTexts(Connected(wall, "diffuse"), "unifiedbitmap_Bitmap"),
                ElementsAre("1/Mats/" + file, "3/Mats/" + file));
  }
};

TEST_F(LegacyInstallationTest, FirstLibraryToBeOpenedFindsInstalledSchemasAndTextures) {
  ExpectWall(OpenPackage(SceneWithInstalledBitmap("first.png").Package()), "first.png");
  EXPECT_FALSE(HasLegacyContent());

  // By its file name, so that every machine looks in its own texture library.
  EXPECT_THAT(ZipFiles(ReadFile(Path("old.zip"))).at("Old/AssetData/InstanceProperties.bin"),
              HasSubstr(std::string("\x01\x09\0\0\0", 5) + "first.png"));

  RestartWithRegistry("");
  EXPECT_EQ(GetScalar(Instantiate(Open("old.zip"), "Wall"), "gloss"), 0.25);
}

TEST_F(LegacyInstallationTest, AskingWhetherAFileIsLegacyDoesNotHideItsTextures) {
  const std::string path = folder_.Write("old.zip", SceneWithInstalledBitmap("asked.png").Package());
  EXPECT_TRUE(manager().IsLegacyMaterialLibrary(Utf8(path)));
  ExpectWall(Open("old.zip"), "asked.png");
  EXPECT_FALSE(HasLegacyContent());
}

TEST_F(LegacyInstallationTest, SchemasOfAnOpenLibraryAreCompletedFromTheInstalledFiles) {
  LoadSchema("DemoSchema", std::string(kDemoProperties) + R"(<Float id="added" val="4"/>)");
  {
    const auto system = Create("system.zip", "System");
    const auto material = NewInstance();
    SetScalar(material, "added", 5);
    ASSERT_TRUE(AddPreset(system, "Demo-001", material) && Save(system));
  }
  RestartManager();
  {
    const auto system = Open("system.zip");
    OpenPackage(SceneWithInstalledBitmap("second.png")
                    .Object("4", "Derived", "Demo", LegacyValue("scalar", "gloss", "0.75"))
                    .Refer("4", "System", "Demo-001")
                    .Package());
  }
  EXPECT_FALSE(HasLegacyContent());

  RestartManager();
  const auto library = Open("old.zip");
  ExpectWall(library, "second.png");
  EXPECT_EQ(GetScalar(Preset(library, "Wall"), "added"), 4);
  EXPECT_EQ(GetScalar(Preset(library, "Derived"), "added"), 5);
  EXPECT_EQ(GetScalar(Preset(library, "Derived"), "gloss"), 0.75);
}

TEST_F(LegacyInstallationTest, SchemaThatIsNotInstalledWholeLeavesTheFileAsItIs) {
  InstallSchema("BaselessSchema", SchemaXml("BaselessSchema", "", "MissingSchema"));
  folder_.Write("search/schema_files/SearchedSchema.xml", SchemaXml("SearchedSchema", ""));
  folder_.Write("search/schema_files/CommonSchema.xml", kCommonSchemaXml);
  manager().GetPathResolver()->AddSearchPath(Utf8(Path("search")));

  for (const char* family : {"Baseless", "Searched"}) {
    SCOPED_TRACE(family);
    const std::string zip = SceneWithInstalledBitmap("kept.png").Object("4", "Extra", family).Package();
    const auto library = OpenPackage(zip);
    EXPECT_THAT(PresetNames(library), ElementsAre("Bricks", "Wall"));
    ExpectWall(library, "kept.png");
    EXPECT_TRUE(ReadFile(Path("old.zip")) == zip);
  }
}

}  // namespace
}  // namespace test
