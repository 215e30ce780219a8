/*
 * Writes libraries and serialized materials in the legacy layout and compares the XML inside with
 * text built here, or reads the result back and compares the values. DirectoryXml, SceneXml,
 * ObjectXml and Flagged build the expected text from the inside out: flagged values go into
 * objects, and objects and the graph go into a scene. The fixture supplies a saved library with
 * one preset and a heavily edited material for the tests that look for fragments. Later tests
 * cover round trips, parsing by Python, embedded files and cyclic connections.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/legacy/legacy_vocabulary.h"
#include "calyxon4/services/xml_text.h"
#include "calyxon4/storage/qel_fs.h"
#include "helpers/throws.h"
#include "legacy/legacy_fixture.h"

namespace test {
namespace {

namespace assets = quorvane::platform::assets;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr std::uint32_t kLegacyLayout = 8;

// The entries follow the fixed one for RootNode, which has tag 1. The result is compared as a
// whole string, so the space between the nested groups matters too.
std::string DirectoryXml(const std::string& entries) {
  return R"(<?xml version="1.0" encoding="utf-8" ?><root version="1" name="root"><group name="default">)"
         R"(<group name="RootNode"><group name="1"> <group name="1"><string name="tag">1</string></group></group>)"
         R"(</group>)" +
         entries + "</group></root>";
}

// Objects 0 and 1 are part of the fixed text, so the caller's objects start at 2. The index is the
// next free number: 2 for an empty library, 6 when objects 2 to 5 exist. Odd spaces and the "-0"
// in the matrix belong to the exact text and must not be tidied.
std::string SceneXml(const std::string& graph, const std::string& objects, const std::string& targets,
                     int index) {
  return R"(<?xml version="1.0" encoding="utf-8" ?> <root version="1" name="root"><group name="default">)"
         R"(<group name="YXO scene" class="schema.quorvane.data.gfx.1.scene"><group name="graph">)" +
         graph +
         R"(</group><group name="objects" class="schema.quorvane.data.gfx.1.rset"><string name="root">0</string>)"
         R"(<bool name="is material library">0</bool><string name="YXO root node">1</string><group name="0" )"
         R"(class="schema.quorvane.data.gfx.1.rset"><string name="fullname">scene_assetserializer</string><group )"
         R"(name="YXO"><uint8 name="type">9</uint8><uint32 name="object flags">0</uint32><string name="ClassID">)"
         R"(KYxoScene</string><group name="properties" /></group></group><node name="1" class="schema.quorvane.)"
         R"(data.gfx.1.rnode"><string name="fullname">RootNode</string> <matrix4x4 name="transform">1 0 -0 0 0 1 )"
         R"(0 0 0 0 1 0 0 0 0 1</matrix4x4>  <group name="YXO"><uint8 name="type">1</uint8><uint32 name="object )"
         R"(flags">0</uint32><string name="ClassID">KYxoNode</string><group name="properties"><vector3 name=")"
         R"(ScalingMin"><name locale="yxo">I</name><val>1 1 1</val> </vector3></group></group></node>)" +
         objects +
         R"(</group><node name="consolidated geometry" class="schema.quorvane.data.gfx.1.rmesh"><node name=")"
         R"(default" class="schema.quorvane.data.gfx.1.vset"><table name="channels"><struct name="channel #0" )"
         R"(type="yxo.kyxovector4" uri="vertices.bin" /></table><uint32 name="triangles" uri="triangles.bin" />)"
         R"(</node><node name="triangles" class="schema.quorvane.data.gfx.1.vset"><uint32 name="mapping">1)"
         R"(</uint32><table name="channels"><struct name="channel #0" type="yxo.triangle attributes" uri=")"
         R"(attributes.bin" /></table></node></node><link name="xref" class="schema.quorvane.data.1.xref">)" +
         targets + R"(</link> <uint32 name="ID index">)" + std::to_string(index) +
         R"(</uint32><group name="YXO scene settings"><group name="properties" /> </group> </group></group></root>)";
}

// The letters come before the content and are parted from it by one space. That space stays even
// when the content is empty, so a property without a value still has it before its closing tag.
std::string Flagged(const std::string& keyword, const std::string& name, const std::string& flags,
                    const std::string& content) {
  return LegacyValue(keyword, name, R"(<name locale="yxo">)" + flags + "</name> " + content);
}

/// The object of a material or a texture that is not hidden.
std::string ObjectXml(const std::string& id, bool is_material, const std::string& name,
                      const std::string& properties, const std::string& refs) {
  // Materials and textures differ in class, type number and ClassID, and the rest of the frame is
  // shared. Definitions and thumbnails are passed in as refs, apart from the ordinary properties.
  return R"(<node name=")" + id + R"(" class="schema.quorvane.data.gfx.1.)" +
         (is_material ? "material" : "texture") + R"("><string name="fullname">)" + name +
         R"(</string><group name="YXO"><uint8 name="type">)" + (is_material ? "5" : "7") +
         R"(</uint8><uint32 name="object flags">0</uint32><string name="ClassID">)" +
         (is_material ? "ZELKSurfaceMaterialDefinition" : "ZELKTextureDefinition") +
         R"(</string><group name="properties">)" + properties + R"(</group><group name="refs">)" + refs +
         "</group></group></node>";
}

class LegacySceneWriterTest : public LegacyTest {
 protected:
  /// The "objects.xml" of a library in the legacy layout with this one preset.
  std::string SceneOfPreset(const Held<IAssetInstance>& instance, bool hidden = false) {
    // The old file goes first because some tests call this several times, and each call has to
    // start from an empty library.
    std::filesystem::remove(Path("new.zip"));
    const auto library = Create("new.zip", "New", kLegacyLayout);
    // EXPECT is used because an ASSERT macro can't leave a function that returns a value. If
    // creating the preset fails, the library isn't saved, and at() below then throws or finds no
    // valid file.
    EXPECT_TRUE(library->CreatePreset(instance.get(), Utf8("Preset"), hidden) && Save(library));
    return ZipFiles(ReadFile(Path("new.zip"))).at("yxo/New/objects.xml");
  }

  /// A material in which nothing has its default.
  Held<IAssetInstance> EditedMaterial() {
    // The lists need their second element before the setters below can write at index 1. Index 0
    // keeps what the schema gives it, which is why "tiling" later shows up as "7 8" after only the
    // 8 was set.
    auto material = NewInstance("GenericSchema");
    for (const char* list : {"tiling", "flags", "gradient_Position", "gradient_Color"}) {
      ValueOf(material, list).SetDimension(2);
    }
    // The setters form one chain that stops at the first failure, so one failed expectation here
    // can mean that several later properties were never set.
    EXPECT_TRUE(
        SetBoolean(material, "generic_is_metal", true) && SetInteger(material, "generic_refl_depth", -4) &&
        SetInteger(material, "tiling", 8, 1) && SetInteger(material, "mode", 5) &&
        SetInteger(material, "flags", 5, 1) && SetScalar(material, "generic_glossiness", 0.25) &&
        SetScalar(material, "gradient_Position", 2.5, 1) && SetScalar(material, "length", 6) &&
        ValueOf(material, "length").SetUnits(8214) && SetScalar(material, "Translation", -1, 1) &&
        SetColor(material, "generic_diffuse", {0.1, 0.2, 0.3, 1}) &&
        SetColor(material, "gradient_Color", {0, 0.5, 0, 0.25}, 1) &&
        SetText(material, "Location", " a<b & \"c\" \xC3\xA9\n") && SetText(material, "InternalType", "id") &&
        SetText(material, "FileName", R"(C:\a.ies)") && SetScalar(material, "renamed", 4) &&
        SetTexts(material, "keyword", {"k", "", "<"}) && SetTexts(material, "category", {}));
    return material;
  }
};

TEST_F(LegacySceneWriterTest, EmptyLibraryHasTheFixedText) {
  ASSERT_TRUE(Save(Create("new.zip", "New", kLegacyLayout)));
  const auto files = ZipFiles(ReadFile(Path("new.zip")));
  EXPECT_EQ(files.at("yxo/New/directory.xml"), DirectoryXml(""));
  // With no presets, the graph still links node 1 to its parent 0 and repeats that link the other
  // way round under "dependencies".
  EXPECT_EQ(files.at("yxo/New/objects.xml"),
            SceneXml(R"(<group name="parenting"><node name="1"><node name="0" /></node></group>)"
                     R"(<group name="instancing"></group><group name="connecting"></group>)"
                     R"(<group name="dependencies"><node name="0"><node name="1" /></node></group>)",
                     "", "", 2));
  // The binary files must be present although they're empty; at() throws for a missing entry.
  for (const char* name : {"attributes.bin", "vertices.bin", "triangles.bin"}) {
    EXPECT_EQ(files.at("yxo/New/" + std::string(name)), "");
  }
}

TEST_F(LegacySceneWriterTest, MaterialWithTextureHasTheExactText) {
  // Only "scale" allows a connected asset, and only "scale" gets a value of its own. "spread"
  // stays at its default, to show what an instance leaves out.
  LoadSchema("GenericSchema",
             R"(<Float id="scale" allowconnectedassets="single" val="0.5"/><Float id="spread" val="1"/>)");
  LoadSchema("CheckerSchema", "", "CommonSchema", "texture");
  const auto library = Create("lib.zip", "Lib");
  library->SetVersion(7);
  // The material refers to "Lib", which is open, and the texture to "Closed", which this test
  // doesn't open. Both names must appear in the graph, but just the open library can be described
  // as a target with a path.
  const auto material = Hold(manager().CreateAssetInstance(Schema("GenericSchema"), Utf8("Lib"), Utf8()));
  const auto texture = Hold(manager().CreateAssetInstance(Schema("CheckerSchema"), Utf8("Closed"), Utf8()));
  SetScalar(material, "scale", 0.1);
  Connect(material, "scale", texture);
  const Serialized stream = Serialize({material.get()});
  const std::string scene = stream.File("objects.xml");

  // The copy of the texture has a name of its own, which nothing else tells.
  const std::string id_start = R"(<string name="ID"><name locale="yxo">I</name><val>)";
  // The first ID in the scene is that of object 3. Definitions 2 and 4 carry no ID, and the
  // material's copy, object 5, comes after the texture it uses.
  const std::size_t name_start = scene.find(id_start) + id_start.size();
  const std::string texture_name = scene.substr(name_start, scene.find('<', name_start) - name_start);

  // All four objects begin with these properties, even the instances, which otherwise repeat
  // little of their definition.
  const std::string head =
      Flagged("string", "UIName", "V", "<val></val>") + Flagged("string", "category", "VS", "") +
      Flagged("string", "description", "V", "<val></val>") + Flagged("string", "keyword", "VS", "") +
      Flagged("uint32", "revision", "V", "<val>1</val>");
  const std::string version = Flagged("uint32", "version", "V", "<val>1</val>");
  const std::string thumbnail = Flagged("string", "thumbnail", "V", "");
  // Definitions have both references, while instances have just the thumbnail and find their
  // definition through the instancing group.
  const std::string all_refs = LegacyValue("string", "UIDefinition", "") + thumbnail;
  // Objects 2 and 4 are definitions, and 3 and 5 are the instances made from them. Object 5 lists
  // "scale" because it was changed but omits "spread". The 0.1 has passed through single
  // precision, which gives 0.1000000014901161194.
  const std::string objects =
      ObjectXml("2", false, "Checker", head + version, all_refs) +
      ObjectXml("3", false, "Checker", head + version + id_start + texture_name + "</val></string>",
                thumbnail) +
      ObjectXml("4", true, "Generic",
                head + Flagged("scalar", "scale", "VI", "<val>0.5</val>") +
                    Flagged("scalar", "spread", "VI", "<val>1</val>") + version,
                all_refs) +
      ObjectXml("5", true, "Generic",
                head + Flagged("scalar", "scale", "VI", "<val>0.1000000014901161194</val>") + version +
                    id_start + stream.names[0] + "</val></string>",
                thumbnail);
  // The "dependencies" group holds the links of the other three groups turned round. Instancing
  // puts 4 inside 5, so here 5 is inside 4; connecting puts 5 inside 3, so 3 is inside 5. Five
  // parent links, four instancing links and one connection make ten dependencies.
  const std::string graph =
      R"(<group name="parenting"><node name="1"><node name="0" /></node><node name="2"><node name="0" /></node>)"
      R"(<node name="3"><node name="0" /></node><node name="4"><node name="0" /></node>)"
      R"(<node name="5"><node name="0" /></node></group>)"
      R"(<group name="instancing"><node name="3"><node name="2" /></node><node name="5"><node name="4" /></node>)"
      R"(<node name="2"><node name="Closed" ><bool name="dependency">1</bool></node></node>)"
      R"(<node name="4"><node name="Lib" ><bool name="dependency">1</bool></node></node></group>)"
      R"(<group name="connecting"><node name="3"><node name="5"><string name="OP">scale</string></node></node></group>)"
      R"(<group name="dependencies"><node name="0"><node name="1" /><node name="2" /><node name="3" />)"
      R"(<node name="4" /><node name="5" /></node><node name="2"><node name="3" /></node>)"
      R"(<node name="4"><node name="5" /></node><node name="5"><node name="3" /></node>)"
      R"(<node name="Closed"><node name="2" /></node><node name="Lib"><node name="4" /></node></group>)";
  // The 7 is the version set on the library above, not the version property of a preset, which is
  // 1.
  const std::string target =
      R"(<node name="Lib" class="schema.quorvane.data.1.xref-target"><node name="QEL/YXO IO plugin" )"
      R"(class="schema.quorvane.data.1.xref-target-resolution"><uri name="path">)" +
      Path("lib.zip") + R"(</uri> </node><uint32 name="version">7</uint32></node>)";

  EXPECT_EQ(scene, SceneXml(graph, objects, target, 6));
  // The directory lists definitions only, under their names, with their object numbers 2 and 4 as
  // tags.
  EXPECT_EQ(
      stream.File("directory.xml"),
      DirectoryXml(R"(<group name="Checker"><group name="1"> <group name="1"><string name="tag">2</string>)"
                   R"(</group></group></group><group name="Generic"><group name="1"> <group name="1">)"
                   R"(<string name="tag">4</string></group></group></group>)"));
}

TEST_F(LegacySceneWriterTest, EachClassHasItsKeywordLettersAndText) {
  LoadGenericSchemas();
  const auto material = EditedMaterial();
  ValueOf(material, "width").SetUnits(0);
  // The scene is that of a stored preset, so the values appear in a definition, with the edited
  // values in place of the schema's defaults.
  const std::string scene = SceneOfPreset(material);
  // Numbers of a list share one val element, and two colours make eight numbers in a row, while
  // each text of a list has a val of its own. The colour keeps double precision, so 0.1 reads
  // 0.1000000000000000056. The value 4 that was set on "renamed" is written as "scale". "FileName"
  // is the first entry of the refs group, not a property.
  const std::string elements[] = {
      Flagged("bool", "generic_is_metal", "VI", "<val>1</val>"),
      Flagged("int32", "generic_refl_depth", "VI", "<val>-4</val>"),
      Flagged("int32", "tiling", "VIN", "<val>7 8</val>"),
      Flagged("int32", "mode", "VIE", "<val>5</val>"),
      Flagged("int32", "flags", "VIE", "<val>0 5</val>"),
      Flagged("scalar", "gradient_Position", "VIF", "<val>7 2.5</val>"),
      Flagged("scalar", "length", "VID", R"(<name locale="unit">inch</name><val>6</val>)"),
      Flagged("scalar", "scale", "VI", "<val>4</val>"),
      Flagged("vector3", "Translation", "VI", "<val>7 -1 7</val>"),
      Flagged("vector4", "generic_diffuse", "VIC",
              "<val>0.1000000000000000056 0.2000000000000000111 0.2999999999999999889 1</val>"),
      Flagged("string", "gradient_Color", "VIL", "<val>1 1 1 1 0 0.5 0 0.25</val>"),
      Flagged("string", "Location", "VI", "<val> a&lt;b &amp; &quot;c&quot; \xC3\xA9\n</val>"),
      Flagged("string", "keyword", "VS", "<val>k</val><val></val><val>&lt;</val>"),
      Flagged("string", "category", "VS", ""),
      Flagged("string", "Time", "VI", ""),
      Flagged("string", "Settings", "VI", ""),
      Flagged("string", "generic_bump_map", "VIR", ""),
      R"(<group name="refs">)" + Flagged("string", "FileName", "VI", R"(<val>C:\a.ies</val>)"),
  };
  // These are substring checks, so they don't fix the order of the properties among one another.
  for (const std::string& element : elements) EXPECT_THAT(scene, HasSubstr(element));
  for (const char* name : {"unlisted", "renamed", "BaseSchema", "AssetLibID", "Hidden"}) {
    EXPECT_THAT(scene, Not(HasSubstr(name)));
  }
}

TEST_F(LegacySceneWriterTest, MapChannelsAndBitmapScalesAreSpecial) {
  LoadGenericSchemas();
  // This texture has the same two properties as the bitmap, under another schema name, so a
  // difference in the output can come only from the schema itself.
  LoadSchema(
      "TileSchema",
      R"(<Integer id="texture_MapChannel" val="1"/><Vector3 id="texture_UVScale" valX="1" valY="1" valZ="1"/>
      <PropertyAlias id="texture_MapChannel" alias="tile_MapChannel"/>)",
      "CommonSchema", "texture");
  // The bitmap writes its channel 1 as two values, the name "UVChannel_1" and the number, and
  // leaves out the UV scale.
  EXPECT_THAT(
      SceneOfPreset(NewInstance("UnifiedBitmapSchema")),
      AllOf(HasSubstr(Flagged("string", "texture_MapChannel", "I", "<val>UVChannel_1</val><val>1</val>")),
            Not(HasSubstr("texture_UVScale"))));
  // Another texture does the reverse: no map channel under either name, but the scale is kept.
  EXPECT_THAT(SceneOfPreset(NewInstance("TileSchema")),
              AllOf(Not(HasSubstr("MapChannel")), HasSubstr("texture_UVScale")));
}

TEST_F(LegacySceneWriterTest, AssetTypeChoosesTagClassAndCode) {
  // The last two types share tag, class and code, so ClassID is all that tells them apart. An
  // unknown type isn't refused but gets an empty ClassID.
  const struct {
    std::string asset_type, start, code, class_id;
  } cases[] = {
      {"swatchscene", R"(<link name="2" class="schema.quorvane.data.1.xref">)", "12",
       "ZELKSwatchSceneDefinition"},
      {"RPCGeometry", R"(<node name="2" class="schema.quorvane.data.gfx.1.procedural-geom">)", "11",
       "RPCGeometry"},
      {"physicalmaterial", R"(<node name="2" class="">)", "0", "ZELKAspectDefinition"},
      {"other", R"(<node name="2" class="">)", "0", ""},
  };
  for (const auto& [asset_type, start, code, class_id] : cases) {
    LoadSchema(asset_type + "Schema", "", "CommonSchema", asset_type);
    // A hidden preset has 8 as its object flags, where the visible objects of ObjectXml have 0.
    // The object number is 2 again for each type because SceneOfPreset starts a new library.
    EXPECT_THAT(SceneOfPreset(NewInstance(asset_type + "Schema"), /*hidden=*/true),
                HasSubstr(start + R"(<string name="fullname">Preset</string><group name="YXO">)" +
                          LegacyValue("uint8", "type", code) + LegacyValue("uint32", "object flags", "8") +
                          LegacyValue("string", "ClassID", class_id)));
  }
}

TEST_F(LegacySceneWriterTest, ValuesAndSharedTexturesComeBack) {
  LoadGenericSchemas();
  const auto material = EditedMaterial();
  const auto texture = NewInstance("UnifiedBitmapSchema");
  SetTexts(texture, "unifiedbitmap_Bitmap", {"a.png", "b.png"});
  // One texture is connected to two properties, so the reader has to attach it twice.
  ASSERT_TRUE(Connect(material, "generic_diffuse", texture) &&
              Connect(material, "generic_bump_map", texture));
  const Serialized stream = Serialize({material.get()});
  const auto copy = Deserialize(stream.zip).Get(stream.names[0]);

  for (const std::string& name : PropertyNames(material, /*public_only=*/true)) {
    // Both names must really differ after the round trip: the comparison expects false for them,
    // so the test also fails if they start to come back. "Time" is written without a val element,
    // so its value isn't in the file.
    const bool is_lost = name == "Time" || name == "VersionGUID";
    EXPECT_EQ(ValueOf(copy, name).IsEqual(&ValueOf(material, name)), !is_lost) << name;
  }
  EXPECT_EQ(TextOf(Hold(copy->GetDefinition()), &IAssetDefinition::GetName), "Generic");
  for (const char* name : {"generic_diffuse", "generic_bump_map"}) {
    EXPECT_THAT(GetTexts(Connected(copy, name), "unifiedbitmap_Bitmap"), ElementsAre("a.png", "b.png"));
  }
}

TEST_F(LegacySceneWriterTest, ScalarsComeBackInSinglePrecision) {
  LoadGenericSchemas();
  const auto material = NewInstance("GenericSchema");
  ASSERT_TRUE(SetScalar(material, "generic_glossiness", 1e-7) && SetScalar(material, "renamed", 1e300));
  const Serialized stream = Serialize({material.get()});
  const auto copy = Deserialize(stream.zip).Get(stream.names[0]);
  // The nearest float to 1e-7 is widened to double again. Comparing with the double literal 1e-7
  // would fail, since the two aren't the same number.
  EXPECT_EQ(GetScalar(copy, "generic_glossiness"), double{1e-7F});
  // 1e300 is far beyond the largest float, about 3.4e38, and comes back as 0 rather than as
  // infinity.
  EXPECT_EQ(GetScalar(copy, "renamed"), 0);
}

TEST_F(LegacySceneWriterTest, OutsideParserReadsNamesWithMarkup) {
  LoadGenericSchemas();
  // One name covers an ampersand, angle brackets, quotes and a letter outside ASCII. It also
  // becomes a file name, so the test needs a file system that permits these characters.
  const std::string odd = "R&D <\"\xC3\xA9\">";
  const auto library = Create(odd + ".zip", odd);
  ASSERT_TRUE(AddPreset(library, odd, NewInstance("GenericSchema")) && Save(library));
  const auto material = Instantiate(library, odd);
  const Serialized stream = Serialize({material.get()});

  // The first entry of the directory is RootNode, hence index 1 for the preset. The text goes out
  // through the byte buffer as UTF-8, so the console's encoding can't change the accented letter.
  const std::string script = R"(
import sys, xml.etree.ElementTree as tree
scene, directory = map(tree.parse, sys.argv[1:])
found = [scene.find(".//node[@name='2']/string[@name='fullname']").text,
         scene.find(".//link[@name='xref']/node").get('name'),
         scene.find(".//uri[@name='path']").text,
         directory.findall("group/group")[1].get('name')]
sys.stdout.buffer.write('|'.join(found).encode())
)";
  EXPECT_EQ(RunPython(script, {folder_.Write("objects.xml", stream.File("objects.xml")),
                               folder_.Write("directory.xml", stream.File("directory.xml"))}),
            odd + "|" + odd + "|" + Path(odd + ".zip") + "|" + odd);
}

TEST_F(LegacySceneWriterTest, EmbeddingLeavesTheSourcePresetAsItWas) {
  LoadGenericSchemas();
  const std::string profile = folder_.Write("lamp.ies", "profile");
  const auto library = Create("lib.zip", "Lib");
  const auto original = NewInstance("GenericSchema");
  ASSERT_TRUE(SetText(original, "FileName", profile) && AddPreset(library, "Generic-001", original));
  const auto material = Instantiate(library, "Generic-001");

  // The second round fails if the first one left an embedded address in the material or in its
  // preset.
  for (int round = 0; round < 2; ++round) {
    const Serialized stream = Serialize({material.get()}, /*embed_files=*/true);
    // The preset's definition is object 2, the first number after the two fixed objects, and that
    // number names the folder of its files.
    EXPECT_EQ(stream.File("resources/2/0_lamp.ies"), "profile");
    // The dot of the file name becomes an underscore in the address. The pattern has a dot in
    // place of the question mark, which would be an operator in a regular expression.
    EXPECT_THAT(GetText(Deserialize(stream.zip).Get(stream.names[0]), "FileName"),
                testing::MatchesRegex("qel:.asset=/yxo/.*/resources/2/0_lamp_ies"));
    EXPECT_EQ(GetText(Preset(library, "Generic-001"), "FileName"), profile);
    EXPECT_EQ(GetText(material, "FileName"), profile);
  }

  // XML 1.0 has no way to hold this control character, so writing the scene fails. The preset must
  // have its own path again after the exception as well.
  SetText(material, "Location", "\x01");
  EXPECT_THROW(Serialize({material.get()}, /*embed_files=*/true), assets::xml_malformed_ex);
  EXPECT_EQ(GetText(Preset(library, "Generic-001"), "FileName"), profile);
}

TEST_F(LegacySceneWriterTest, CycleAmongDefinitionsIsRefused) {
  LoadGenericSchemas();
  // The definition holds a connection to its own instance.
  const auto library = Create("lib.zip", "Lib");
  ASSERT_TRUE(AddPreset(library, "Generic-001", NewInstance("GenericSchema")));
  const auto material = Instantiate(library, "Generic-001");
  const auto preset = Preset(library, "Generic-001");
  // The instance already depends on its definition. This connection makes the definition depend on
  // the instance, so no order can put each of them after what it needs.
  ASSERT_TRUE(Connect(preset, "generic_diffuse", material));
  EXPECT_THAT([&] { Serialize({material.get()}); },
              ThrowsAt<assets::qel_package_error>(900, "The connections form a cycle."));
  // Ends the mutual link, so that definition and instance no longer hold on to each other when the
  // test is over.
  EXPECT_TRUE(PropertyOf(preset, "generic_diffuse").DisconnectAsset(material.get()));
}

// Names match as a whole and with their case: "shadingmodel" and the bare prefix "generic_" are
// unknown. Spaces and hyphens are ordinary characters of a name.
TEST(LegacyVocabularyTest, KnowsParameterNamesExactly) {
  for (const char* name : {"ShadingModel", "AssetLibID", "Cone angle", "decal-1", "ssao_filter_color"}) {
    EXPECT_TRUE(assets::IsLegacyParameterName(name)) << name;
  }
  for (const char* name : {"", "Hidden", "shadingmodel", "generic_"}) {
    EXPECT_FALSE(assets::IsLegacyParameterName(name)) << name;
  }
}

}  // namespace
}  // namespace test
