
/*
 * Tests the XML that schemas are written as, byte for byte, and whether reading it back restores
 * the same schema. One document with every kind of element is written, reloaded and also carried
 * through a saved library into a restarted manager. Other tests cover what is omitted because the
 * base already has it, escaping, failing streams and text that XML cannot hold. The last group
 * attaches a library to the schema, which makes writing stricter: a schema that would read back
 * differently is refused with nothing written.
 */
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <libxml/globals.h>

#include "assets/schema_fixture.h"
#include "calyxon4/assets/stored_layout.h"
#include "rux/common/scope_exit.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;
using SchemaXmlWriterTest = SchemaTest;

// The input is deliberately not in written form: the alias comes first, names are unsorted, units
// are abbreviated and many attributes are left to their defaults.
constexpr std::string_view kEveryElement = R"(
  <PropertyAlias alias="shine" id="float"/>
  <Integer id="SchemaVersion" val="4"/>
  <Binary id="binary" public="false"/>
  <Boolean id="boolean" val="true" label="&amp;&lt;&gt;&quot;'&#9;é"/>
  <Choice id="choice" allowmultiplevalues="true" val="c,a\,b,c">
    <ChoiceValue id="a,b" val="1" label="A"/><ChoiceValue id="c" val="2"/>
  </Choice>
  <Color id="color" allowmultiplevalues="true" allowconnectedassets="multiple" valR="1,0.5"/>
  <Color id="colors" allowmultiplevalues="true"/>
  <DateTime id="date" val="May 1\, 2020" metadata="true"/>
  <Float id="distance" unit="mm" val="2"><Bounds minimum="0" minimumisinclusive="false"/></Float>
  <Float id="float" val="0.1"><Bounds percentage="true"/></Float>
  <implementation id="implementation" val="a\b,c"/>
  <Integer id="integer" allowmultiplevalues="true" val="1,-2"><Bounds incrementsize="2"/></Integer>
  <Reference id="reference" type="texture" allowconnectedassets="single"/>
  <String id="string" local="true" unit="mm" val="\,\|\\"/>
  <TextureURI id="texture"/>
  <Float id="unit" unit="furlong" val="1"/>
  <URL id="url" val="C:\\a\,b.png"/>
  <Uuid id="uuid" definitionIteratorData="true" val="1-A"/>
  <Vector3 id="é" valY="2.5"/>)";

// Properties are sorted by name, with the non-ASCII one first, and aliases follow at the end.
// Labels default to the ID, but the non-public properties get none. A Float in mm becomes a
// Distance in millimeter, while the unknown furlong becomes NotSpecified. 0.1 is written with 19
// significant digits. Percentage bounds gain limits of 0 and 1, bounds with only an increment
// vanish, and selected choices follow the order of their declarations, so c,a\,b,c turns into
// a\,b,c,c.
constexpr std::string_view kEveryElementWritten = R"(<AssetSchema>
      <UID val="S">
</UID>
      <Base val="CommonSchema">
</Base>
      <type val="materialappearance">
</type>
      <Vector3 id="&#xE9;" valX="0" valY="2.5" valZ="0" label="&#xE9;">
</Vector3>
      <Integer id="SchemaVersion" public="false" readonly="true" val="4">
</Integer>
      <Binary id="binary" public="false" val="">
</Binary>
      <Boolean id="boolean" val="true" label="&amp;&lt;&gt;&quot;'&#9;&#xE9;">
</Boolean>
      <Choice id="choice" allowmultiplevalues="true" val="a\,b,c,c" label="choice">
<ChoiceValue id="a,b" val="1" label="A">
</ChoiceValue><ChoiceValue id="c" val="2" label="">
</ChoiceValue></Choice>
      <Color id="color" allowmultiplevalues="true" allowconnectedassets="multiple" valR="1,0.5" valG="0,0" valB="0,0" valA="1,1" label="color">
</Color>
      <Color id="colors" allowmultiplevalues="true" valR="" valG="" valB="" valA="" label="colors">
</Color>
      <DateTime id="date" metadata="true" val="May 1\, 2020" label="date">
</DateTime>
      <Distance id="distance" unit="millimeter" val="2" label="distance">
<Bounds percentage="false" incrementsize="1" minimum="0" minimumisinclusive="false">
</Bounds></Distance>
      <Float id="float" val="0.1000000000000000056" label="float">
<Bounds percentage="true" incrementsize="1" minimum="0" minimumisinclusive="true" maximum="1" maximumisinclusive="true">
</Bounds></Float>
      <implementation id="implementation" public="false" readonly="true" val="a\b,c">
</implementation>
      <Integer id="integer" allowmultiplevalues="true" val="1,-2" label="integer">
</Integer>
      <Reference id="reference" type="texture" allowconnectedassets="single" val="" label="reference">
</Reference>
      <String id="string" local="true" val="\,\|\\" label="string">
</String>
      <TextureURI id="texture" allowmultiplevalues="true" label="texture">
</TextureURI>
      <Float id="unit" unit="NotSpecified" val="1" label="unit">
</Float>
      <URL id="url" val="C:\\a\,b.png" label="url">
</URL>
      <Uuid id="uuid" definitionIteratorData="true" val="1-A" label="uuid">
</Uuid>
      <PropertyAlias alias="shine" id="float">
</PropertyAlias>
    </AssetSchema>)";

TEST_F(SchemaXmlWriterTest, WritesEveryElementByteForByteAndReadsItBack) {
  IAssetSchema* schema = Read(kEveryElement);
  const std::string written = XmlOf(schema);
  EXPECT_EQ(written, kEveryElementWritten);
  // A second parser confirms that the text is well-formed. The 22 children are UID, Base and type,
  // 18 properties and one alias.
  EXPECT_EQ(
      RunPython("import sys, xml.etree.ElementTree as t; print(len(t.fromstring(sys.argv[1])))", {written}),
      "22\n");

  IAssetSchema* reloaded = ReadDocument(written);
  EXPECT_EQ(XmlOf(reloaded), written);
  EXPECT_EQ(StoredLayoutOf(Internal(reloaded)), StoredLayoutOf(Internal(schema)));
  // Both escapes are undone on reading: the doubled backslash becomes one and \, becomes a plain
  // comma.
  EXPECT_EQ(GetText(reloaded, "url"), R"(C:\a,b.png)");
  EXPECT_TRUE(ReadsBackUnchanged(Internal(schema)));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SchemaXmlWriterTest, ALibraryBringsEveryKindOfPropertyToANewProcess) {
  const auto describe_all = [](const auto& asset) {
    std::vector<std::string> all;
    for (const std::string& name : PropertyNames(asset)) {
      // The library stamps the one; the other loses its stray flag `Distance`.
      if (name != "AssetLibID" && name != "string") all.push_back(name + ": " + Describe(asset, name));
    }
    return all;
  };
  LoadSchema("S", kEveryElement);
  // Described before the restart and kept as plain strings, so the comparison needs nothing from
  // the old manager.
  const std::vector<std::string> expected = describe_all(NewInstance("S"));
  {
    // The inner scope releases this library before the manager is restarted and the file is opened
    // again.
    const auto library = Create("a.zip");
    ASSERT_TRUE(AddPreset(library, "preset", NewInstance("S")) && Save(library));
  }
  // LoadSchema is not called again after this, so the definition of S has to come out of a.zip.
  RestartManager();
  const auto library = Open("a.zip");
  EXPECT_EQ(describe_all(Instantiate(library, "preset")), expected);
}

TEST_F(SchemaXmlWriterTest, TheHostsIndentationSettingsChangeNoByte) {
  const char* const indent = std::exchange(xmlTreeIndentString, "\t");
  // The setting belongs to libxml and not to this test, so the guard puts the old pointer back
  // however the scope is left.
  const rux::scope_exit restore([&] { xmlTreeIndentString = indent; });
  EXPECT_EQ(XmlOf(Read(kEveryElement)), kEveryElementWritten);
}

// The written version equals the base's in value and differs only in its label, which is not
// enough to write it; revision has a value of its own and is written. The alias is repeated
// although it comes from the base. BaseSchema appears only in the base's own document.
TEST_F(SchemaXmlWriterTest, LeavesOutWhatTheBaseSaysButNotItsAliases) {
  IAssetSchema* schema =
      Read(R"(<Integer id="version" val="1" label="Another"/><Integer id="revision" val="2"/>)",
           CommonWith(R"(<PropertyAlias alias="title" id="UIName"/>)"));
  const std::string written = XmlOf(schema);
  EXPECT_THAT(written, Not(HasSubstr(R"("version")")));
  EXPECT_THAT(written, HasSubstr(R"(<Integer id="revision" val="2")"));
  EXPECT_THAT(written, HasSubstr(R"(<PropertyAlias alias="title" id="UIName">)"));
  EXPECT_THAT(written, Not(HasSubstr("BaseSchema")));
  EXPECT_THAT(XmlOf(schema->GetBaseSchema()), HasSubstr(R"(<String id="BaseSchema" public="false")"));
}

// The ID a,b and the type x|y contain separators, so the writer has to escape them again or the
// reader would cut them short or refuse them.
TEST_F(SchemaXmlWriterTest, IdentifiersSurviveTheListSeparators) {
  IAssetSchema* schema = ReadDocument(SchemaXml(R"(a\,b)", "", "CommonSchema", R"(x\|y)"));
  IAssetSchema* reloaded = ReadDocument(XmlOf(schema));
  EXPECT_EQ(TextOf(reloaded, &IAssetSchema::GetId), "a,b");
  EXPECT_EQ(TextOf(reloaded, &IAssetSchema::GetAssetType), "x|y");
}

TEST_F(SchemaXmlWriterTest, BinaryDefaultsAreWrittenOnlyAsFarAsTheyAreText) {
  IAssetSchema* schema = Read(R"(<Binary id="p" public="false"/>)");
  using namespace std::string_view_literals;
  // The sv suffix keeps the length past the embedded zero byte, so four bytes are stored and only
  // ab is written. The control character 1 is not allowed in XML, and there the whole value is
  // left out, not just that byte.
  for (const auto& [bytes, text] :
       {std::pair("abc"sv, "abc"), std::pair("ab\0c"sv, "ab"), std::pair("a\1"sv, "")}) {
    ValueOf<IProperty::IBinaryValue>(schema, "p").Set(bytes.data(), bytes.size(), 0);
    // The closing quote and bracket belong to the expected text; without them a longer value would
    // match too.
    EXPECT_THAT(XmlOf(schema),
                HasSubstr(std::string(R"(<Binary id="p" public="false" val=")") + text + "\">"));
  }
}

TEST_F(SchemaXmlWriterTest, AFailureAnswersFalse) {
  IAssetSchema* schema = Read(R"(<String id="p"/>)");
  HostStream closed;
  closed.open = false;
  HostStream full;
  // This stream opens but fails partway, unlike the closed one, so errors during writing must
  // reach the result as well.
  full.fails_at = 10;
  EXPECT_FALSE(schema->WriteXml(nullptr));
  EXPECT_FALSE(schema->WriteXml(&closed));
  EXPECT_FALSE(schema->WriteXml(&full));

  // XML 1.0 does not allow the bell character, and C3 starts a two-byte UTF-8 sequence that the
  // parenthesis does not continue. The streams stay empty, so such text is detected before any
  // byte goes out.
  for (const char* text : {"bell\a", "\xC3("}) {
    SetText(schema, "p", text);
    HostStream stream;
    EXPECT_FALSE(schema->WriteXml(&stream));
    EXPECT_EQ(stream.bytes, "");
  }
}

TEST_F(SchemaXmlWriterTest, ALibraryEmbedsTheFilesOfWrittenDefaultsOnce) {
  FakeLibrary library;
  IAssetSchema* schema = Read(R"(<URL id="p" val="a.png"/>)");
  Internal(schema).set_library(&library);
  // With a library attached, the default is written with a path below the schema's ID: a.png
  // becomes S/a.png.
  EXPECT_THAT(XmlOf(schema), HasSubstr(R"(<URL id="p" val="S/a.png")"));
  EXPECT_EQ(GetText(schema, "UIDefinition"), "");
}

void AddUri(IAssetSchema* schema, PropertyFlags flags) {
  schema->AddUriProperty(Utf8("p"), flags, Utf8(), Utf8("a"));
}

// Empties the list after reading, which gives a state that the starting document did not have.
void EmptyTheList(IAssetSchema* schema) { ValueOf(schema, "p").SetDimension(0); }

struct Unfaithful {
  std::string_view what;
  std::string_view properties;
  // Takes the schema from a state that reads back unchanged to one that does not. A plain function
  // pointer is enough because the lambdas capture nothing.
  void (*change)(IAssetSchema*);
};

// Each row breaks the round trip in one way. A single texture URI, for instance, would return as a
// list, since the TextureURI element implies several values. The rows that change the base leave
// the schema's own properties alone: its document does not mention the additional property or the
// differing group, so the schema must be compared together with its base.
const Unfaithful kUnfaithfulSchemas[] = {
    {"conflicting flags", R"(<Float id="p"/>)",
     [](IAssetSchema* s) {
       // Sets the bits directly in the descriptor, so the conflict arises after the element has
       // been read.
       Internal(s).FindPropertyByName("p")->descriptor().flags |= assets::PropertyBase::kConnectionFlags;
     }},
    {"no choice selected",
     R"(<Choice id="p" allowmultiplevalues="true" val="a"><ChoiceValue id="a"/></Choice>)", EmptyTheList},
    {"an empty list whose bounds exclude 0",
     R"(<Float id="p" allowmultiplevalues="true" val="1"><Bounds minimum="1"/></Float>)", EmptyTheList},
    {"an infinite limit", "",
     [](IAssetSchema* s) {
       auto* bounds = IProperty::IBounds::Create(true, 0, true, true, std::numeric_limits<double>::infinity(),
                                                 true, 1, false);
       s->AddFloatProperty(Utf8("p"), PropertyFlags::Public, Utf8(), 0, Utf8(), bounds);
     }},
    {"a negative colour", R"(<Color id="p" allowmultiplevalues="true" valR="1"/>)",
     [](IAssetSchema* s) {
       SetColor(s, "p", {-1, 0, 0, 1});
     }},
    {"a single texture URI", "", [](IAssetSchema* s) { AddUri(s, PropertyFlags::TextureURI); }},
    {"a stored UI definition", "", [](IAssetSchema* s) { AddUri(s, PropertyFlags::UIDefinition); }},
    {"a property that only the base has", "",
     [](IAssetSchema* s) { AddUri(s->GetBaseSchema(), PropertyFlags::Public); }},
    {"another group than in the base", R"(<URL id="p"/>)",
     [](IAssetSchema* s) { AddUri(s->GetBaseSchema(), PropertyFlags::ReadOnly); }},
    {"another base name", "", [](IAssetSchema* s) { SetText(s, "BaseSchema", "Other"); }},
};

TEST_F(SchemaXmlWriterTest, ALibrarysSchemaIsNotWrittenIfItsRecordsWouldBeMisread) {
  FakeLibrary library;
  for (const Unfaithful& row : kUnfaithfulSchemas) {
    SCOPED_TRACE(row.what);
    IAssetSchema* schema = Read(row.properties);
    // Checked before the change as well, so that the later failure can only come from the change.
    EXPECT_TRUE(ReadsBackUnchanged(Internal(schema)));
    row.change(schema);
    EXPECT_FALSE(ReadsBackUnchanged(Internal(schema)));
    EXPECT_EQ(TakeReports(), "");

    // Without a library the same schema is still written; the refusal below depends on the library
    // alone. Messages from this write are discarded here.
    EXPECT_NE(XmlOf(schema), "");
    TakeReports();
    Internal(schema).set_library(&library);
    HostStream stream;
    EXPECT_FALSE(schema->WriteXml(&stream));
    // A refused write leaves no partial document in the stream.
    EXPECT_EQ(stream.bytes, "");
  }
}

// Unlike the Float with conflicting flags in the table above, this property is dropped from the
// text and reported. Code 16 is the decimal form of flag bit 10 in hexadecimal.
TEST_F(SchemaXmlWriterTest, AReadOnlyPropertyWithConflictingFlagsIsOnlyLeftOut) {
  FakeLibrary library;
  IAssetSchema* schema = Read(R"(<String id="UIDefinition" val="a"/>)");
  Internal(schema).set_library(&library);
  EXPECT_THAT(XmlOf(schema), Not(HasSubstr("UIDefinition")));
  EXPECT_EQ(TakeReports(), "Property flags conflict in Node: UIDefinition, ErrorCode: 16");
}

}  // namespace
}  // namespace test
