/*
 * Exercises the asset manager's schemas: loading them with their bases, registering them again,
 * creating them in code, and adding properties while instances and libraries are in use. The
 * fixture starts with a small chain of demo schemas already registered, and tests that need an
 * empty manager restart it. Documents are either read from a folder or committed together as a
 * batch, which registers all of them or none. The last test carries a grown schema through saving
 * and reopening a library.
 */
#include <string>

#include <gmock/gmock.h>

#include "helpers/host_stream.h"
#include "helpers/manager_fixture.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;

class SchemaOperationsTest : public DemoSchemasTest {
 protected:
  /// Registers the documents together, as a library brings its own copies of schemas.
  static bool Commit(const std::vector<std::string>& documents) {
    // LoadSchema only collects; the outcome for the whole batch comes from Commit. Each stream is
    // gone before Commit runs, so the loader cannot read from it that late.
    const auto loader = Hold(ISchemaBatchLoader::Create());
    for (const std::string& document : documents) {
      HostStream stream(document);
      Required(loader->LoadSchema(&stream), document);
    }
    return loader->Commit();
  }

  bool AddInteger(std::string_view schema, std::string_view name, PropertyFlags flags, std::int32_t value) {
    return Schema(schema)->AddIntegerProperty(Utf8(name), flags, Utf8(), value, nullptr) != nullptr;
  }

  // Takes raw pointers and held references alike, hence the `auto` parameter.
  static bool Has(const auto& asset, std::string_view name) { return asset->FindProperty(Utf8(name)); }

  const std::string common_{kCommonSchemaXml};
};

TEST_F(SchemaOperationsTest, LoadingRegistersTheWholeChainOnce) {
  // Four schemas have the indexes 0 to 3, so index 4 gives null. Loading a registered schema again
  // returns the object that is already there, and a schema whose file is missing gives null.
  ASSERT_EQ(manager().GetSchemaCount(), 4);
  EXPECT_EQ(TextOf(manager().GetSchema(3), &IAssetSchema::GetId), "TexturedSchema");
  EXPECT_EQ(manager().GetSchema(4), nullptr);
  EXPECT_EQ(Schema("TexturedSchema")->GetBaseSchema(), Schema("DemoSchema"));
  EXPECT_EQ(Schema("DemoSchema")->GetBaseSchema(), Schema("CommonSchema"));
  EXPECT_EQ(LoadSchema("DemoSchema", kDemoProperties), Schema("DemoSchema"));
  EXPECT_EQ(manager().LoadSchema(Utf8("Missing"), Utf8(folder_.path())), nullptr);
}

TEST_F(SchemaOperationsTest, RegisteringAgainMergesUnlessTheBaseDiffers) {
  const std::string extra = R"(<Integer id="extra" val="7"/>)";
  // The document names the default base, whereas the registered TexturedSchema derives from
  // DemoSchema. The commit fails, and "extra" must not have slipped in.
  EXPECT_FALSE(Commit({common_, SchemaXml("TexturedSchema", extra)}));
  EXPECT_FALSE(Has(Schema("TexturedSchema"), "extra"));

  // The base agrees this time, so the new property joins the registered schema and new instances
  // carry its value.
  EXPECT_TRUE(Commit({common_, SchemaXml("DemoSchema", std::string(kDemoProperties) + extra)}));
  EXPECT_EQ(GetInteger(NewInstance(), "extra"), 7);
}

TEST_F(SchemaOperationsTest, AnIncompleteCommonSchemaRegistersNothing) {
  // The fixture has already registered schemas; without a restart the count could not be 0.
  RestartManager();
  std::string incomplete = common_;
  // Changes one letter's case, which is enough for a required property to count as absent. The
  // text must contain "Hidden", or replace() throws.
  incomplete.replace(incomplete.find("Hidden"), 1, "h");
  EXPECT_FALSE(Commit({incomplete, SchemaXml("DemoSchema", kDemoProperties)}));
  EXPECT_EQ(manager().GetSchemaCount(), 0);
}

TEST_F(SchemaOperationsTest, ASchemaWithoutItsBaseDoesNotBlockTheCompleteOne) {
  folder_.Write("Leaf.xml", SchemaXml("Leaf", "", "Branch"));
  EXPECT_EQ(manager().LoadSchema(Utf8("Leaf"), Utf8(folder_.path())), nullptr);
  // The failed load leaves no trace, so the same call can succeed once Branch.xml is there, and it
  // then registers Branch as well.
  EXPECT_EQ(manager().FindSchema(Utf8("Leaf")), nullptr);

  folder_.Write("Branch.xml", SchemaXml("Branch", ""));
  IAssetSchema* leaf = manager().LoadSchema(Utf8("Leaf"), Utf8(folder_.path()));
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->GetBaseSchema(), Schema("Branch"));
}

TEST_F(SchemaOperationsTest, CreationNeedsAnIdentifierAndInstancesASchema) {
  EXPECT_EQ(manager().CreateSchema(Utf8(), Utf8(), Utf8(), Utf8("texture"), nullptr), nullptr);
  EXPECT_EQ(manager().CreateAssetInstance(nullptr, Utf8(), Utf8()), nullptr);

  // The asset type given to the schema and the library given to the instance come back as the
  // ordinary properties "assettype" and "AssetLibID".
  IAssetSchema* made =
      manager().CreateSchema(Utf8("MadeSchema"), Utf8("x"), Utf8("y"), Utf8("texture"), nullptr);
  const auto instance = Hold(manager().CreateAssetInstance(made, Utf8("library"), Utf8("name")));
  EXPECT_EQ(GetText(instance, "assettype"), "texture");
  EXPECT_EQ(GetText(instance, "AssetLibID"), "library");
  EXPECT_EQ(TextOf(Hold(instance->GetDefinition()), &IAssetDefinition::GetName), "name");
}

TEST_F(SchemaOperationsTest, AnAddedPropertyReachesDerivedSchemasAndTheirAssets) {
  // These instances exist before the property does, so the test covers live assets as well as new
  // ones.
  const auto own = NewInstance("DemoSchema");
  const auto derived = NewInstance("TexturedSchema");
  const auto unrelated = NewInstance("BitmapSchema");
  ASSERT_TRUE(AddInteger("DemoSchema", "coats", PropertyFlags::Public, 3));

  EXPECT_EQ(GetInteger(Schema("TexturedSchema"), "coats"), 3);
  // Each asset has its own value: setting 4 here leaves the derived asset at 3.
  EXPECT_TRUE(SetInteger(own, "coats", 4));
  EXPECT_EQ(GetInteger(derived, "coats"), 3);
  EXPECT_EQ(GetInteger(NewInstance("TexturedSchema"), "coats"), 3);
  EXPECT_FALSE(Has(unrelated, "coats"));

  // Two levels up the chain, and read-only: the value still reaches the most derived schema.
  ASSERT_TRUE(AddInteger("CommonSchema", "shared", PropertyFlags::ReadOnly, 5));
  EXPECT_EQ(GetInteger(Schema("TexturedSchema"), "shared"), 5);
}

TEST_F(SchemaOperationsTest, AnAddedPropertyLeavesItsNamesakesAlone) {
  const auto derived = NewInstance("TexturedSchema");
  SetColor(derived, "diffuse", {0, 1, 0, 1});
  // Comparing addresses shows that the property object itself survives, not merely an equal value.
  // The namesake is an integer, so replacing the colour would change its type too.
  const auto* held = &PropertyOf(derived, "diffuse");

  ASSERT_TRUE(AddInteger("DemoSchema", "diffuse", PropertyFlags::Public, 3));
  EXPECT_EQ(&PropertyOf(derived, "diffuse"), held);
  EXPECT_EQ(GetColor(derived, "diffuse"), (Rgba{0, 1, 0, 1}));
  EXPECT_EQ(GetColor(Schema("TexturedSchema"), "diffuse"), (Rgba{0.5, 0.5, 0.5, 1}));
}

TEST_F(SchemaOperationsTest, ALibraryKeepsItsValuesWhenItsSchemaGrowsWhileItIsOpen) {
  // Each name stands for a state of the preset while the schema grows: seen only through an
  // iterator, loaded in full, or not touched at all.
  const std::string presets[] = {"listed", "loaded", "untouched"};
  {
    const auto library = Create("a.zip");
    for (const std::string& name : presets) {
      const auto material = NewInstance("TexturedSchema");
      SetScalar(material, "gloss", 0.25);
      material->SetUIName(Utf8(name));
      AddPreset(library, name, material);
    }
    ASSERT_TRUE(Save(library));
  }
  {
    // The block ends the hold on the library before the restart below.
    const auto library = OpenForWriting("a.zip");
    Hold(library->GetAssetDefinitionIteratorById(Utf8("listed")))->IsHidden();
    Preset(library, "loaded");
    // Both properties arrive between opening and saving. "Rank" carries the flag for iterator
    // data, so it also concerns the preset that was only listed.
    ASSERT_TRUE(AddInteger("DemoSchema", "coats", PropertyFlags::Public, 3));
    ASSERT_TRUE(AddInteger("CommonSchema", "Rank", PropertyFlags::DefinitionIteratorData, 9));
    ASSERT_TRUE(Save(library));
  }
  // After the restart the values have to come from the saved file and not from objects still in
  // memory.
  RestartManager();
  const auto library = Open("a.zip");
  for (const std::string& name : presets) {
    const auto preset = Preset(library, name);
    EXPECT_EQ(GetScalar(preset, "gloss"), 0.25) << name;
    EXPECT_EQ(GetText(preset, "UIName"), name);
    EXPECT_EQ(GetInteger(preset, "coats"), 3) << name;
    EXPECT_EQ(GetInteger(preset, "Rank"), 9) << name;
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
