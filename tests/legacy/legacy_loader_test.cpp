#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "legacy/legacy_fixture.h"

namespace test {
namespace {

using quorvane::platform::assets::LegacyXrefTarget;
using testing::ElementsAre;

class LegacyLoaderTest : public LegacyTest {
 protected:
  LegacyLoaderTest() { LoadGenericSchemas(); }

  /// An instance with these values over the defaults of "GenericSchema".
  Held<IAssetInstance> Load(const std::string& values) {
    return Deserialize(LegacyScene()
                           .Object("2", "Base", "Generic")
                           .Object("3", "Loaded", "Generic", values)
                           .Derive("3", "2")
                           .Package())
        .Get("Loaded");
  }

  /// The library "Source", whose only preset, "Shiny" unless told otherwise, has glossiness 0.75 and a
  /// texture.
  void SaveSourceLibrary(std::string_view preset = "Shiny") {
    const auto library = Create("source.zip", "Source");
    const auto material = NewInstance("GenericSchema");
    SetScalar(material, "generic_glossiness", 0.75);
    Connect(material, "generic_diffuse", NewInstance("UnifiedBitmapSchema"));
    ASSERT_TRUE(AddPreset(library, preset, material) && Save(library));
  }
};

struct RecordingResolver final : ILegacyXrefResolver {
  IAssetLibrary* Resolve(const LegacyXrefTarget* target) override {
    asked.push_back(target->name.toUTF8() + "|" + target->path.toUTF8() + "|" +
                    std::to_string(target->version));
    return answer ? answer() : nullptr;
  }

  std::vector<std::string> asked;
  std::function<IAssetLibrary*()> answer;
};

TEST_F(LegacyLoaderTest, ReadsSpellingsThatTheWriterNeverUses) {
  const auto asset = Load(
      LegacyValue("bool", "generic_is_metal", "") + LegacyValue("uint8", "generic_reflection_depth", " 9 x") +
      LegacyValue("double", "generic_glossiness", R"(<name locale="unit">mm</name><val>1e-2</val>)") +
      LegacyValue("scalar", "length", "4") + LegacyValue("vector4", "Translation", "1 2 3 4") +
      LegacyValue("vector3", "gradient_Color", "1 0 0 1  0 1 0 0.5 ") +
      LegacyValue("binary", "Settings", "YW\nJj") +
      LegacyValue("uri", "Location", "<val>a</val><val>b</val>") + LegacyValue("scalar", "renamed", "8"));

  EXPECT_TRUE(GetBoolean(asset, "generic_is_metal"));
  EXPECT_EQ(GetInteger(asset, "generic_refl_depth"), 9);
  EXPECT_EQ(GetScalar(asset, "generic_glossiness"), 0.01);
  EXPECT_EQ(GetScalar(asset, "length"), 4);
  EXPECT_EQ(ValueOf(asset, "length").GetUnits(), 8206U);
  EXPECT_EQ(GetScalar(asset, "Translation", 2), 3);
  EXPECT_EQ(GetColor(asset, "gradient_Color", 1), (Rgba{0, 1, 0, 0.5}));
  const auto& binary = ValueOf<IProperty::IBinaryValue>(asset, "Settings");
  EXPECT_EQ(std::string(static_cast<const char*>(binary.GetData(0)), binary.GetSize(0)), "abc");
  EXPECT_EQ(GetText(asset, "Location"), "a");
  EXPECT_EQ(GetScalar(asset, "renamed"), 8);
}

TEST_F(LegacyLoaderTest, ValuesThatDoNotFitLeaveTheDefaults) {
  const std::map<std::string, std::vector<std::string>> misfits = {
      {"string",
       {"generic_is_metal", "mode", "tiling", "length", "Translation", "generic_diffuse", "Settings"}},
      {"uri", {"gradient_Color", "gradient_Position", "generic_bump_map"}},
      {"bool", {"generic_refl_depth", "Location", "keyword", "generic_glossiness", "generic_bump_map"}},
      {"int32", {"generic_is_metal", "gradient_Position", "length", "Location", "generic_bump_map"}},
      {"scalar", {"tiling", "mode", "Translation", "generic_diffuse", "gradient_Color", "contrast"}},
      {"vector4", {"generic_diffuse", "Translation", "generic_glossiness", "gradient_Position", "keyword"}},
      {"binary", {"Location", "generic_is_metal", "tiling", "no such property"}},
  };
  const auto defaults = Load("");
  for (const auto& [keyword, names] : misfits) {
    std::string values;
    for (const std::string& name : names) values += LegacyValue(keyword, name, "4 4");
    const auto asset = Load(values);
    for (const std::string& name : PropertyNames(defaults)) {
      EXPECT_TRUE(PropertyOf(asset, name).IsEqual(&PropertyOf(defaults, name))) << keyword << " on " << name;
    }
  }
  EXPECT_EQ(GetScalar(Schema("GenericSchema"), "contrast"), 1);
}

TEST_F(LegacyLoaderTest, HidesFlaggedObjectsUnlessTheyAreConnected) {
  const std::string flagged = LegacyValue("uint32", "object flags", "9");
  const auto library =
      OpenPackage(LegacyScene()
                      .Object("2", "Flagged", "Generic", flagged)
                      .Object("3", "Other", "Generic", LegacyValue("uint32", "object flags", "7"))
                      .Object("4", "Texture", "UnifiedBitmap", flagged)
                      .Connect("4", "2", "generic_diffuse")
                      .Package());
  EXPECT_TRUE(Preset(library, "Flagged")->IsHidden());
  EXPECT_FALSE(Preset(library, "Other")->IsHidden());
  EXPECT_FALSE(Preset(library, "Texture")->IsHidden());
}

TEST_F(LegacyLoaderTest, LooksUpLibraryBitmapsAgainAndIgnoresMapChannels) {
  const std::string paths = "<val>1/Mats/absent.png</val><val>2/Mats/absent.png</val>";
  const auto library =
      OpenPackage(LegacyScene()
                      .Object("2", "Installed", "UnifiedBitmap",
                              LegacyValue("string", "unifiedbitmap_Bitmap", paths) +
                                  LegacyValue("int32", "texture_MapChannel", "4"))
                      .Object("3", "Own", "UnifiedBitmap",
                              LegacyValue("string", "unifiedbitmap_Bitmap", R"(C:\my\own.png)"))
                      .Package());
  EXPECT_THAT(GetTexts(Preset(library, "Installed"), "unifiedbitmap_Bitmap"), ElementsAre("absent.png"));
  EXPECT_EQ(GetInteger(Preset(library, "Installed"), "texture_MapChannel"), 1);
  EXPECT_THAT(GetTexts(Preset(library, "Own"), "unifiedbitmap_Bitmap"), ElementsAre(R"(C:\my\own.png)"));
}

TEST_F(LegacyLoaderTest, ReferenceTakesTheValuesOfAnOpenLibraryButNotItsConnections) {
  SaveSourceLibrary();
  {
    const auto source = Open("source.zip");
    OpenPackage(LegacyScene()
                    .Object("2", "Derived", "Generic", LegacyValue("scalar", "scale", "8"))
                    .Refer("2", "Source", "Shiny")
                    .Package());
  }
  RestartManager();

  EXPECT_FALSE(HasLegacyContent());
  const auto library = Open("old.zip");
  const auto derived = Instantiate(library, "Derived");
  EXPECT_EQ(GetScalar(derived, "generic_glossiness"), 0.75);
  EXPECT_EQ(GetScalar(derived, "renamed"), 8);
  EXPECT_FALSE(Connected(derived, "generic_diffuse"));
}

TEST_F(LegacyLoaderTest, ReferenceToALibraryThatIsNotOpenKeepsTheFileUntilItIs) {
  SaveSourceLibrary();
  const std::string zip = LegacyScene()
                              .Object("2", "Derived", "Generic", LegacyValue("scalar", "scale", "8"))
                              .Refer("2", "Source", "Shiny")
                              .Package();
  for (const bool for_writing : {false, true}) {
    SCOPED_TRACE(for_writing);
    folder_.Write("old.zip", zip);
    const auto library = for_writing ? OpenForWriting("old.zip") : Open("old.zip");
    EXPECT_EQ(GetScalar(Preset(library, "Derived"), "generic_glossiness"), 0.5);
    EXPECT_EQ(GetScalar(Preset(library, "Derived"), "renamed"), 8);
    EXPECT_FALSE(Save(library));
    EXPECT_TRUE(ReadFile(Path("old.zip")) == zip);
  }

  {
    const auto source = Open("source.zip");
    Open("old.zip");
  }
  EXPECT_FALSE(HasLegacyContent());
  RestartManager();
  const auto library = Open("old.zip");
  EXPECT_EQ(GetScalar(Preset(library, "Derived"), "generic_glossiness"), 0.75);
  EXPECT_EQ(GetScalar(Preset(library, "Derived"), "renamed"), 8);
}

TEST_F(LegacyLoaderTest, ReferenceToADefinitionThatAnOpenLibraryLacksReadsAsAStandInAndKeepsTheFile) {
  // The stand-in is the library's own definition of the object's family, else the defaults of its schema.
  const std::map<std::string, double> glossiness_by_preset = {{"Generic", 0.75}, {"Shiny", 0.5}};
  const std::string zip = LegacyScene()
                              .Object("2", "Orphan", "Generic", LegacyValue("scalar", "scale", "9"))
                              .Refer("2", "Source", "Gone")
                              .Package();
  for (const auto& [preset, glossiness] : glossiness_by_preset) {
    std::filesystem::remove(Path("source.zip"));
    SaveSourceLibrary(preset);
    // A preset that has only been listed is half read.
    for (const bool listed : {false, true}) {
      for (const bool for_writing : {false, true}) {
        SCOPED_TRACE(preset + (listed ? ", listed" : "") + (for_writing ? ", for writing" : ""));
        const auto source = Open("source.zip");
        if (listed) Hold(source->GetAssetDefinitionIterator())->IsHidden();
        folder_.Write("old.zip", zip);
        const auto library = for_writing ? OpenForWriting("old.zip") : Open("old.zip");
        EXPECT_EQ(GetScalar(Preset(library, "Orphan"), "generic_glossiness"), glossiness);
        EXPECT_EQ(GetScalar(Preset(library, "Orphan"), "renamed"), 9);
        EXPECT_FALSE(Save(library));
        EXPECT_TRUE(ReadFile(Path("old.zip")) == zip);
      }
    }
  }
}

TEST_F(LegacyLoaderTest, ReferringLibraryOutlivesTheOneItRefersTo) {
  SaveSourceLibrary();
  auto source = Open("source.zip");
  LegacyScene scene;
  scene.is_material_library = false;
  const auto library =
      OpenPackage(scene.Object("2", "Derived", "Generic").Refer("2", "Source", "Shiny").Package());
  source.reset();
  EXPECT_EQ(GetScalar(Instantiate(library, "Derived"), "generic_glossiness"), 0.75);
}

TEST_F(LegacyLoaderTest, ResolverIsAskedForLibrariesThatAreNotOpen) {
  SaveSourceLibrary();
  const std::string zip = LegacyScene()
                              .Object("2", "Derived", "Generic")
                              .Object("3", "Untargeted", "Generic")
                              .Refer("2", "Source", "Shiny")
                              .Refer("3", "Nowhere", "Shiny")
                              .Target("Other", "other", "1")
                              .Target("Source", "C:\\R&amp;D\\\xC3\xA9.zip", "&#52;2")
                              .Target("Source", "second", "2")
                              .Package();
  RecordingResolver resolver;
  EXPECT_EQ(GetScalar(Deserialize(zip, &resolver).Get("Derived"), "generic_glossiness"), 0.5);
  EXPECT_THAT(resolver.asked, ElementsAre("Source|C:\\R&D\\\xC3\xA9.zip|42"));

  Held<IAssetLibrary> source;
  resolver.answer = [&] { return (source = Open("source.zip")).get(); };
  EXPECT_EQ(GetScalar(Deserialize(zip, &resolver).Get("Derived"), "generic_glossiness"), 0.75);
}

TEST_F(LegacyLoaderTest, SceneThatRefersToItsOwnLibraryReloads) {
  LegacyScene scene;
  scene.is_material_library = false;
  folder_.Write("old.zip", scene.Object("2", "Self", "Generic").Refer("2", "Old", "Self").Package("Old"));
  const auto library =
      Hold(Required(manager().OpenAssetLibraryWorkingCopy(Utf8(Path("old.zip"))), "old.zip"));
  EXPECT_TRUE(library->Reload());
  EXPECT_THAT(PresetNames(library), ElementsAre("Self"));
}

}  // namespace
}  // namespace test
