#include <string_view>

#include "assets/schema_fixture.h"

namespace test {
namespace {

class AssetDefinitionTest : public SchemaTest {
 protected:
  Held<IAssetDefinition> DefinitionOf(IAssetSchema* schema, std::string_view library_id = "",
                                      std::string_view name = "") {
    const auto instance =
        Hold(Required(manager().CreateAssetInstance(schema, Utf8(library_id), Utf8(name)), "an instance"));
    return Hold(instance->GetDefinition());
  }
};

TEST_F(AssetDefinitionTest, OnlyTheDefinitionNamedForItsSchemaIsShared) {
  IAssetSchema* schema = LoadSchema("GenericSchema", "");
  const auto first = DefinitionOf(schema, "one");
  const auto second = DefinitionOf(schema, "two", "Generic");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetRefCount(), 2u);
  EXPECT_EQ(TextOf(first, &IAssetDefinition::GetName), "Generic");
  EXPECT_EQ(TextOf(first, &IAssetDefinition::GetAssetLibID), "two");
  EXPECT_EQ(TextOf(first, &IAssetDefinition::GetVersionGUID), "GenericSchema");
  EXPECT_EQ(GetText(first, "BaseSchema"), "GenericSchema");

  const auto red = DefinitionOf(schema, "", "Red");
  EXPECT_NE(red, DefinitionOf(schema, "", "Red"));
  auto untouched = Utf8("untouched");
  EXPECT_FALSE(red->GetAssetLibID(untouched));
  EXPECT_EQ(untouched, "untouched");
  EXPECT_FALSE(manager().CreateAssetInstance(Schema("CommonSchema"), Utf8(), Utf8()));
}

TEST_F(AssetDefinitionTest, AnUnsharedNamesakeDoesNotEvictTheSharedDefinition) {
  IAssetSchema* schema = LoadSchema("GenericSchema", "");
  const auto shared = DefinitionOf(schema);
  DefinitionOf(LoadSchema("OtherSchema", ""), "", "Generic");
  EXPECT_EQ(DefinitionOf(schema), shared);
}

TEST_F(AssetDefinitionTest, AnswersItsMetadata) {
  IAssetSchema* schema =
      LoadSchema("TreeSchema", R"(<Integer id="version" val="4"/><Integer id="revision" val="5"/>
    <Boolean id="Hidden" val="true"/><PropertyAlias alias="edition" id="version"/>)",
                 "CommonSchema", "RPCGeometry");
  const auto tree = DefinitionOf(schema);
  EXPECT_EQ(TextOf(tree, &IAssetDefinition::GetAssetType), "proceduralgeometry");
  EXPECT_EQ(TextOf(tree->GetSchema(), &IAssetSchema::GetAssetType), "RPCGeometry");
  EXPECT_EQ(tree->GetVersion(), 4u);
  EXPECT_EQ(tree->GetRevision(), 5u);
  EXPECT_TRUE(tree->IsHidden());
  EXPECT_EQ(GetInteger(tree, "edition"), 4);
  EXPECT_THAT(PropertyNames(tree, true), testing::Not(testing::Contains("BaseSchema")));
  EXPECT_THAT(PropertyNames(tree), testing::Contains("BaseSchema"));

  EXPECT_TRUE(tree->IsOfSchema(Utf8("TreeSchema")) && tree->IsOfSchema(Utf8("CommonSchema")));
  EXPECT_FALSE(tree->IsOfSchema(Utf8("treeschema")) || tree->IsOfSchema(Utf8()));
}

TEST_F(AssetDefinitionTest, ItsInstancesAreIndependentAndKeepItAlive) {
  auto definition = DefinitionOf(LoadSchema("DemoSchema", kDemoProperties), "", "Red");
  SetScalar(definition, "gloss", 0.25);
  const auto first = Hold(definition->CreateInstance());
  const auto second = Hold(definition->CreateInstance());
  definition.reset();

  SetScalar(first, "gloss", 1);
  EXPECT_EQ(GetScalar(second, "gloss"), 0.25);
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(first->GetSchema(), Schema("DemoSchema"));
  EXPECT_EQ(TextOf(Hold(first->GetDefinition()), &IAssetDefinition::GetName), "Red");
}

constexpr std::string_view kCommonSchemasWithoutMetadata[] = {
    R"(<AssetSchema><UID val="CommonSchema"/></AssetSchema>)",
    R"(<AssetSchema><UID val="CommonSchema"/><String id="SchemaVersion" readonly="true"/><Integer id="AssetLibID"/>
       <Integer id="keyword" allowmultiplevalues="true" definitionIteratorData="true" val="1"/>
       <String id="category" definitionIteratorData="true" val="a"/><Float id="swatch"/>
       <Float id="thumbnail" allowmultiplevalues="true" definitionIteratorData="true" val="1"/>
       <Color id="UIName" definitionIteratorData="true"/><Integer id="Hidden" definitionIteratorData="true" val="1"/>
       <String id="version" val="1"/><Boolean id="revision" val="true"/><Integer id="UIDefinition" readonly="true"/>
       <Integer id="ImplementationHLSL" readonly="true"/></AssetSchema>)",
};

TEST_F(AssetDefinitionTest, MetadataThatIsMissingOrOfAnotherTypeIsEmptyAndCannotBeSet) {
  for (const std::string_view common : kCommonSchemasWithoutMetadata) {
    const auto definition = DefinitionOf(Read("", common), "library");
    auto text = Utf8("stale");
    definition->GetUIName(text, Utf8("ENG"));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(definition->GetUIDefinitionPath(0, text) && text.isEmpty());
    EXPECT_EQ(
        definition->GetKeywordCount() + definition->GetCategoryCount() + definition->GetThumbnailCount(), 0u);
    EXPECT_EQ(definition->GetVersion() + definition->GetRevision() + definition->GetImplementationCount(),
              0u);
    EXPECT_FALSE(definition->IsHidden() || definition->GetSwatch(text));

    const auto instance = Hold(definition->CreateInstance());
    const auto a = Utf8("a");
    EXPECT_FALSE(instance->SetUIName(a) || instance->SetDescription(a) || instance->SetSwatch(a));
    EXPECT_FALSE(instance->AddKeyword(a) || instance->AddCategory(a) ||
                 instance->SetThumbnail(Utf8("thumbnail"), a));
    EXPECT_FALSE(instance->RemoveKeyword(0) || instance->RemoveCategory(0) || instance->RemoveThumbnail(0));
  }
}

}  // namespace
}  // namespace test
