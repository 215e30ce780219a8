/*
 * Feeds short XML texts to ReadLegacyScene and checks what lands in the resulting LegacyScene,
 * then derives schema and full names from single object records. Read wraps a string in a memory
 * stream, and ReadObject puts a fragment inside one object and hands back that object's record.
 * The tests go from the text of one value to the owner of a value, then to the relations between
 * objects and the errors for malformed pairs.
 */
#include "calyxon4/legacy/legacy_scene_reader.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/legacy/legacy_object_names.h"
#include "calyxon4/services/xml_text.h"
#include "helpers/legacy_scene.h"
#include "helpers/throws.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

using test::LegacyPair;
using test::LegacyValue;
using test::ThrowsAt;
using testing::ElementsAre;
using testing::Key;

LegacyScene Read(const std::string& xml) {
  rux::archive::buffer_in input(rux::as_bytes(xml));
  return ReadLegacyScene(input);
}

// The fragment becomes the content of node "2" in the "objects" group, so it may hold several
// values. Anything that keeps the reader from producing an object makes at(0) throw and fails the
// test.
LegacyNodeRecord ReadObject(const std::string& content) {
  return Read(R"(<group name="objects"><node name="2">)" + content + "</node></group>").objects.at(0);
}

TEST(LegacySceneReaderTest, OnlyTheTextInsideAValueCounts) {
  // Blank text is a value when it stands alone, as in the third case, but not beside a name
  // element. Once val elements exist, only their text counts. Text of an unknown child is joined
  // in, so a, b and c give "abc".
  const struct {
    std::string xml;
    std::vector<std::string> values;
    std::string unit = "";
  } cases[] = {
      {R"(<string name="v"/>)", {}},
      {R"(<string name="v"> a &amp;&#10;b </string>)", {" a &\nb "}},
      {R"(<string name="v"> </string>)", {" "}},
      {R"(before<bool name="v">0</bool> <matrix4x4>1</matrix4x4>)", {"0"}},
      {R"(<string name="v">a<unknown>b</unknown>c</string>)", {"abc"}},
      {R"(<string name="v"><name locale="yxo">S</name> </string>)", {}},
      {R"(<string name="v"><val/><val> </val><val>c</val></string>)", {"", " ", "c"}},
      {R"(<scalar name="v"> <name locale="unit">mm</name> <val>0</val> </scalar>)", {"0"}, "mm"},
      {R"(<val>x</val><string name="v">a</string><name locale="u">y</name><val>z</val>)", {"a"}},
      {R"(<string name="v">first</string><group name="g"><int32 name="v">2</int32></group>)", {"first"}},
  };
  for (const auto& [xml, values, unit] : cases) {
    // The last case has two values named "v", one in a nested group, and the first one read stays.
    const LegacyValueRecord record = ReadObject(xml).values.at("v");
    EXPECT_EQ(record.values, values) << xml;
    EXPECT_EQ(record.unitName, unit) << xml;
  }
}

TEST(LegacySceneReaderTest, ValuesGoToTheSceneOrToTheirObject) {
  const LegacyScene scene = Read(R"(<root><node name="outside"/><group name="objects">
      <string name="of scene"/><group name="0"><string name="discarded"/><node name="nested"/></group>
      <link name="2"><string name="a"/><group name="YXO"><node name="inner"><uri name="b"/></node></group></link>
      <node name="2"><string name="c"/></node><node><string/></node></group></root>)");

  // The node outside the "objects" group and everything inside group "0" leave no trace, neither
  // as objects nor as scene values.
  EXPECT_THAT(scene.sceneValues, ElementsAre(Key("of scene")));
  ASSERT_EQ(scene.objects.size(), 3U);
  // A value in a nested node or group belongs to the outermost object, so "b" joins "a".
  EXPECT_THAT(scene.objects[0].values, ElementsAre(Key("a"), Key("b")));
  EXPECT_THAT(scene.objects[1].values, ElementsAre(Key("c")));
  // Two objects are named "2" and the index keeps the first, at position 0. The node without a
  // name is indexed under the empty string.
  EXPECT_THAT(scene.objectIndex, ElementsAre(testing::Pair("", 2), testing::Pair("2", 0)));
}

TEST(LegacySceneReaderTest, KeepsTheFirstBaseAndEveryConnection) {
  test::LegacyScene source;
  source.Derive("3", "2").Derive("3", "9").Refer("4", "lib", "Def");
  source.instancing += LegacyPair("2", "lib", LegacyValue("bool", "dependency", "1"));
  source.Connect("9", "3", "z").Connect("10", "3", "y").Connect("9", "2", "x");
  source.connecting += LegacyPair("7", "8");
  const LegacyScene scene = Read(source.Xml());

  // Object 3 names bases 2 and 9, and 2 stays because it came first. The pair of "2" and "lib"
  // marked as a dependency appears in neither map.
  EXPECT_THAT(scene.plainInstances, ElementsAre(testing::Pair("3", "2")));
  EXPECT_THAT(scene.referenceInstances, ElementsAre(testing::Pair("4", testing::FieldsAre("lib", "Def"))));
  std::string properties;
  // The order "yzx" comes from comparing keys as text, where "10" is before "9", and from keeping
  // the reading order of z and x under the same key. The pair 7 and 8 has no OP value and adds no
  // letter.
  for (const auto& entry : scene.connections) properties += entry.second.property.view();
  EXPECT_EQ(properties, "yzx");
}

TEST(LegacySceneReaderTest, RefusesPairsOfTheWrongShape) {
  const std::string op = LegacyValue("string", "OP", "p");
  // A connecting pair may carry one OP string: a second one is refused just like a value of
  // another name.
  const struct {
    std::string group;
    std::string content;
    int line;
    std::string text;
  } cases[] = {
      {"instancing", LegacyPair("1", "2", "<node/>"), 775, "Each instance pair only contains two node!"},
      {"connecting", "<node>" + op + "</node>", 801, "Each connecting pair only contains two node!"},
      {"connecting", LegacyPair("1", "2", op + op), 805, "Only OP connection is allowed here."},
      {"connecting", LegacyPair("1", "2", LegacyValue("string", "OO", "p")), 805, "Only OP"},
  };
  for (const auto& each : cases) {
    EXPECT_THAT([&] { Read("<group name=\"" + each.group + "\">" + each.content + "</group>"); },
                ThrowsAt<xml_malformed_ex>(each.line, each.text));
  }
}

TEST(LegacyObjectNamesTest, SchemaComesFromThePathOfTheUiDefinition) {
  // A plain path gives the name of the folder that holds the file, with either kind of slash, and
  // no folder leaves just "Schema". A qel address gives the file name after the underscore,
  // without its "UI.xml" ending; "3_plain.xml" lacks that ending and stays whole.
  const std::pair<std::string, std::string> cases[] = {
      {R"(C:\Mats\Ceramic\Any.xml)", "CeramicSchema"},
      {"Ceramic/Any.xml", "CeramicSchema"},
      {"Mats/DecalMap/DecalMapUI.xml", "DecalmapSchema"},
      {"DecalBumpMap/x", "DecalbumpmapSchema"},
      {"SceneEffects/x", "AmbientOcclusionSchema"},
      {"SwatchScenes/x", "SwatchSceneSchema"},
      {"UnknownMaterial/x", "UnknownSchema"},
      {"CeramicUI.xml", "Schema"},
      {"", "Schema"},
      {"qel:?asset=/ui/1_ceramicUI.xml", "CeramicSchema"},
      {"qel:?asset=/ui/WoodUI.xml", "WoodSchema"},
      {"qel:?asset=/ui/2_swatchUI.xml", "SwatchSceneSchema"},
      {"qel:?asset=/ui/3_plain.xml", "plain.xmlSchema"},
      {"qel:?asset=/ui/4_", "Schema"},
  };
  for (const auto& [path, schema] : cases) {
    EXPECT_EQ(DeriveSchemaName(ReadObject(LegacyValue("uri", "UIDefinition", path))).view(), schema) << path;
  }
  EXPECT_EQ(DeriveSchemaName(ReadObject(LegacyValue("string", "RPCTypeId", ""))), "RPCSchema");
  EXPECT_THAT([] { DeriveSchemaName(ReadObject("")); },
              ThrowsAt<xml_malformed_ex>(160, "Each object must contain uidefintion info."));
}

TEST(LegacyObjectNamesTest, IdGoesBeforeFullName) {
  const std::string full_name = LegacyValue("string", "fullname", "definition");
  // The ID wins although it follows the full name in the XML, so the choice doesn't depend on the
  // order of the values.
  EXPECT_EQ(GetFullName(ReadObject(full_name)), "definition");
  EXPECT_EQ(GetFullName(ReadObject(full_name + LegacyValue("string", "ID", "own"))), "own");
  EXPECT_THAT([] { GetFullName(ReadObject("")); },
              ThrowsAt<xml_malformed_ex>(139, "Each object must contain full name info."));
}

}  // namespace
}  // namespace quorvane::platform::assets
