/*
 * Tests the package file in both directions. Packages saved by the library are decoded by the test
 * helpers and compared value by value or byte by byte. Packages built by the helpers, in several
 * stream versions, are opened, edited and saved by the library, then decoded again. Fill() and
 * kFilled describe the same asset, once as calls on an instance and once as the text that the
 * decoder gives, so a change to one needs the same change to the other.
 */
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/manager_fixture.h"
#include "helpers/package_format.h"
#include "helpers/zip_tool.h"
#include "storage/handmade_library.h"

namespace quorvane::platform::assets {
namespace {

using test::Counted;
using test::Hex;
using test::kContentsFile;
using test::kInstanceStoreFile;
using test::kIteratorStoreFile;
using test::kVersionTableFile;
using test::PackageFiles;
using test::StoredAssets;
using test::StoredValues;
using test::U32;
using test::VersionTable;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

// Unit code that Fill() gives to "depth". A distance is stored as unit and value, here (8214,
// 1.5), while the unknown unit of "unitless" is stored as 0.
constexpr std::uint32_t kInch = 8214;

/// Every class of value that a schema can declare. Upper case sorts before lower, and "é" before both.
constexpr std::string_view kEveryClass = R"(
  <Binary id="blob"/>
  <Boolean id="Flag" val="false"/>
  <Choice id="finish" val="matte">
    <ChoiceValue id="matte" val="1" label=""/><ChoiceValue id="shiny" val="5" label=""/>
  </Choice>
  <Choice id="finishes" allowmultiplevalues="true" val="a,a">
    <ChoiceValue id="a" val="2" label=""/><ChoiceValue id="b" val="3" label=""/>
  </Choice>
  <Color id="color" allowconnectedassets="single" valR="1" valG="1" valB="1" valA="1"/>
  <Color id="colors" allowmultiplevalues="true" valR="0,1" valG="0,1" valB="0,1" valA="1,1"/>
  <DateTime id="date" val=""/>
  <Distance id="depth" unit="mm" val="2"/>
  <Float id="unitless" unit="furlong" val="3"/>
  <Integer id="épaisseur" val="0"/>
  <Integer id="counts" allowmultiplevalues="true" val="1,2,3"/>
  <Reference id="layers" allowconnectedassets="multiple"/>
  <Reference id="bump" type="texture" allowconnectedassets="single"/>
  <Float id="gloss" allowconnectedassets="single" val="0.5"><Bounds minimum="0" maximum="1"/></Float>
  <Float id="weights" allowmultiplevalues="true" val="1,2"/>
  <String id="note" val=""/>
  <String id="notes" allowmultiplevalues="true" val="x"/>
  <URL id="link" val=""/>
  <URL id="links" allowmultiplevalues="true" val=""/>
  <Uuid id="uuid" val=""/>
  <Vector3 id="axis" valX="0" valY="0" valZ="1"/>
  <Integer id="texture_MapChannel" val="1"/>
  <Integer id="fixed" readonly="true" val="9"/>
  <TextureURI id="preview" definitionIteratorData="true" allowconnectedassets="single" val="1/Mats/p.png"/>)";

/// A schema file from elsewhere may have these. Only the last two declare anything that a record holds.
constexpr std::string_view kOddElements = R"(
  <Integer id="note" val="1"/>
  <PropertyAlias alias="a1" id="note"/><Integer id="a1" val="1"/>
  <Integer id="a2" readonly="true" definitionIteratorData="true" val="1"/>
  <Boolean id="a3" allowmultiplevalues="true" val="true"/>
  <Integer id="a4" val="5"><Bounds minimum="0" maximum="5" maximumisinclusive="false"/></Integer>
  <Integer id="a5" val="1"><Bounds minimum="0.5"/></Integer>
  <Float id="a6" val="2"><Bounds percentage="true" maximum="100"/></Float>
  <Choice id="a7" val="y"><ChoiceValue id="x" val="1"/><ChoiceValue id="y" val="1"/></Choice>
  <Color id="a8" valR="1" valG="1" valB="1" valA="2"/>
  <Float id="b1" val="9"><Bounds minimum="2" maximum="1"/></Float>
  <String id="description" val="stays in the group that the base gives it"/>)";

// Longer than the data of two blocks, 2 * 128 bytes, so a record that holds it has to span
// several.
const std::string kLongNote(300, 'n');

/// What Fill() makes of kEveryClass.
const StoredValues kFilled = {
    {"BaseSchema", "'EverySchema'"},
    {"Flag", "True"},
    {"UIName", "'Café <1>'"},
    {"axis", "(0.0, -2.5, 1.0)"},
    {"blob", R"(b'\x00\xff\x01')"},
    {"color", "(0.25, 0.5, 0.75, 0.125)"},
    {"colors", "[(0.0, 0.0, 0.0, 1.0), (0.1, 0.2, 0.3, 0.4)]"},
    {"counts", "[]"},
    {"date", "'2013-06-20T14:35:07'"},
    {"depth", "(8214, 1.5)"},
    {"finish", "5"},
    {"finishes", "[2, 3]"},
    {"gloss", "0.1"},
    {"keyword", "['wood', 'dark']"},
    {"link", R"('C:\\doc\\a,b.pdf')"},
    {"links", "['a', '']"},
    {"note", "'" + kLongNote + "'"},
    {"notes", "['one', 'two|three']"},
    {"preview", "['1/Mats/p.png']"},
    {"unitless", "(0, 3.0)"},
    {"uuid", "'0000-1111'"},
    {"weights", "[1.0, 1e+300]"},
    {"épaisseur", "-2147483648"},
};

// Touches most properties with values that are easy to lose: a zero byte, quotes and commas in
// paths, an empty list entry, the smallest integer. What it leaves alone, such as "preview" and
// "unitless", shows up in kFilled with the schema's default.
void Fill(const test::Held<IAssetInstance>& asset) {
  test::SetBoolean(asset, "Flag", true);
  test::SetText(asset, "UIName", "Café <1>");
  // The last argument is an index: the y part becomes -2.5, and x and z keep 0 and 1.
  test::SetScalar(asset, "axis", -2.5, 1);
  // The length is passed because the bytes begin with a zero, which would end a C string.
  test::ValueOf<test::IProperty::IBinaryValue>(asset, "blob").Set("\x00\xff\x01", 3, 0);
  test::SetColor(asset, "color", {0.25, 0.5, 0.75, 0.125});
  test::SetColor(asset, "colors", {0.1, 0.2, 0.3, 0.4}, 1);
  // No elements at all, which must be stored as such and not fall back to the default 1,2,3.
  test::ValueOf(asset, "counts").SetDimension(0);
  test::SetText(asset, "date", "2013-06-20T14:35:07");
  test::ValueOf(asset, "depth").SetUnits(kInch);
  test::SetScalar(asset, "depth", 1.5);
  test::SetInteger(asset, "finish", 5);
  // Changes the second choice only. The default "a,a" stands for 2 and 2, so the result is [2, 3].
  test::SetInteger(asset, "finishes", 3, 1);
  test::SetScalar(asset, "gloss", 0.1);
  test::SetTexts(asset, "keyword", {"wood", "dark"});
  test::SetText(asset, "link", R"(C:\doc\a,b.pdf)");
  test::SetTexts(asset, "links", {"a", ""});
  test::SetText(asset, "note", kLongNote);
  test::SetTexts(asset, "notes", {"one", "two|three"});
  test::SetText(asset, "uuid", "0000-1111");
  test::SetScalar(asset, "weights", 1e300, 1);
  test::SetInteger(asset, "épaisseur", INT32_MIN);
}

// Entries of `more` win over those of the same name. `values` is a copy, so kFilled stays as it
// is.
StoredValues With(StoredValues values, const StoredValues& more) {
  for (const auto& [name, value] : more) values[name] = value;
  return values;
}

// Starts with no schemas loaded. Tests that create instances call LoadSchemas() first, while the
// packages of OutsidePackageTest bring their own.
class FileFormatTest : public test::ManagerTest {
 protected:
  void LoadSchemas() {
    LoadSchema("EverySchema", kEveryClass);
    LoadSchema("BitmapSchema", test::kBitmapProperties, "CommonSchema", "texture");
  }

  test::Held<IAssetInstance> Bitmap(const std::vector<std::string>& paths) {
    auto bitmap = NewInstance("BitmapSchema");
    test::SetTexts(bitmap, "image", paths);
    return bitmap;
  }

  /// The file of a new library "lib" with that one preset.
  std::string SavedWith(std::string_view name, const test::Held<IAssetInstance>& preset,
                        std::uint32_t embed_option = 0) {
    const auto library = Create("a.zip", "lib", embed_option);
    // EXPECT and not ASSERT, which would need a function that returns nothing.
    EXPECT_TRUE(test::AddPreset(library, name, preset));
    EXPECT_TRUE(Save(library));
    return test::ReadFile(Path("a.zip"));
  }
};

TEST_F(FileFormatTest, AnOutsideReaderRecoversEveryValueAndConnection) {
  LoadSchemas();
  const auto material = NewInstance("EverySchema");
  Fill(material);
  // The expected values below contain neither this property nor the readonly "fixed", so the 4
  // must not turn up in what the reader decodes.
  test::SetInteger(material, "texture_MapChannel", 4);
  // Both paths name oak.png directly in a numbered Mats folder, and the pair is stored as the bare
  // name 'oak.png'. The bump path lies in a subfolder and stays a list with its full path.
  test::Connect(material, "color", Bitmap({"1/Mats/oak.png", "2/Mats/oak.png"}));
  // A disabled connection is still written: the first part of "color->" becomes False and the
  // connected asset keeps its record.
  test::PropertyOf(material, "color").SetEnabled(false);
  test::Connect(material, "bump", Bitmap({"1/Mats/sub/oak.png"}));
  test::Connect(material, "layers", Bitmap({R"(C:\a.png)", "b.png"}));
  test::Connect(material, "layers", NewInstance("EverySchema"));

  const std::string package = SavedWith("Oak", material);

  EXPECT_TRUE(test::UnzipAccepts(package));
  StoredAssets assets = test::DecodePackage(package);
  // Compared as a whole, so a value too many fails like a missing one. Connected assets take the
  // name of their owner and property, and a second one in the same property gets the suffix _1.
  EXPECT_EQ(assets["Oak"], With(kFilled, {{"AssetLibID", "'lib'"},
                                          {"Hidden", "False"},
                                          {"VersionGUID", "'EverySchema'"},
                                          {"bump->", "(True, ['Oak_bump'])"},
                                          {"category", "[]"},
                                          {"color->", "(False, ['Oak_color'])"},
                                          {"description", "''"},
                                          {"layers->", "(True, ['Oak_layers', 'Oak_layers_1'])"},
                                          {"revision", "1"},
                                          {"thumbnail", "[]"},
                                          {"version", "1"}}));
  EXPECT_EQ(assets["Oak_color"]["image"], "'oak.png'");
  EXPECT_EQ(assets["Oak_bump"]["image"], "['1/Mats/sub/oak.png']");
  EXPECT_EQ(assets["Oak_layers"]["image"], R"(['C:\\a.png', 'b.png'])");
  // This instance was connected without changes and therefore holds the schema's default.
  EXPECT_EQ(assets["Oak_layers_1"]["counts"], "[1, 2, 3]");
  // "Oak", one asset each for color and bump, and two for layers.
  EXPECT_EQ(assets.size(), 5u);
}

// The worked example of docs/file-format.md.
TEST_F(FileFormatTest, ASmallLibraryHasExactlyTheseBytes) {
  LoadSchemas();
  PackageFiles files = test::ZipFiles(SavedWith("Oak", Bitmap({"1/Mats/oak.png"})));

  // 0x88 is the block size 136 with its low byte first. Both ends of the free chain are unset.
  const std::string header = Hex("8800 0000 ffffffff ffffffff 00000000");
  // One block that ends its chain, with the record's size as the used length and the head mark 1.
  // Records must fit into 128 bytes, or the padding length would wrap.
  const auto only_block = [](const std::string& record) {
    return Hex("ffffffff") + test::U16(static_cast<std::uint16_t>(record.size())) + Hex("0100") + record +
           std::string(128 - record.size(), '\0');
  };
  const std::string schema = Counted("BitmapSchema");
  EXPECT_EQ(files[kVersionTableFile], VersionTable());
  EXPECT_EQ(files[kContentsFile], Counted("Oak") + Counted("texture") + U32(0) + U32(0) + schema);
  // The iterator's record and the instance's record live in separate stores, each with this one
  // block.
  EXPECT_EQ(files[kIteratorStoreFile], header + only_block(schema + Hex("00") + Counted("") + schema +
                                                           U32(0) + Counted("") + U32(0) + U32(0)));
  // The image is stored as the single name "oak.png" behind a 01 byte, although the path was given
  // as 1/Mats/oak.png.
  EXPECT_EQ(files[kInstanceStoreFile],
            header + only_block(schema + Counted("Oak") + Counted("lib") + Hex("01") + Counted("oak.png") +
                                U32(1) + test::F64(1) + U32(1)));
}

TEST_F(FileFormatTest, ThePackagePartsHaveExactlyTheseBytes) {
  LoadSchemas();
  const std::string package = SavedWith("A&B é", Bitmap({folder_.Write("a#1.jpg", "pixels")}), kEmbedFiles);
  // Within the URI only '#' is escaped, as %23, and the dot before the extension becomes an
  // underscore. The preset name appears as it is.
  EXPECT_EQ(test::DecodePackage(package)["A&B é"]["image"],
            "['qel:?asset=/lib/Resources/A&B é/image/0/a%231_jpg']");

  PackageFiles files = test::ZipFiles(package);
  // Times and generated ids differ from run to run, so both are replaced by fixed marks. The
  // library's own identifier "lib" is not 36 characters long and stays visible.
  const auto part = [&](const std::string& path) {
    const std::string timeless =
        std::regex_replace(files[path], std::regex(R"(>\d{4}-\d\d-\d\dT[^<]+<)"), ">T<");
    return std::regex_replace(timeless, std::regex(">[-0-9a-fA-F]{36}<"), ">ID<");
  };
  const std::string root = R"(<?xml version="1.0" encoding="utf-8" ?><root version="1" name="root">)";
  // The three core.xml parts share this beginning and the ending below. Their middle properties
  // come in a different order in each, so they are written out one by one.
  const std::string node =
      root + R"(<group name="content"><node name="asset" class="schema.quorvane.package.1.asset">)";
  const std::string updates =
      R"(<time name="updated">T</time><uint32 name="updates">1</uint32></node></group></root>)";
  // Entry names escape the path once more: the space and "é" are escaped here, and the %23 of the
  // file name turns into %2523.
  const std::string folder = "lib/Resources/A%26B%20%C3%A9/image/0/";

  EXPECT_EQ(files[folder + "a%25231_jpg"], "pixels");
  EXPECT_EQ(part("core.xml"), node +
                                  R"(<time name="created">T</time><uuid name="identifier">ID</uuid>)"
                                  R"(<string name="last saved"></string><bool name="read only">0</bool>)" +
                                  updates);
  EXPECT_EQ(part("lib/core.xml"),
            node +
                R"(<time name="created">T</time><uint32 name="embed option">1</uint32>)"
                R"(<uuid name="identifier">lib</uuid><string name="name">lib</string>)" +
                updates);
  EXPECT_EQ(part(folder + "core.xml"), node +
                                           R"(<uuid name="identifier">ID</uuid><time name="created">T</time>)"
                                           R"(<string name="name">0</string>)" +
                                           updates);
  // Link names are escaped for XML alone, so '&' becomes &amp;amp; while '#' stays as it is in the
  // part below.
  EXPECT_EQ(part("lib/Resources/cnx.xml"),
            root + R"(<group name="default"><link name="A&amp;B é"></link></group></root>)");
  EXPECT_EQ(part(folder + "cnx.xml"),
            root + R"(<group name="default"><link name="a#1_jpg" class="schema.quorvane.data.1.resource">)"
                   R"(<time name="created">T</time><bool name="interop content">0</bool>)"
                   R"(<uri name="name">a#1_jpg</uri><string name="type">application/octet-stream</string>)"
                   R"(</link></group></root>)");
}

TEST_F(FileFormatTest, EditsLeaveEveryBlockAccountedFor) {
  LoadSchemas();
  const auto library = Create("a.zip", "lib");
  const auto material = NewInstance("EverySchema");
  std::map<std::string, std::string> notes;
  for (std::size_t round = 0; round < 4; ++round) {
    for (const char* name : {"a", "b", "é", "Z"}) {
      // The lengths run through 100, 489, 101 and 574 over the rounds, so records both grow and
      // shrink and the store must free and reuse blocks. The length for "b" is remembered although
      // its preset is removed in each round.
      notes[name] =
          std::string((round * 389 + notes[name].size() * 7 + 100) % 700, name[0] == 'a' ? 'x' : 'y');
      test::SetText(material, "note", notes[name]);
      ASSERT_TRUE(library->CreatePreset(material.get(), test::Utf8(name), 1, 1));
    }
    ASSERT_TRUE(Save(library));
    // release() gives the preset up, so the holder does not release it a second time.
    ASSERT_TRUE(library->RemovePreset(test::Preset(library, "b").release()));
    ASSERT_TRUE(Save(library));

    // Decoded after every round, so that damage shows in the round that caused it.
    StoredAssets assets = test::DecodePackage(test::ReadFile(Path("a.zip")));
    EXPECT_EQ(assets.size(), 3u);
    for (auto& [name, values] : assets) EXPECT_EQ(values["note"], "'" + notes[name] + "'");
  }
}

TEST_F(FileFormatTest, TheOutsideReaderForgivesNothing) {
  LoadSchemas();
  const PackageFiles sound = test::ZipFiles(SavedWith("Oak", Bitmap({"oak.png"})));
  // The undamaged files pass through the same repacking first. Without this check, the failures
  // below could come from the repacking.
  ASSERT_TRUE(test::DecodesExactly(test::MakeZipOf(sound)));

  // The store's header takes 16 bytes and the next number of block 0 another 4, so this is the low
  // byte of that block's used length.
  constexpr std::size_t kUsedLength = 20;
  // Lambdas without captures convert to function pointers, which lets the table stay a plain
  // array. They may use kUsedLength because it is a compile-time constant.
  const struct {
    void (*spoil)(PackageFiles&);
    const char* problem;
  } cases[] = {
      {[](PackageFiles& files) { ++files[kInstanceStoreFile][kUsedLength]; }, "1 bytes left over"},
      {[](PackageFiles& files) { --files[kIteratorStoreFile][kUsedLength]; }, "ends too early"},
      {[](PackageFiles& files) { files[kInstanceStoreFile].append(136, '\0'); }, "lost the blocks [1]"},
      {[](PackageFiles& files) { files[kContentsFile] += files[kContentsFile]; }, "used twice"},
      {[](PackageFiles& files) { files[kVersionTableFile] = VersionTable("3.1", "3.1"); }, "ends too early"},
      {[](PackageFiles& files) { files["lib/Schemas/core.xml"] += " "; }, "another frame"},
      {[](PackageFiles& files) { files["lib/stray"] = "x"; }, "a link for each entry"},
  };
  // One byte more in the used length leaves a byte over and one less ends the record early. The
  // 136 zeros form a block 1 that no chain reaches, and doubled contents name the same records
  // twice.
  for (const auto& [spoil, problem] : cases) {
    // A fresh copy for each case, so damage does not add up.
    PackageFiles files = sound;
    spoil(files);
    EXPECT_THAT(test::DecodesExactly(test::MakeZipOf(files)).message(), HasSubstr(problem));
  }
}

// One form in which a package from elsewhere may arrive.
struct StreamVersions {
  const char* name;
  std::string table;  ///< Empty: the package has none.
  // False in the rows that give the table a second version older than the current one. Oak is then
  // built without a GUID and has to read back an empty one.
  bool stores_version_guid = true;
  // Makes the fixture declare BaseSchema with nothing but its id.
  bool base_schema_in_instance_record = false;
};

// The suite takes its test names from this output, so each name must be unique and made of
// letters, digits and underscores.
void PrintTo(const StreamVersions& versions, std::ostream* out) { *out << versions.name; }

// Each stream goes back on its own in some row, and "Oldest" combines the old versions with the
// other place for BaseSchema.
const StreamVersions kStreamVersions[] = {
    {"Current", VersionTable()},
    {"NoVersionTable", ""},
    {"Contents30", VersionTable("3.0")},
    {"Iterator31", VersionTable("3.1", "3.1", "3.0"), false},
    {"Iterator30", VersionTable("3.1", "3.0", "3.0"), false},
    {"BaseSchemaInInstanceRecord", VersionTable(), true, true},
    {"Oldest", VersionTable("3.0", "3.0", "3.0"), false, true},
};

// Builds its package with the helpers instead of the library, so reading is tested apart from
// writing.
class OutsidePackageTest : public FileFormatTest, public testing::WithParamInterface<StreamVersions> {
 protected:
  OutsidePackageTest() {
    // The initializer of assets_ has already run here, so "Oak" exists and gains one more value
    // before the package is built.
    if (GetParam().stores_version_guid) assets_["Oak"]["VersionGUID"] = "'guid'";

    std::string common(test::kCommonSchemaXml);
    if (GetParam().base_schema_in_instance_record) {
      // Drops the other attributes of the declaration and keeps the rest of the common schema.
      common = std::regex_replace(common, std::regex(R"(<String id="BaseSchema"[^>]*>)"),
                                  R"(<String id="BaseSchema"/>)");
    }
    PackageFiles files = {
        {"Schemas/CommonSchema.xml", common},
        {"Schemas/EverySchema.xml",
         test::SchemaXml("EverySchema", std::string(kEveryClass).append(kOddElements))},
        {"Schemas/BitmapSchema.xml",
         test::SchemaXml("BitmapSchema", test::kBitmapProperties, "CommonSchema", "texture")},
        {"Resources/Oak bump/image/0/a%231_jpg", "pixels"},
    };
    // The row without a table leaves the entry out altogether instead of writing an empty one.
    if (!GetParam().table.empty()) files["AssetData/StreamVersionTable.inf"] = GetParam().table;
    folder_.Write("a.zip", test::BuildPackage("lib", files, assets_));
  }

  /// Of an instance of "Oak". Comparing it with what Fill() makes covers the values that are not named.
  void ExpectOak(const test::Held<IAssetInstance>& oak) {
    // Needs the library to be open, because the schema comes with the package.
    const auto expected = NewInstance("EverySchema");
    Fill(expected);
    for (const auto& [name, value] : kFilled) {
      EXPECT_TRUE(test::ValueOf(oak, name).IsEqual(&test::ValueOf(expected, name))) << name;
    }
    EXPECT_EQ(test::GetText(oak, "VersionGUID"), GetParam().stores_version_guid ? "guid" : "");
    EXPECT_EQ(test::GetInteger(oak, "version"), 7);
    EXPECT_FALSE(test::PropertyOf(oak, "color").IsEnabled());
    EXPECT_THAT(test::GetTexts(test::Connected(oak, "color"), "image"), ElementsAre("oak.png"));
    // Index 1 of "layers" is "Oak bump". Its image is a resource in the package and must keep the
    // full URI.
    EXPECT_THAT(test::GetTexts(test::Connected(oak, "layers", 1), "image"), ElementsAre(kResource));
  }

  static constexpr char kResource[] = "qel:?asset=/lib/Resources/Oak bump/image/0/a%231_jpg";

  // "Oak color" is connected from two properties, and "Unused" from none and hidden as well. Names
  // with blanks differ from the Oak_color style that the library gives, so saving must not rely on
  // that pattern.
  StoredAssets assets_ = {
      {"Oak", With(kFilled, {{"version", "7"},
                             {"color->", "(False, ['Oak color'])"},
                             {"layers->", "(True, ['Oak color', 'Oak bump'])"}})},
      {"Oak color", {{"BaseSchema", "'BitmapSchema'"}, {"image", "'oak.png'"}, {"scale", "2.0"}}},
      {"Oak bump", {{"BaseSchema", "'BitmapSchema'"}, {"image", "['" + std::string(kResource) + "']"}}},
      {"Unused", {{"BaseSchema", "'BitmapSchema'"}, {"Hidden", "True"}, {"description", "'never read'"}}},
  };
};

TEST_P(OutsidePackageTest, TakesANewPresetAndKeepsEveryValue) {
  {
    const auto library = OpenForWriting("a.zip");
    ExpectOak(test::Instantiate(library, "Oak"));
    // Adding a preset makes the save write new records next to those that came with the package.
    ASSERT_TRUE(test::AddPreset(library, "New", Bitmap({"new.png"})));
    ASSERT_TRUE(Save(library));
  }

  const std::string package = test::ReadFile(Path("a.zip"));
  // Whatever version was read, this save ends in the current one.
  EXPECT_EQ(test::ZipFiles(package)[kVersionTableFile], VersionTable());
  StoredAssets saved = test::DecodePackage(package);
  // No texture library is installed, so this name reads as a plain path, and is one if it is stored again.
  EXPECT_THAT(saved["Oak color"]["image"], testing::AnyOf("'oak.png'", "['oak.png']"));
  // Checked just above in both allowed forms, so it is left out of the exact comparison.
  assets_["Oak color"].erase("image");
  // The saved assets may hold more properties than the package did, but must not lose or change
  // any.
  for (const auto& [name, values] : assets_) EXPECT_THAT(saved[name], IsSupersetOf(values)) << name;
  EXPECT_EQ(saved["New"]["image"], "['new.png']");

  // A new manager has nothing in memory from before, so the second check of "Oak" rests on the
  // saved file.
  RestartManager();
  const auto library = Open("a.zip");
  EXPECT_THAT(test::PresetNames(library), ElementsAre("New", "Oak", "Oak bump", "Oak color", "Unused"));
  ExpectOak(test::Instantiate(library, "Oak"));
  EXPECT_THAT(test::GetTexts(test::Instantiate(library, "New"), "image"), ElementsAre("new.png"));
  EXPECT_EQ(test::ReadResource(library, kResource), "pixels");
}

TEST_P(OutsidePackageTest, StaysSoundWhenOnlyItsVersionIsSaved) {
  {
    const auto library = OpenForWriting("a.zip");
    // No asset is touched, so nothing calls for new records. The version table must still fit the
    // streams it describes, or "Oak" could not be decoded below.
    ASSERT_TRUE(library->SetVersion(12));
    ASSERT_TRUE(Save(library));
  }
  const std::string package = test::ReadFile(Path("a.zip"));
  EXPECT_THAT(test::ZipFiles(package)[kVersionTableFile], testing::EndsWith("\nAssetLibVersion:12.0\n"));
  EXPECT_THAT(test::DecodePackage(package)["Oak"], IsSupersetOf(assets_["Oak"]));
}

// Runs both tests for each of the seven rows, 14 in all.
INSTANTIATE_TEST_SUITE_P(EveryVersion, OutsidePackageTest, testing::ValuesIn(kStreamVersions),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace quorvane::platform::assets
