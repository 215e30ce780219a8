#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "legacy/legacy_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;

class LegacyConversionTest : public LegacyTest {
 protected:
  LegacyConversionTest() { LoadDemoSchemas(); }

  /// "Wall", with the texture "Bricks" connected. What a test adds cannot harm them.
  static LegacyScene SoundScene() {
    return LegacyScene()
        .Object("8", "Wall", "Textured", LegacyValue("scalar", "gloss", "0.25"))
        .Object("9", "Bricks", "Bitmap", LegacyValue("scalar", "scale", "3"))
        .Connect("9", "8", "diffuse");
  }

  static void ExpectSoundAssets(const Held<IAssetLibrary>& library) {
    const auto wall = Instantiate(library, "Wall");
    EXPECT_EQ(GetScalar(wall, "gloss"), 0.25);
    EXPECT_EQ(GetScalar(Connected(wall, "diffuse"), "scale"), 3);
  }

  static void ExpectDemoAssets(const Held<IAssetLibrary>& library) {
    EXPECT_EQ(TextOf(library, &IAssetLibrary::GetIdentifier), "Old");
    EXPECT_THAT(PresetNames(library), ElementsAre("Bricks", "Pink", "Red", "Wall"));
    EXPECT_EQ(GetColor(Preset(library, "Red"), "tint"), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(GetColor(Preset(library, "Pink"), "tint"), (Rgba{1, 0.5, 0.5, 1}));
    EXPECT_EQ(GetScalar(Preset(library, "Pink"), "gloss"), 0.25);
    const std::string image = GetText(Connected(Instantiate(library, "Wall"), "diffuse"), "image");
    auto exported = Utf8();
    ASSERT_TRUE(library->ExportResource(exported, Utf8(image), Utf8(), false)) << image;
    EXPECT_EQ(ReadFile(exported.toUTF8()), "image of bricks");
  }

  /// Opens the package in every way, lets `check` look at it, and expects the file not to change.
  void ExpectToStayLegacy(const std::string& zip, auto check) {
    const std::string path = folder_.Write("old.zip", zip);
    for (const auto open : kOpenings) {
      const auto library = Hold(Required((manager().*open)(Utf8(path)), "the library"));
      check(library);
      EXPECT_FALSE(Save(library));
      EXPECT_EQ(library->Reload(), library->IsWorkingCopy());
      check(library);
    }
    EXPECT_TRUE(ReadFile(path) == zip);
  }

  static constexpr IAssetLibrary* (IAssetLibraryManager::*kOpenings[])(
      const quorvane::platform::core::string::IString&) = {
      &IAssetLibraryManager::OpenAssetLibrary,
      &IAssetLibraryManager::OpenAssetLibraryForWriting,
      &IAssetLibraryManager::OpenAssetLibraryWorkingCopy,
      &IAssetLibraryManager::OpenAssetLibraryWorkingCopyForWriting,
  };
};

TEST_F(LegacyConversionTest, OpeningConvertsTheFileWhichThenNeedsNoInstalledSchema) {
  const std::string path = folder_.Write("old.zip", DemoLegacyLibrary());
  EXPECT_TRUE(manager().IsLegacyMaterialLibrary(Utf8(path)));
  EXPECT_TRUE(HasLegacyContent());

  ExpectDemoAssets(Open("old.zip"));
  EXPECT_FALSE(HasLegacyContent());
  EXPECT_TRUE(UnzipAccepts(ReadFile(path)));
  EXPECT_FALSE(manager().IsLegacyMaterialLibrary(Utf8(path)));

  RestartManager();
  ExpectDemoAssets(Open("old.zip"));
}

TEST_F(LegacyConversionTest, ConvertedLibraryCanBeSavedOnlyByAWriter) {
  const std::string zip = DemoLegacyLibrary();
  const bool writes[] = {false, true, false, true};
  for (std::size_t i = 0; i < std::size(kOpenings); ++i) {
    SCOPED_TRACE(i);
    const std::string path = folder_.Write("old.zip", zip);
    {
      const auto library = Hold(Required((manager().*kOpenings[i])(Utf8(path)), "the library"));
      ExpectDemoAssets(library);
      EXPECT_EQ(Save(library), writes[i]);
    }
    if (writes[i]) {
      EXPECT_FALSE(HasLegacyContent());
    }
    ExpectDemoAssets(Open("old.zip"));
  }
}

TEST_F(LegacyConversionTest, ReadOnlyFileIsReadButNotConverted) {
  const std::string zip = DemoLegacyLibrary();
  const std::string path = folder_.Write("old.zip", zip);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ExpectDemoAssets(Open("old.zip"));
  EXPECT_TRUE(ReadFile(path) == zip);
}

TEST_F(LegacyConversionTest, OnlyMaterialLibrariesOtherThanTheSystemsAreConverted) {
  LegacyScene scene = SoundScene();
  const quorvane::platform::core::string::WideString system_id(
      IAssetLibraryManager::kSystemLibraryIdentifier);
  ExpectToStayLegacy(scene.Package(system_id.toUTF8()), ExpectSoundAssets);
  scene.is_material_library = false;
  ExpectToStayLegacy(scene.Package(), ExpectSoundAssets);
}

TEST_F(LegacyConversionTest, SchemasAreFoundInTheSearchFolders) {
  RestartManager();
  folder_.Write("schema_files/CommonSchema.xml", kCommonSchemaXml);
  folder_.Write("schema_files/DemoSchema.xml", SchemaXml("DemoSchema", kDemoProperties));
  folder_.Write("schema_files/TexturedSchema.xml",
                SchemaXml("TexturedSchema", kTexturedProperties, "DemoSchema"));
  folder_.Write("schema_files/BitmapSchema.xml",
                SchemaXml("BitmapSchema", kBitmapProperties, "CommonSchema", "texture"));
  manager().GetPathResolver()->AddSearchPath(Utf8(folder_.path()));
  ExpectDemoAssets(OpenPackage(DemoLegacyLibrary()));
  EXPECT_FALSE(HasLegacyContent());

  RestartManager();
  ExpectDemoAssets(Open("old.zip"));
}

TEST_F(LegacyConversionTest, SceneThatLosesAnythingIsLeftAsItIs) {
  LoadSchema("OddSchema", R"(
      <Reference id="listed" definitionIteratorData="true" allowconnectedassets="single"/>
      <Reference id="shared" readonly="true" allowconnectedassets="single"/>)");
  const auto with_object = [](const std::string& family) {
    return SoundScene().Object("2", "Extra", family);
  };
  const auto open_library = Create("source.zip", "Source");
  const std::map<std::string, LegacyScene> scenes = {
      {"unknown schema", with_object("Missing")},
      {"unknown base", with_object("Demo").Derive("2", "77")},
      {"base that is dropped", with_object("Demo").Object("3", "Base", "Missing").Derive("2", "3")},
      {"own base", with_object("Demo").Derive("2", "2")},
      {"into a cycle", with_object("Demo")
                           .Object("3", "A", "Demo")
                           .Object("4", "B", "Demo")
                           .Derive("2", "3")
                           .Derive("3", "4")
                           .Derive("4", "3")},
      {"reference without library and schema", with_object("Missing").Refer("2", "Gone", "X")},
      {"reference to a library that is not open", with_object("Demo").Refer("2", "Gone", "X")},
      {"reference to a definition that the open library lacks",
       with_object("Demo").Refer("2", "Source", "X")},
      {"two objects of one name", with_object("Demo").Object("3", "Extra", "Bitmap")},
      {"unknown connected object", SoundScene().Connect("1", "8", "diffuse")},
      {"unknown owner", with_object("Bitmap").Connect("2", "77", "diffuse")},
      {"unknown property", with_object("Bitmap").Connect("2", "8", "nothing")},
      {"property without connections", with_object("Bitmap").Connect("2", "8", "gloss")},
      {"connected to itself", with_object("Textured").Connect("2", "2", "diffuse")},
      {"connections in a cycle", with_object("Textured")
                                     .Object("3", "B", "Textured")
                                     .Connect("2", "3", "diffuse")
                                     .Connect("3", "2", "diffuse")},
      {"displaced connection", with_object("Bitmap").Connect("2", "8", "diffuse")},
      {"connection that records do not hold", with_object("Odd").Connect("9", "2", "listed")},
      {"connection of a read-only property", with_object("Odd").Connect("9", "2", "shared")},
  };
  for (const auto& [name, scene] : scenes) {
    SCOPED_TRACE(name);
    ExpectToStayLegacy(scene.Package(), ExpectSoundAssets);
  }
}

TEST_F(LegacyConversionTest, ConnectionThatWouldCloseACycleIsTheOnlyOneLeftOut) {
  // Pairs are made in the order of their connected objects' names: the last pair of a cycle is left out.
  struct Case {
    std::string name;
    LegacyScene scene;
    std::map<std::string, double> connected_gloss;  ///< By owner; 0 for nothing connected.
  };
  const auto with_objects = [](int count) {
    LegacyScene scene = SoundScene();
    for (int i = 0; i < count; ++i) {
      const std::string id = std::to_string(i + 2);
      scene.Object(id, "A" + id, "Textured", LegacyValue("scalar", "gloss", "0." + id));
    }
    return scene;
  };
  const Case cases[] = {
      {"two assets",
       with_objects(2).Connect("2", "3", "diffuse").Connect("3", "2", "diffuse"),
       {{"A2", 0}, {"A3", 0.2}}},
      {"three assets",
       with_objects(3).Connect("2", "3", "diffuse").Connect("3", "4", "diffuse").Connect("4", "2", "diffuse"),
       {{"A2", 0}, {"A3", 0.2}, {"A4", 0.3}}},
      {"behind a chain",
       with_objects(4)
           .Connect("2", "3", "diffuse")
           .Connect("3", "4", "diffuse")
           .Connect("4", "5", "diffuse")
           .Connect("4", "2", "diffuse"),
       {{"A2", 0}, {"A3", 0.2}, {"A4", 0.3}, {"A5", 0.4}}},
      {"through a link that was displaced",
       with_objects(3).Connect("2", "4", "diffuse").Connect("3", "4", "diffuse").Connect("4", "2", "diffuse"),
       {{"A2", 0.4}, {"A3", 0}, {"A4", 0.3}}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ExpectToStayLegacy(each.scene.Package(), [&](const Held<IAssetLibrary>& library) {
      ExpectSoundAssets(library);
      for (const auto& [owner, gloss] : each.connected_gloss) {
        const auto connected = Connected(Instantiate(library, owner), "diffuse");
        EXPECT_EQ(connected ? GetScalar(connected, "gloss") : 0, gloss) << owner;
      }
    });
  }
}

TEST_F(LegacyConversionTest, RefusedCommitLeavesTheFileAndTheValues) {
  // No schema file can hold this default, so the commit refuses after the embedded files have been moved.
  ASSERT_TRUE(Schema("DemoSchema")->AddStringProperty(Utf8("unstorable"), {}, Utf8(), Utf8("\x01")));
  ExpectToStayLegacy(DemoLegacyLibrary(), [](const Held<IAssetLibrary>& library) {
    ExpectDemoAssets(library);
    EXPECT_EQ(GetText(Preset(library, "Bricks"), "image"), "qel:?asset=/yxo/Old/resources/5/0_bricks_png");
  });
}

TEST_F(LegacyConversionTest, OddButCompleteScenesConvert) {
  LegacyScene indented = SoundScene();
  for (std::string* group : {&indented.objects, &indented.connecting}) {
    for (std::size_t at = 0; (at = group->find("><", at)) != std::string::npos; ++at) {
      group->insert(at + 1, "\n  ");
    }
  }
  LegacyScene structural = SoundScene();
  structural.objects +=
      R"(<node name="1"><string name="ClassID">KYxoNode</string></node><node/><link name="x"/>)";
  const std::map<std::string, LegacyScene> scenes = {
      {"indented", indented},
      {"objects that are no assets", structural},
      {"repeated connection", SoundScene().Connect("9", "8", "diffuse")},
      {"shared texture", SoundScene().Object("2", "Floor", "Textured").Connect("9", "2", "diffuse")},
      {"chain of connections", SoundScene()
                                   .Object("2", "A", "Textured")
                                   .Object("3", "B", "Textured")
                                   .Object("4", "C", "Textured")
                                   .Connect("3", "4", "diffuse")
                                   .Connect("2", "3", "diffuse")},
      {"name that is a path", SoundScene().Object("2", "../..", "Demo")},
      {"empty name", SoundScene().Object("2", "", "Demo")},
      {"reference to its own definition", SoundScene().Object("2", "Self", "Demo").Refer("2", "Old", "Self")},
  };
  for (const auto& [name, scene] : scenes) {
    SCOPED_TRACE(name);
    const std::vector<std::string> names = PresetNames(OpenPackage(scene.Package()));
    EXPECT_FALSE(HasLegacyContent());
    const auto library = Open("old.zip");
    EXPECT_EQ(PresetNames(library), names);
    ExpectSoundAssets(library);
  }
}

TEST_F(LegacyConversionTest, InstanceBeforeItsBaseKeepsTheSchemaOfThatBase) {
  OpenPackage(LegacyScene()
                  .Object("2", "Instance", "Missing", LegacyValue("string", "BaseSchema", "BitmapSchema"))
                  .Object("3", "Base", "Demo", LegacyValue("scalar", "gloss", "0.25"))
                  .Derive("2", "3")
                  .Package());
  EXPECT_FALSE(HasLegacyContent());
  EXPECT_EQ(GetScalar(Preset(Open("old.zip"), "Instance"), "gloss"), 0.25);
}

TEST_F(LegacyConversionTest, LongChainsNeedNoDeepStack) {
  constexpr int kLength = 10000;
  LegacyScene scene;
  for (int i = 0; i < kLength; ++i) {
    const std::string id = std::to_string(i);
    const std::string next = std::to_string(i + 1);
    scene.Object(id, id, "Textured").Derive(id, next).Connect(next, id, "diffuse");
  }
  scene.Object(std::to_string(kLength), "last", "Textured", LegacyValue("scalar", "gloss", "0.25"));
  OpenPackage(scene.Package());
  EXPECT_FALSE(HasLegacyContent());
  EXPECT_EQ(GetScalar(Preset(Open("old.zip"), "0"), "gloss"), 0.25);
}

TEST_F(LegacyConversionTest, MalformedSceneIsRefusedAndLeftAsItIs) {
  LoadGenericSchemas();
  const auto with_object = [](const std::string& values) {
    LegacyScene scene = SoundScene();
    scene.objects += "<node>" + LegacyValue("string", "ClassID", "X") + values + "</node>";
    return scene.Package();
  };
  const std::map<std::string, std::string> packages = {
      {"no scene", MakeZipOf({{"yxo/Old/directory.xml", "<root/>"}})},
      {"empty scene", SoundScene().Package("Old", {{"objects.xml", ""}})},
      {"truncated", SoundScene().Package("Old", {{"objects.xml", SoundScene().Xml().substr(0, 400)}})},
      {"no name", with_object("")},
      {"no schema", with_object(LegacyValue("string", "fullname", "x"))},
      {"incomplete colour",
       SoundScene()
           .Object("2", "X", "Generic", LegacyValue("string", "gradient_Color", "1 1 1 1 1"))
           .Package()},
      {"three nodes", SoundScene().Refer("2", "3", "<node/>").Package()},
  };
  for (const auto& [name, zip] : packages) {
    SCOPED_TRACE(name);
    const std::string path = folder_.Write("old.zip", zip);
    for (const auto open : kOpenings) EXPECT_FALSE(Hold((manager().*open)(Utf8(path))));
    EXPECT_FALSE(manager().IsLegacyMaterialLibrary(Utf8(path)));
    EXPECT_THROW(Deserialize(zip), std::runtime_error);
    EXPECT_TRUE(ReadFile(path) == zip);
  }
}

}  // namespace
}  // namespace test
