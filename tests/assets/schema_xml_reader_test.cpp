/*
 * Tests how the elements of a schema document become typed properties with flags, defaults and
 * bounds. Two tables drive most of it: one lists elements with the property they must produce, the
 * other lists elements that must be skipped without disturbing what follows. In both, the
 * fixture's Read wraps the fragment in a schema named S on top of CommonSchema, and Describe turns
 * the property into text for comparison. The remaining tests cover nested bounds and the
 * properties CommonSchema receives beyond its own document.
 */
#include <string_view>

#include "assets/schema_fixture.h"

namespace test {
namespace {

using SchemaXmlReaderTest = SchemaTest;
using assets::ValueClass;

struct Element {
  std::string_view xml;
  ValueClass value_class;
  // Flags in hexadecimal, then one pair of brackets for each value; a list without elements prints
  // the flags alone.
  std::string_view description;
};

// Single strings stop at the first unescaped comma, so a\,b,c gives a,b, while ui and
// implementation take their text whole. In lists both comma and bar separate. Flag attributes
// compare exact text: readonly="True" does not set the flag, and public="no" does not clear it.
// Numbers are read leniently, 12abc as 12 and x in a list as 0. Bounds do not reject list
// elements, hence 99 above a maximum of 5. A repeated choice ID takes its last value, and unknown
// selections in a list are dropped.
constexpr Element kElements[] = {
    {R"(<String id="p" val="a\,b,c"/>)", ValueClass::kStringValue, "1 [a,b]"},
    {R"(<String id="p" allowmultiplevalues="true" val="a|b\|c,,\\"/>)", ValueClass::kStringList,
     R"(5 [a] [b|c] [] [\])"},
    {R"(<String id="p" allowmultiplevalues="true" val=""/>)", ValueClass::kStringList, "5 []"},
    {R"(<String id="p" allowmultiplevalues="true"/>)", ValueClass::kStringList, "5"},
    {R"(<String id="p" public="no" local="no" readonly="True"/>)", ValueClass::kStringValue, "11 []"},
    {R"(<String id="p" public="false" local="false" readonly="true" metadata="true"/>)",
     ValueClass::kStringValue, "802 []"},
    {R"(<String id="p" allowconnectedassets="several" unit="meters"/>)", ValueClass::kStringValue, "401 []"},
    {R"(<DateTime id="p" val="2020-01-02"/>)", ValueClass::kDateTimeValue, "1 [2020-01-02]"},
    {R"(<Uuid id="p" definitionIteratorData="true" val="A-1"/>)", ValueClass::kUuidValue, "9 [A-1]"},
    {R"(<Binary id="p" val="ignored"/>)", ValueClass::kBinaryValue, "1 []"},
    {R"(<URL id="p" val="a.png"/>)", ValueClass::kUriValue, "1 [a.png]"},
    {R"(<URL id="p" allowmultiplevalues="true" val="a,b"/>)", ValueClass::kUriList, "5 [a] [b]"},
    {R"(<TextureURI id="p" val="a"/>)", ValueClass::kTextureURIValue, "205 [a]"},
    {R"(<ui id="p" local="true" val="a\b,c"/>)", ValueClass::kUriValue, R"(82 [a\b,c])"},
    {R"(<implementation id="p" val="a,b"/>)", ValueClass::kUriValue, "102 [a,b]"},
    {R"(<Boolean id="p" val="true"/>)", ValueClass::kBooleanValue, "1 [1]"},
    {R"(<Boolean id="p" val="True"/>)", ValueClass::kBooleanValue, "1 [0]"},
    {R"(<Integer id="p" val="12abc"/>)", ValueClass::kIntegerValue, "1 [12]"},
    {R"(<Integer id="p" allowmultiplevalues="true" val="1,x,99"><B maximum="5"/></Integer>)",
     ValueClass::kIntegerList, "5 [1] [0] [99]"},
    {R"(<Float id="p" val="1.5"/>)", ValueClass::kScalarValue, "1 [1.5]"},
    {R"(<Float id="p" unit="mm" val="2"/>)", ValueClass::kGeneralUnitsValue, "401 [2]"},
    {R"(<Float id="p" unit="furlong" val="2"/>)", ValueClass::kGeneralUnitsValue, "1 [2]"},
    {R"(<Distance id="p" allowmultiplevalues="true" val="1,2.5"/>)", ValueClass::kScalarList,
     "405 [1] [2.5]"},
    {R"(<Vector3 id="p" allowmultiplevalues="true" valX="1,7" valZ="3"/>)", ValueClass::kVector3Value,
     "1 [1] [0] [3]"},
    {R"(<Color id="p"/>)", ValueClass::kColor4Value, "1 [0 0 0 1]"},
    {R"(<Color id="p" valR="255" valG="0.5"/>)", ValueClass::kColor4Value, "1 [255 0.5 0 1]"},
    {R"(<Color id="p" allowmultiplevalues="true" valR="1,300"/>)", ValueClass::kColor4List,
     "5 [1 0 0 1] [300 0 0 1]"},
    {R"(<Color id="p" allowmultiplevalues="true" valR="" valG="" valB="" valA=""/>)", ValueClass::kColor4List,
     "5"},
    {R"(<Choice id="p" val="b"><ChoiceValue id="a" val="1"/><ChoiceValue id="b" val="1"/><ChoiceValue id="b" val="4"/></Choice>)",
     ValueClass::kChoiceValue, "1 [4]"},
    {R"(<Choice id="p" allowmultiplevalues="true" val="b,x,a"><ChoiceValue id="a"/><ChoiceValue/><ChoiceValue id="b" val="2"/></Choice>)",
     ValueClass::kChoiceListValue, "5 [2] [0]"},
    {R"(<Reference id="p" allowconnectedassets="multiple"/>)", ValueClass::kReferenceValue, "41 []"},
    {R"(<Reference id="p" type="texture" allowconnectedassets="single"/>)", ValueClass::kTextureValue,
     "21 []"},
};

TEST_F(SchemaXmlReaderTest, EachElementGivesItsClassFlagsAndDefault) {
  for (const Element& element : kElements) {
    SCOPED_TRACE(element.xml);
    IAssetSchema* schema = Read(element.xml);
    // This has to be an ASSERT: the next line dereferences the property that was found, and a
    // missing p would otherwise get that far.
    ASSERT_EQ(Describe(schema, "p"), element.description);
    EXPECT_EQ(Internal(schema).FindPropertyByName("p")->value_class(), element.value_class);
    EXPECT_EQ(TakeReports(), "");
  }
}

struct BadElement {
  std::string_view xml;
  // The expected messages, joined by a semicolon if there are several. Many elements are skipped
  // without one.
  std::string_view reports;
};

// A single default must satisfy its bounds: 11 above 10 fails, and so does 0 with an exclusive
// minimum of 0. Single colours accept 255 but not 256, although a list accepts 300. The texture
// rows show the order of checks: without a connection the flags conflict is reported, and only
// with matching flags does the name turn out to be unknown. The error codes are decimal flag bits,
// so 32 is the 20 that a single connection shows in kElements.
constexpr BadElement kBadElements[] = {
    {R"(<Matrix id="p"/>)", "Unknown Property name."},
    {R"(<Matrix/>)", ""},
    {R"(<texture id="p" allowconnectedassets="single"/>)", "Unknown Property name."},
    {R"(<texture id="p"/>)", "Property flags conflict in Node: p, ErrorCode: 32"},
    {R"(<Boolean id="p" allowmultiplevalues="true"/>)", "Property flags conflict in Node: p, ErrorCode: 4"},
    {R"(<Integer id="p" val="11"><Bounds maximum="10"/></Integer>)", ""},
    {R"(<Integer id="p" val="1"><Bounds minimum="0.5"/></Integer>)", ""},
    {R"(<Float id="p" val="0"><Bounds minimum="0" minimumisinclusive="false"/></Float>)", ""},
    {R"(<Color id="p" valR="256"/>)", ""},
    {R"(<Color id="p" valA="1.5"/>)", ""},
    {R"(<Color id="p" valB="-1"/>)", ""},
    {R"(<Choice id="p" val="x"><ChoiceValue id="a" val="0"/></Choice>)", ""},
    {R"(<Choice id="p" val="a"><ChoiceValue id="a" val="-1"/></Choice>)", ""},
    {R"(<Float colour="red"><ChoiceValue val="1"/></Float>)",
     "colour is unknown attribute.; val is unknown attribute."},
    {R"(<localname val=""/>)", "Must specify the val tag"},
    {R"(<UID val="T"/>)", "'UID' property is redefined."},
    {R"(<UID val="a,b"/>)", "'val' attribute isa,b, not a valid name in property 'UID'"},
    {R"(<Base val="T"/>)", "Base property is redefined."},
    {R"(<Base val="a,b"/>)", "'val' attribute is a,b, not a valid name in property 'Base'"},
};

TEST_F(SchemaXmlReaderTest, ABadElementIsSkippedAndTheRestIsRead) {
  for (const BadElement& element : kBadElements) {
    SCOPED_TRACE(element.xml);
    // The good element comes after the bad one, so finding it proves that reading went on.
    IAssetSchema* schema = Read(std::string(element.xml) + R"(<Integer id="next" val="7"/>)");
    EXPECT_EQ(TakeReports(), element.reports);
    EXPECT_EQ(Describe(schema, "p"), "none");
    EXPECT_EQ(Describe(schema, "next"), "1 [7]");
    // The rows that repeat UID or Base must not replace the values read first.
    EXPECT_EQ(TextOf(schema, &IAssetSchema::GetId), "S");
    EXPECT_EQ(GetText(schema, "BaseSchema"), "CommonSchema");
  }
}

// Nested elements are not combined. For `last`, the second one alone counts: its minimum of 2
// holds, the earlier maximum of 1 is gone, and percentage="TRUE" is not taken as true. For
// `cleared`, the second has a minimum of 2 above its maximum of 1, which leaves no bounds at all
// instead of the first ones. The default of 5 would break the first maximum, so it is checked
// against the final bounds only.
TEST_F(SchemaXmlReaderTest, TheLastNestedElementGivesTheBounds) {
  IAssetSchema* schema = Read(R"(
    <Float id="last" val="5"><Bounds maximum="1"/><Range minimum="2" percentage="TRUE"/></Float>
    <Float id="cleared" val="5"><Bounds maximum="1"/><Bounds minimum="2" maximum="1"/></Float>)");

  const IProperty::IBounds* bounds = ValueOf<IProperty::IScalarValue>(schema, "last").GetBounds();
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->GetMinimum(), 2);
  EXPECT_TRUE(bounds->IsMinimumInclusive());
  EXPECT_FALSE(bounds->HasMaximum() || bounds->IsPercentage());
  EXPECT_EQ(bounds->GetIncrementSize(), 1);
  EXPECT_FALSE(ValueOf<IProperty::IScalarValue>(schema, "cleared").GetBounds());
}

TEST_F(SchemaXmlReaderTest, CommonSchemaGetsWhatItsDocumentImplies) {
  IAssetSchema* current = Read("")->GetBaseSchema();
  EXPECT_EQ(Describe(current, "AssetLibID"), "1 []");
  EXPECT_EQ(Describe(current, "VersionGUID"), "8 []");
  EXPECT_EQ(Describe(current, "localname"), "12 []");
  EXPECT_EQ(Describe(current, "assettype"), "2 []");
  EXPECT_EQ(Describe(current, "keyword"), "d");
  EXPECT_TRUE(HasRequiredSchemaProperties(Internal(current)));

  // Renaming SchemaVersion makes the document look like one from before versions existed. It then
  // gets version 1, and its keyword list holds one empty element where the current one holds none.
  IAssetSchema* old = Read("", Replaced(kCommonSchemaXml, "SchemaVersion", "other"))->GetBaseSchema();
  EXPECT_EQ(Describe(old, "SchemaVersion"), "2 [1]");
  EXPECT_EQ(Describe(old, "keyword"), "d []");
  EXPECT_EQ(Describe(old, "category"), "d []");

  // One replacement text serves both cases: it renames revision away in the first, and in the
  // second it strips the list attribute from keyword. Either change must fail the check, so
  // keyword has to be a list and not merely present.
  for (const std::string_view needed : {R"("revision")", R"("keyword" allowmultiplevalues="true")"}) {
    const std::string common = Replaced(kCommonSchemaXml, needed, R"("keyword")");
    EXPECT_FALSE(HasRequiredSchemaProperties(Internal(Read("", common)->GetBaseSchema()))) << needed;
  }
}

}  // namespace
}  // namespace test
