/*
 * Takes schemas and the presets made from them through several runs of the manager, with the
 * library "a.zip" as the link between the runs. Four tests differ just in how the host supplies
 * "DemoSchema" and its base, and then share ExpectDemoMaterialsToLast. The last two change the
 * schemas between saves and check that older presets still read correctly. After a restart the
 * host loads nothing, so the schemas have to come from the opened library.
 */
#include <string>
#include <string_view>

#include "assets/schema_fixture.h"

namespace test {
namespace {

/// Follows schemas from the host into a library, and from there into a process that knows none.
class SchemaLifecycleTest : public SchemaTest {
 protected:
  // The callers reopen "a.zip" and look for the preset "first", so both names are fixed. A failed
  // ASSERT leaves just this helper, and the calling test goes on.
  void SaveAsPreset(const Held<IAssetInstance>& instance) {
    const auto library = Create("a.zip");
    ASSERT_TRUE(AddPreset(library, "first", instance));
    ASSERT_TRUE(Save(library));
  }

  /// Edits a material of "DemoSchema", and takes it through two processes that each save the library.
  void ExpectDemoMaterialsToLast() {
    {
      // The inner blocks release the instances and the library before the manager is restarted.
      const auto material = NewInstance();
      ASSERT_TRUE(SetScalar(material, "gloss", 0.8) && material->SetUIName(Utf8("Paint")));
      ASSERT_TRUE(material->AddKeyword(Utf8("shiny")));
      SaveAsPreset(material);
    }
    RestartManager();
    {
      // Opening the library has to bring "DemoSchema" back, since NewInstance below needs it and
      // the host has not loaded it in this run.
      const auto library = OpenForWriting("a.zip");
      ASSERT_TRUE(AddPreset(library, "second", NewInstance()) && Save(library));
    }
    RestartManager();
    const auto library = Open("a.zip");
    const auto first = Instantiate(library, "first");
    EXPECT_EQ(GetScalar(first, "gloss"), 0.8);
    // The limits must survive as well: 2 is above the maximum of 1 and is still refused after two
    // restarts.
    EXPECT_FALSE(SetScalar(first, "gloss", 2));
    EXPECT_EQ(GetText(first, "UIName"), "Paint");
    EXPECT_THAT(GetTexts(first, "keyword"), testing::ElementsAre("shiny"));
    // "second" was never edited, so it shows the schema's default of 0.5 and not the 0.8 of
    // "first".
    EXPECT_EQ(GetScalar(Preset(library, "second"), "gloss"), 0.5);
  }

  // Builds by calls the base schema that the other tests read from XML. It has to exist before a
  // schema is created without an explicit base.
  void CreateCommonSchema() {
    using enum PropertyFlags;
    IAssetSchema* common = manager().CreateSchema(Utf8("CommonSchema"), Utf8(), Utf8(), Utf8(), nullptr);
    const auto add_text = [&](std::string_view name, PropertyFlags flags) {
      Required(common->AddStringProperty(Utf8(name), flags, Utf8(), Utf8()), name);
    };
    const PropertyFlags list = DefinitionIteratorData | AllowMultipleValues;
    for (const char* name : {"BaseSchema", "UIName", "description"}) add_text(name, DefinitionIteratorData);
    for (const char* name : {"assettype", "localtype", "localname"}) add_text(name, ReadOnly);
    for (const char* name : {"keyword", "category"}) add_text(name, list);
    add_text("AssetLibID", Public);
    common->AddUriProperty(Utf8("thumbnail"), list, Utf8(), Utf8());
    common->AddBooleanProperty(Utf8("Hidden"), DefinitionIteratorData, Utf8(), false);
    common->AddUuidProperty(Utf8("VersionGUID"), DefinitionIteratorData, Utf8(), Utf8());
    common->AddIntegerProperty(Utf8("SchemaVersion"), ReadOnly, Utf8(), 3, nullptr);
    for (const char* name : {"version", "revision"}) {
      common->AddIntegerProperty(Utf8(name), Public, Utf8(), 1, nullptr);
    }
    for (const char* name : {"UIDefinition", "AdvancedUIDefinition"}) {
      common->AddUriProperty(Utf8(name), UIDefinition | ReadOnly, Utf8(), Utf8());
    }
    // The lists must start without items: the shared check adds one keyword and expects exactly
    // "shiny", which a leftover empty text would break.
    for (const char* name : {"keyword", "category", "thumbnail"}) ValueOf(common, name).SetDimension(0);
  }

  const std::string demo_xml_ = SchemaXml("DemoSchema", kDemoProperties);
};

TEST_F(SchemaLifecycleTest, AHostCanStartFromSchemasLoadedByName) {
  LoadSchema("DemoSchema", kDemoProperties);
  ExpectDemoMaterialsToLast();
}

TEST_F(SchemaLifecycleTest, AHostCanStartFromStreams) {
  {
    const Loader loader = NewLoader();
    // The derived schema is fed before its base, and the manager gets both with Commit.
    ASSERT_TRUE(Feed(loader, demo_xml_) && Feed(loader, kCommonSchemaXml) && loader->Commit());
  }
  ExpectDemoMaterialsToLast();
}

TEST_F(SchemaLifecycleTest, AHostCanStartFromSingleFiles) {
  // "DemoSchema" has to wait for its base, which arrives with the second file.
  ASSERT_TRUE(manager().LoadSchemaFile(Utf8(folder_.Write("demo.xml", demo_xml_))));
  ASSERT_TRUE(manager().LoadSchemaFile(Utf8(folder_.Write("common.xml", kCommonSchemaXml))));
  ExpectDemoMaterialsToLast();
}

TEST_F(SchemaLifecycleTest, AHostCanStartWithoutAnyDocument) {
  CreateCommonSchema();
  // The null base stands for the registered "CommonSchema"; without that schema the call would
  // return null.
  IAssetSchema* demo =
      manager().CreateSchema(Utf8("DemoSchema"), Utf8(), Utf8(), Utf8("materialappearance"), nullptr);
  auto* bounds = IProperty::IBounds::Create(true, 0, true, true, 1, true, 1, false);
  ASSERT_TRUE(demo->AddFloatProperty(Utf8("gloss"), PropertyFlags::Public, Utf8(), 0.5, Utf8(), bounds));
  ExpectDemoMaterialsToLast();
}

TEST_F(SchemaLifecycleTest, AnOverrideMayHaveAnotherDataTypeThanInTheBase) {
  LoadSchema("Plain", R"(<Integer id="finish"/><URL id="map"/><Float id="size"/>)");
  // "finish" turns from integer to text, "map" from a plain URL to a list of textures, and "size"
  // gains a unit. "Leaf" adds nothing and must get all this through "Rich".
  LoadSchema("Rich",
             R"(<String id="finish" val="matt"/><TextureURI id="map" val="a,b"/>
                <Float id="size" unit="mm" val="2"/><Integer id="zone" val="7"/>)",
             "Plain");
  LoadSchema("Leaf", "", "Rich");
  {
    const auto material = NewInstance("Leaf");
    ASSERT_TRUE(SetText(material, "finish", "satin"));
    SaveAsPreset(material);
  }
  RestartManager();
  {
    const auto library = OpenForWriting("a.zip");
    // The base changes after "first" was saved, so the library is saved again with a newer "Plain"
    // beneath an older preset.
    ASSERT_TRUE(Schema("Plain")->AddBooleanProperty(Utf8("added"), PropertyFlags::Public, Utf8(), true));
    ASSERT_TRUE(AddPreset(library, "second", NewInstance("Rich")) && Save(library));
  }
  RestartManager();
  const auto library = Open("a.zip");
  EXPECT_EQ(GetText(Preset(library, "first"), "finish"), "satin");
  const auto second = Preset(library, "second");
  EXPECT_EQ(GetText(second, "finish"), "matt");
  EXPECT_THAT(GetTexts(second, "map"), testing::ElementsAre("a", "b"));
  EXPECT_EQ(GetScalar(second, "size"), 2);
  EXPECT_EQ(GetInteger(second, "zone"), 7);
  // The overrides in "Rich" must not reach back into the base, where "finish" is still an integer.
  EXPECT_EQ(GetInteger(Schema("Plain"), "finish"), 0);
}

TEST_F(SchemaLifecycleTest, ABaseMayGainAPropertyThatIsNamedLikeAnAlias) {
  LoadSchema("S", R"(<Float id="gloss" val="0.5"/><PropertyAlias alias="coat" id="gloss"/>)");
  SaveAsPreset(NewInstance("S"));
  {
    const auto library = OpenForWriting("a.zip");
    // "S" inherits from "CommonSchema", so "coat" is now both its alias for "gloss" and an
    // inherited property.
    ASSERT_TRUE(
        Schema("CommonSchema")->AddIntegerProperty(Utf8("coat"), PropertyFlags::Public, Utf8(), 3, nullptr));
    ASSERT_TRUE(Save(library));
  }
  RestartManager();
  const auto library = Open("a.zip");
  EXPECT_EQ(GetScalar(Preset(library, "first"), "gloss"), 0.5);
  // The property wins: "coat" gives 3, not the 0.5 that the alias would lead to.
  EXPECT_EQ(GetInteger(Preset(library, "first"), "coat"), 3);
}

}  // namespace
}  // namespace test
