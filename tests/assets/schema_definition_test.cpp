/*
 * Checks how a schema takes properties, aliases and local texts, whether added by call or read
 * from XML. Each test gets its schema "S" from Read, which feeds it and a common schema to a
 * loader that lasts as long as the test. Contents are compared mostly as the text of Describe:
 * flags in hexadecimal, then the items in brackets.
 */
#include <string>
#include <utility>

#include "assets/schema_fixture.h"

namespace test {
namespace {

using enum PropertyFlags;
using SchemaDefinitionTest = SchemaTest;

IProperty::IBounds* Range(double minimum, double maximum) {
  return IProperty::IBounds::Create(true, minimum, true, true, maximum, true, 1, false);
}

// The single choice pairs the text "matte" with the number 3, and Describe prints the number.
IProperty::IChoiceList* Finishes() {
  IProperty::IChoiceList* choices = IProperty::IChoiceList::Create();
  choices->AddChoice(IProperty::IChoice::Create(Utf8("matte"), 3, Utf8("Matte")));
  return choices;
}

TEST_F(SchemaDefinitionTest, AddersTakeFlagsAndValuesAsTheyAreGiven) {
  IAssetSchema* s = Read("");
  const auto none = Utf8();
  const IProperty::IValue* added =
      s->AddStringProperty(Utf8("string"), Public | AllowMultipleValues, none, Utf8("a,b"));
  s->AddDateTimeProperty(Utf8("date"), None, none, Utf8("2020"));
  s->AddBinaryProperty(Utf8("binary"), Metadata);
  s->AddUuidProperty(Utf8("uuid"), ReadOnly, none, Utf8("1-A"));
  s->AddUriProperty(Utf8("uri"), TextureURI | AllowMultipleValues, none, Utf8("a.png"));
  s->AddBooleanProperty(Utf8("boolean"), None, none, true);
  s->AddIntegerProperty(Utf8("integer"), AllowMultipleValues, none, 7, Range(0, 10));
  s->AddFloatProperty(Utf8("float"), None, none, 1.5, Utf8("mm"), Range(0, 2));
  s->AddChoiceProperty(Utf8("choice"), None, none, Utf8("matte"), Finishes());
  s->AddColorProperty(Utf8("color"), None, none, 255, 0.5, 0, 1);
  s->AddVector3Property(Utf8("vector"), None, none, 1, 2, 3);
  s->AddReferenceProperty(Utf8("reference"), SingleConnection, none, true);

  // Public is 1 and AllowMultipleValues 4, so "string" prints 5; TextureURI adds hexadecimal 200,
  // giving 204 for "uri". The text "a,b" stays one item, as a default passed by call is not split
  // at commas.
  const std::pair<const char*, const char*> expected[] = {
      {"string", "5 [a,b]"},        {"date", "0 [2020]"},        {"binary", "800 []"},
      {"uuid", "2 [1-A]"},          {"uri", "204 [a.png]"},      {"boolean", "0 [1]"},
      {"integer", "4 [7]"},         {"float", "0 [1.5]"},        {"choice", "0 [3]"},
      {"color", "0 [255 0.5 0 1]"}, {"vector", "0 [1] [2] [3]"}, {"reference", "20 []"},
  };
  for (const auto& [name, description] : expected) EXPECT_EQ(Describe(s, name), description) << name;
  // The returned pointer is the value inside the schema, not a copy.
  EXPECT_EQ(added, &ValueOf(s, "string"));
  EXPECT_EQ(ValueOf(s, "float").GetUnits(), 8206u);
  EXPECT_EQ(PropertyOf(s, "reference").GetType(), assets::PropertyValueType::Texture);
  EXPECT_FALSE(SetInteger(s, "integer", 11));
  EXPECT_FALSE(SetScalar(s, "float", 3));
}

TEST_F(SchemaDefinitionTest, ARefusedPropertyLeavesTheSchemaUnchanged) {
  IAssetSchema* s = Read(R"(<PropertyAlias alias="title" id="UIName"/>)");
  const std::string before = XmlOf(s);
  const auto none = Utf8();
  const auto p = Utf8("p");
  for (const char* name : {"", "UIName", "title"}) {
    EXPECT_FALSE(s->AddBinaryProperty(Utf8(name), None)) << name;
  }
  // A default has to pass its own constraint: 11 and -1 lie outside 0 to 10, and "gloss" is not in
  // the list of choices.
  EXPECT_FALSE(s->AddIntegerProperty(p, None, none, 11, Range(0, 10)));
  EXPECT_FALSE(s->AddFloatProperty(p, None, none, -1, none, Range(0, 10)));
  EXPECT_FALSE(s->AddChoiceProperty(p, None, none, Utf8("gloss"), Finishes()));
  EXPECT_FALSE(s->AddChoiceProperty(p, None, none, Utf8("matte"), nullptr));
  // These refusals report nothing. Taking the reports also empties the log, so the next check sees
  // just the flag conflict.
  EXPECT_EQ(TakeReports(), "");
  EXPECT_FALSE(s->AddDateTimeProperty(p, AllowMultipleValues, none, none));
  EXPECT_EQ(TakeReports(), "Property flags conflict in Node: p, ErrorCode: 4");
  EXPECT_EQ(XmlOf(s), before);
}

TEST_F(SchemaDefinitionTest, AliasesAreInheritedAndNeverHideAProperty) {
  IAssetSchema* s = Read(R"(<PropertyAlias alias="version" id="revision"/>)",
                         CommonWith(R"(<PropertyAlias alias="title" id="UIName"/>)"));
  EXPECT_EQ(&PropertyOf(s, "title"), &PropertyOf(s, "UIName"));
  // "version" is also a property of the common schema, and a lookup by name prefers the property
  // to the alias.
  EXPECT_NE(&PropertyOf(s, "version"), &PropertyOf(s, "revision"));

  EXPECT_FALSE(s->AddPropertyAlias(Utf8("title"), Utf8("Hidden")));
  // "revision" already has the alias "version" in this very schema. "UIName" has just an inherited
  // one, so "caption" is accepted below.
  EXPECT_FALSE(s->AddPropertyAlias(Utf8("edition"), Utf8("revision")));
  EXPECT_FALSE(s->AddPropertyAlias(Utf8(), Utf8("Hidden")));
  EXPECT_TRUE(s->AddPropertyAlias(Utf8("caption"), Utf8("UIName")));

  auto alias = Utf8();
  auto property = Utf8();
  ASSERT_EQ(s->GetPropertyAliasCount(), 3u);
  // Own aliases come before inherited ones: "version" and "caption" take indexes 0 and 1, and
  // "title" from the common schema follows at 2.
  EXPECT_TRUE(s->GetPropertyAlias(2, alias, property) && alias == "title" && property == "UIName");
  EXPECT_FALSE(s->GetPropertyAlias(3, alias, property));
  EXPECT_TRUE(s->GetAliasOfProperty(Utf8("UIName"), alias) && alias == "caption");
  EXPECT_FALSE(s->GetAliasOfProperty(Utf8("Hidden"), alias));
  EXPECT_TRUE(s->ResolvePropertyAlias(Utf8("version"), property) && property == "revision");
  EXPECT_FALSE(s->ResolvePropertyAlias(Utf8("UIName"), property));
}

TEST_F(SchemaDefinitionTest, LocalTextsAreTranslatedOrFallBack) {
  auto messages = manager().GetILocalizationManager().CreateILocalization(Utf8("DEU"), Utf8(Path("any.zip")));
  // The key joins the schema's identifier, the property and the untranslated text.
  messages.AddLocalizedMessage(Utf8("Lack"), Utf8("S_localname:Paint"));
  messages.AddLocalizedMessage(Utf8("Stoff"), Utf8("S_localtype:Material"));
  const auto local = [](IAssetSchema* schema, auto getter, const char* locale) {
    auto text = Utf8();
    (schema->*getter)(text, Utf8(locale));
    return text.toUTF8();
  };

  IAssetSchema* named = Read(R"(<localname val="Paint"/><localtype val="Material"/>)");
  EXPECT_EQ(local(named, &IAssetSchema::GetLocalName, "DEU"), "Lack");
  EXPECT_EQ(local(named, &IAssetSchema::GetLocalType, "DEU"), "Stoff");
  EXPECT_EQ(local(named, &IAssetSchema::GetLocalName, ""), "Paint");

  // Without a "localname" the identifier takes its place. A "localtype" that is an integer offers
  // no text, so the schema's type is used.
  IAssetSchema* plain = Read(R"(<Integer id="localtype"/>)");
  EXPECT_EQ(local(plain, &IAssetSchema::GetLocalName, "DEU"), "S");
  EXPECT_EQ(local(plain, &IAssetSchema::GetLocalType, "DEU"), "materialappearance");
}

}  // namespace
}  // namespace test
