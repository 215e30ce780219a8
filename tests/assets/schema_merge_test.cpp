/*
 * Tests how one asset schema is merged into another. A small fixture builds versioned schemas from
 * XML and hands their internal objects to ZELKSchemaDefinition::Merge, which takes the source
 * first and changes the target. A table covers single properties under older, equal and newer
 * source versions; the later tests cover inherited defaults, allowances for package formats,
 * modification marks, growth of a loaded base and round trips through the written document.
 */
#include <string>
#include <string_view>

#include "assets/schema_fixture.h"

namespace test {
namespace {

class SchemaMergeTest : public SchemaTest {
 protected:
  IAssetSchema* Version(int version, std::string_view properties,
                        std::string_view common = kCommonSchemaXml) {
    // The raw string ends after the opening quote of val and the plain string closes it, so
    // version 3 puts an Integer element with val 3 ahead of `properties`.
    return Read(
        R"(<Integer id="SchemaVersion" val=")" + std::to_string(version) + "\"/>" + std::string(properties),
        common);
  }

  static bool Merge(IAssetSchema* source, IAssetSchema* target) {
    return ZELKSchemaDefinition::Merge(Internal(source), Internal(target));
  }
};

struct Case {
  int source_version;  ///< The target has version 2.
  std::string_view source;
  std::string_view target;
  bool succeeds;
  // The target's p after the merge as Describe prints it, flags first and then the value in
  // brackets. In the failing rows this is the target's old state.
  std::string_view result;
};

// With equal versions the definitions must agree, so 1 against 2 fails, as does a limit on one
// side only. Otherwise the higher version's number holds: 1 from version 3 replaces 2, but 1 from
// version 1 does not. A different unit or visibility fails even from a newer source. URLs differ:
// a.png replaces /x/a.png even from the older source, and b.png from version 3 does not replace
// a.png.
constexpr Case kCases[] = {
    {1, R"(<Float id="p" val="1"/>)", "", true, "1 [1]"},
    {2, R"(<Float id="p" val="1"/>)", R"(<Float id="p" val="1"/>)", true, "1 [1]"},
    {2, R"(<Float id="p" val="1"/>)", R"(<Float id="p" val="2"/>)", false, "1 [2]"},
    {2, R"(<Float id="p"><Bounds maximum="1"/></Float>)", R"(<Float id="p"/>)", false, "1 [0]"},
    {2, R"(<Float id="p"/>)", R"(<Float id="p"><Bounds maximum="1"/></Float>)", false, "1 [0]"},
    {3, R"(<Float id="p" val="1"/>)", R"(<Float id="p" val="2"/>)", true, "1 [1]"},
    {1, R"(<Float id="p" val="1"/>)", R"(<Float id="p" val="2"/>)", true, "1 [2]"},
    {3, R"(<Float id="p" val="1" public="false"/>)", R"(<Float id="p"/>)", false, "1 [0]"},
    {3, R"(<Float id="p" val="1" unit="cm"/>)", R"(<Float id="p" unit="mm"/>)", false, "401 [0]"},
    {3, R"(<Distance id="p" val="1"/>)", R"(<Float id="p"/>)", false, "1 [0]"},
    {3, R"(<String id="p" val="a"/>)", R"(<Integer id="p"/>)", false, "1 [0]"},
    {3, R"(<Vector3 id="p" valX="1"/>)", R"(<Float id="p"/>)", false, "1 [0]"},
    {1, R"(<Float id="p" unit="furlong"/>)", R"(<Float id="p"/>)", false, "1 [0]"},
    {1, R"(<URL id="p" val="a.png"/>)", R"(<URL id="p" val="/x/a.png"/>)", true, "1 [a.png]"},
    {3, R"(<URL id="p" val="/x/a.png"/>)", R"(<URL id="p" val="a.png"/>)", true, "1 [a.png]"},
    {3, R"(<URL id="p" val="b.png"/>)", R"(<URL id="p" val="a.png"/>)", true, "1 [a.png]"},
    {2, R"(<URL id="p" val="a"/>)", R"(<TextureURI id="p" val=""/>)", true, "205 [a]"},
    {2, R"(<TextureURI id="p" val="a,b"/>)", R"(<TextureURI id="p" val="a"/>)", false, "205 [a]"},
    {2, R"(<String id="p" val="a"/>)", R"(<URL id="p"/>)", false, "1 []"},
};

TEST_F(SchemaMergeTest, TheVersionsDecideWhichDefinitionHolds) {
  for (const Case& row : kCases) {
    SCOPED_TRACE(testing::Message() << row.source_version << row.source << " into " << row.target);
    IAssetSchema* target = Version(2, row.target);
    EXPECT_EQ(Merge(Version(row.source_version, row.source), target), row.succeeds);
    EXPECT_EQ(Describe(target, "p"), row.result);
    // A failed merge from version 3 must leave the target's version at 2 as well.
    EXPECT_EQ(GetInteger(target, "SchemaVersion"), row.succeeds && row.source_version == 3 ? 3 : 2);
  }
}

TEST_F(SchemaMergeTest, AnOverrideReplacesAnInheritedDefaultOfTheSameDataType) {
  IAssetSchema* target = Version(2, "");
  EXPECT_FALSE(Merge(Version(1, R"(<String id="revision" val="a"/>)"), target));
  // The target's own document defines no revision, so the 9 is taken although it comes from the
  // older version 1. Reading it through r shows that the alias was merged too.
  EXPECT_TRUE(Merge(Version(1, R"(<Integer id="revision" val="9"/><PropertyAlias alias="r" id="revision"/>)"),
                    target));
  EXPECT_EQ(Describe(target, "r"), "1 [9]");
  EXPECT_EQ(GetInteger(target->GetBaseSchema(), "revision"), 1);
}

TEST_F(SchemaMergeTest, OnlyNamesakesWithTheSameBaseMerge) {
  IAssetSchema* schema = Read("");
  EXPECT_FALSE(Merge(schema->GetBaseSchema(), schema));
  EXPECT_EQ(TakeReports(), "Cannot merge two asset schemas which have different IDs.");
  // The IDs are both S here; only the base differs.
  EXPECT_FALSE(Merge(ReadDocument(SchemaXml("S", "", "Other")), schema));
}

TEST_F(SchemaMergeTest, OlderPackagesGetTheirAllowances) {
  FakeLibrary library;
  IAssetSchema* source = Read(R"(<Float id="f" metadata="true"/><URL id="u" public="false" val="a"/>)");
  Internal(source).set_library(&library);

  library.format = FakeLibrary::Format::kPlainTextureUris;
  // The source's u is not public, and this format does not excuse the difference. The next merge
  // succeeds because the target's u is not public either.
  EXPECT_FALSE(Merge(source, Read(R"(<TextureURI id="u" val="a"/>)")));
  EXPECT_TRUE(Merge(source, Read(R"(<TextureURI id="u" public="false" val="a"/>)")));

  library.format = FakeLibrary::Format::kStrayMetadataFlags;
  IAssetSchema* target = Read(R"(<TextureURI id="u" val="a"/>)");
  EXPECT_TRUE(Merge(source, target));
  // The source's f carries the metadata flag, which would print as 801; in this format the flag is
  // dropped on the way.
  EXPECT_EQ(Describe(target, "f"), "1 [0]");
}

TEST_F(SchemaMergeTest, ACopyIsModifiedOnceItOrItsBaseLacksAProperty) {
  IAssetSchema* marked = Read("");
  // The source base lacks the target's p, and that marks the schema on the source side, not just
  // the target.
  EXPECT_TRUE(Merge(marked->GetBaseSchema(), Read("", CommonWith(R"(<Float id="p"/>)"))->GetBaseSchema()));
  EXPECT_TRUE(Internal(marked).IsModified());

  IAssetSchema* global = LoadSchema("S", "");
  IAssetSchema* copy = Read("");
  EXPECT_FALSE(Internal(copy).IsModified());
  global->AddBinaryProperty(Utf8("later"), PropertyFlags::None);
  // The copy itself was not touched; its answer changes because the loaded schema with the same ID
  // gained a property.
  EXPECT_TRUE(Internal(copy).IsModified());
  EXPECT_FALSE(Internal(copy->GetBaseSchema()).IsModified());
}

TEST_F(SchemaMergeTest, WhatAGlobalBaseGainsReachesTheSchemasDerivedFromIt) {
  LoadDemoSchemas();
  const auto earlier_instance = NewInstance("TexturedSchema");
  const Loader loader = NewLoader();
  Feed(loader, CommonWith(R"(<Integer id="added" val="5"/><Float id="scale" val="9"/>)"));
  ASSERT_TRUE(loader->Commit());

  EXPECT_EQ(Describe(Schema("TexturedSchema"), "added"), "1 [5]");
  // BitmapSchema keeps its scale of 1; the base's new 9 must not override it.
  EXPECT_EQ(Describe(Schema("BitmapSchema"), "scale"), "1 [1]");
  EXPECT_EQ(Describe(NewInstance("TexturedSchema"), "added"), "1 [5]");
}

// Writing alters these definitions: the String loses its unit, the Integer its increment-only
// bounds, b,a comes back as a,b, and the Float in mm returns as a Distance. Both sides have
// version 4, so the merges succeed only if none of this counts as a difference.
TEST_F(SchemaMergeTest, ASchemaMergesBothWaysWithWhatItsDocumentReadsBackAs) {
  IAssetSchema* global = LoadSchema("S", R"(
      <Integer id="SchemaVersion" val="4"/>
      <String id="text" unit="mm"/>
      <Integer id="steps"><Bounds incrementsize="2"/></Integer>
      <Choice id="sides" allowmultiplevalues="true" val="b,a">
        <ChoiceValue id="a" val="1"/><ChoiceValue id="b" val="2"/>
      </Choice>)");
  global->AddFloatProperty(Utf8("length"), PropertyFlags::Public, Utf8(), 2, Utf8("mm"), nullptr);
  IAssetSchema* copy = ReadDocument(XmlOf(global));
  EXPECT_TRUE(Merge(copy, global));
  EXPECT_TRUE(Merge(global, copy));
}

}  // namespace
}  // namespace test
