/*
 * Converts metal materials to their generic form by small rule texts built in code, then checks
 * values, connections and reported errors. The fixture loads three schemas and a search path; a
 * test writes rules/metal.xml, creates an instance and asks it for its generic material.
 * Evaluation starts at the block named root, whose entries fill the result from a property, a
 * constant, an operator or a nested bindings block. Rules that were read stay cached in the
 * manager, so Apply restarts it before it writes new ones.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/manager_fixture.h"
#include "helpers/report_log.h"

namespace test {
namespace {

using quorvane::platform::core::string::WideString;
using testing::ElementsAre;
using testing::IsEmpty;

// Several tests recognise a skipped rule by finding these defaults, so a value changed here must
// change in the expectations too. Only generic_diffuse and generic_bump take a connected asset;
// generic_tint does not, which one of the failing entries relies on.
constexpr std::string_view kGenericProperties = R"(
  <String id="swatch" val="plain"/>
  <Color id="generic_diffuse" allowconnectedassets="single" valR="1" valG="1" valB="1" valA="0.5"/>
  <Color id="generic_tint" valR="1" valG="1" valB="1" valA="1"/>
  <PropertyAlias id="generic_tint" alias="old_diffuse_tint"/>
  <Float id="generic_bump" allowconnectedassets="single" val="0"/>
  <Float id="generic_glossiness" val="1"><Bounds minimum="0" maximum="1"/></Float>
  <Integer id="generic_samples" val="8"/>
  <Boolean id="generic_is_metal" val="false"/>
  <String id="generic_text" val="default"/>)";

// The rules path is relative and is found through the search path that Prepare adds. The choice
// copper stands for 3, and together with finish 1 it gives the gloss of 0.6 expected below. The
// aliases old_type and old_tint exist to show which inputs accept an alias.
constexpr std::string_view kMetalProperties = R"(
  <implementation id="ImplementationGeneric" val="rules/metal.xml"/>
  <String id="swatch" val="torus"/>
  <Choice id="metal_type" val="copper"><ChoiceValue id="steel" val="6"/><ChoiceValue id="copper" val="3"/></Choice>
  <PropertyAlias id="metal_type" alias="old_type"/>
  <Integer id="metal_finish" val="1"/>
  <Integer id="metal_pattern" val="4"/>
  <Float id="metal_patina" val="0.5"/>
  <Distance id="metal_depth" unit="mm" val="0.25"/>
  <Color id="metal_tint" valR="0.1" valG="0.2" valB="0.3" valA="0.4"/>
  <PropertyAlias id="metal_tint" alias="old_tint"/>
  <Float id="metal_relief" allowconnectedassets="single" val="0.75"/>
  <Reference id="metal_pattern_shader" allowconnectedassets="single"/>)";

constexpr std::string_view kNoiseProperties = R"(
  <Color id="noise_Color1" allowconnectedassets="single" valR="0" valG="0" valB="0" valA="1"/>
  <Float id="noise_ThresholdHigh" val="1"/>
  <Float id="noise_Size" val="1"/>)";

std::string Map(const std::string& kind, const std::string& source, const std::string& destination) {
  return "<map_" + kind + " source='" + source + "' destination='" + destination + "'/>";
}

std::string Bindings(const std::string& name, const std::string& entries) {
  // The target attribute must be present even with nothing in it, because the rules reader drops a
  // bindings element that lacks it.
  return "<bindings name='" + name + "' target=''>" + entries + "</bindings>";
}

std::string Operator(const std::string& name, const std::string& function, const std::string& entries = "") {
  return "<operator name='" + name + "' function='" + function + "'>" + entries + "</operator>";
}

/// An operator whose result is whatever `source` is.
std::string Relay(const std::string& name, const std::string& kind, const std::string& source) {
  // The function passes its asset_name input on unchanged, so `kind` alone decides whether
  // `source` is looked up as a property, a constant or another operator.
  return Operator(name, "WaterBumpMapAssetNameBOF", Map(kind, source, "asset_name"));
}

/// An operator whose result is its own name.
std::string Named(const std::string& name) {
  // The constant and the operator can share one name because constants and blocks are stored
  // apart.
  return "<string name='" + name + "' val='" + name + "'/>" + Relay(name, "constant", name);
}

/// The block `name`, which asks for `asset` filled by the block `bindings`.
std::string Nested(const std::string& name, const std::string& asset, const std::string& bindings,
                   const std::string& more_entries = "") {
  // The name of the filling block has to arrive as an operator result, so it needs a constant and
  // an operator of its own. Nested("noise", "Noise", "empty") makes the constant "noise bindings"
  // with the value "empty" and an operator that relays it.
  const std::string bindings_operator = name + " bindings";
  return Bindings(name, Map("operator", asset, "asset_name") +
                            Map("operator", bindings_operator, "bindings_name") + more_entries) +
         Named(asset) + "<string name='" + bindings_operator + "' val='" + bindings + "'/>" +
         Relay(bindings_operator, "constant", bindings_operator);
}

class GenericMaterialTest : public ManagerTest {
 protected:
  // The base class is complete by now and log_ is already constructed, so the schemas are loaded
  // with the log in place.
  GenericMaterialTest() { Prepare(); }

  // Also called after RestartManager, since a new manager knows neither the schemas nor the search
  // path.
  void Prepare() {
    LoadSchema("GenericSchema", kGenericProperties);
    LoadSchema("MetalSchema", kMetalProperties);
    LoadSchema("NoiseSchema", kNoiseProperties, "CommonSchema", "texture");
    manager().GetPathResolver()->AddSearchPath(Utf8(folder_.path()));
  }

  void WriteRules(const std::string& content) {
    // The wrapper makes each block a child of the document element, the level at which the reader
    // decides which block an entry belongs to.
    folder_.Write("rules/metal.xml", "<rules>" + content + "</rules>");
  }

  // The result may be null, and many tests expect just that. Apply and ExpectPatinatedMetal use
  // Required instead, because they go on to read the result.
  static Held<IAssetInstance> GenericOf(const Held<IAssetInstance>& material) {
    return Hold(material->GetGenericMaterial());
  }

  /// The generic form of the default metal. Rules are cached, so it starts a new manager.
  Held<IAssetInstance> Apply(const std::string& rules) {
    RestartManager();
    Prepare();
    WriteRules(rules);
    return Hold(Required(NewInstance("MetalSchema")->GetGenericMaterial(), "a generic material"));
  }

  /// Whether every value and connection is as the schema has it.
  bool IsUntouched(const Held<IAssetInstance>& generic) {
    const auto fresh = NewInstance("GenericSchema");
    // Properties outside the generic_ prefix are skipped since swatch is taken from the metal
    // without any rule: it reads "torus" here but "plain" in a fresh instance. Connections are
    // counted separately, so that one added to an unchanged value is noticed as well.
    for (const std::string& name : PropertyNames(generic)) {
      const IProperty& property = PropertyOf(generic, name);
      if (!name.starts_with("generic_")) continue;
      if (!property.IsEqualTo(PropertyOf(fresh, name)) || property.GetConnectedAssetCount() > 0) return false;
    }
    return true;
  }

  Held<IAssetLibrary> CreateSystemLibrary() {
    return Create("system.zip", WideString(IAssetLibraryManager::kSystemLibraryIdentifier).toUTF8());
  }

  /// Converts by patinated_metal.xml. The two numbers are defaults, which no rule sets.
  void ExpectPatinatedMetal(int samples, double noise_size) {
    folder_.Write("rules/metal.xml", ReadFile(TestFile("material/patinated_metal.xml")));
    const auto metal = NewInstance("MetalSchema");
    const auto relief = NewInstance("NoiseSchema");
    // The size 42 differs from the schema's 1, so finding it later proves that the connected asset
    // came along and was not built anew.
    SetScalar(relief, "noise_Size", 42);
    Connect(metal, "metal_relief", relief);
    PropertyOf(metal, "metal_relief").SetEnabled(false);
    // Taken before the conversion, to show at the end that converting leaves the metal as it was.
    const auto before = Hold(metal->Clone());

    const auto generic = Hold(Required(metal->GetGenericMaterial(), "a generic material"));
    EXPECT_TRUE(generic->IsOfSchema(Utf8("GenericSchema")));
    EXPECT_EQ(GetInteger(generic, "generic_samples"), samples);
    EXPECT_EQ(GetScalar(generic, "generic_glossiness"), 0.5);
    EXPECT_EQ(GetColor(generic, "generic_tint"), (Rgba{0.1, 0.2, 0.3, 0.4}));
    // The last component equals the schema's own alpha for generic_diffuse. The tint above takes
    // all four components, 0.4 included, from metal_tint.
    EXPECT_EQ(GetColor(generic, "generic_diffuse"), (Rgba{0.737, 0.314, 0.184, 0.5}));
    EXPECT_TRUE(GetBoolean(generic, "generic_is_metal"));
    EXPECT_EQ(GetText(generic, "swatch"), "torus");

    const auto bump = Connected(generic, "generic_bump");
    // The property passes on its value, its disabled state and its connected asset together. The
    // asset is a separate instance with equal content, so a change to the generic material cannot
    // reach the metal's own relief.
    EXPECT_EQ(GetScalar(generic, "generic_bump"), 0.75);
    EXPECT_FALSE(PropertyOf(generic, "generic_bump").IsEnabled());
    EXPECT_NE(bump, relief);
    EXPECT_EQ(GetScalar(bump, "noise_Size"), 42);

    const auto noise = Connected(generic, "generic_diffuse");
    EXPECT_EQ(GetScalar(noise, "noise_Size"), noise_size);
    // This is 0.51 in single precision widened to double; a plain 0.51 would not compare equal.
    EXPECT_EQ(GetScalar(noise, "noise_ThresholdHigh"), 0.5099999904632568);
    EXPECT_EQ(GetColor(Connected(noise, "noise_Color1"), "noise_Color1"), (Rgba{0.737, 0.314, 0.184, 1}));

    EXPECT_TRUE(metal->IsEqual(before.get(), true, false, false));
    EXPECT_EQ(Connected(metal, "metal_relief"), relief);
    EXPECT_THAT(log_.errors(), IsEmpty());
  }

  ReportLog log_;
};

// The expected numbers are the schema defaults: 8 for generic_samples and 1 for noise_Size.
TEST_F(GenericMaterialTest, BuildsFromSchemasWithoutASystemLibrary) { ExpectPatinatedMetal(8, 1); }

TEST_F(GenericMaterialTest, BuildsFromThePresetsOfTheSystemLibrary) {
  const auto library = CreateSystemLibrary();
  const auto generic = NewInstance("GenericSchema");
  const auto noise = NewInstance("NoiseSchema");
  // Both numbers differ from the schema defaults of 8 and 1, so they can reach the result only
  // through the presets.
  SetInteger(generic, "generic_samples", 16);
  SetScalar(noise, "noise_Size", 3);
  ASSERT_TRUE(AddPreset(library, "Generic", generic) && AddPreset(library, "Noise", noise));
  ExpectPatinatedMetal(16, 3);
}

// Once a system library exists, its presets are the only source, although both schemas are loaded.
// Without "Generic" there is no result at all; with "Generic" but no "Noise" the material is built
// and only its diffuse map stays unconnected.
TEST_F(GenericMaterialTest, SystemLibraryWithoutThePresetHasNoFallback) {
  WriteRules(Bindings("root", Map("bindings", "noise", "generic_diffuse")) +
             Nested("noise", "Noise", "empty") + Bindings("empty", ""));
  const auto library = CreateSystemLibrary();
  EXPECT_FALSE(GenericOf(NewInstance("MetalSchema")));

  ASSERT_TRUE(AddPreset(library, "Generic", NewInstance("GenericSchema")));
  EXPECT_FALSE(Connected(GenericOf(NewInstance("MetalSchema")), "generic_diffuse"));
}

TEST_F(GenericMaterialTest, GenericMaterialIsItsOwnFormUnlessItHasRules) {
  WriteRules("");
  LoadSchema("DerivedSchema", "<implementation id='ImplementationGeneric' val=''/>", "GenericSchema");
  // This schema also derives from the generic one, but it names a rules file, so it is converted
  // to another instance instead of being returned itself.
  LoadSchema("RuledSchema", "<implementation id='ImplementationGeneric' val='rules/metal.xml'/>",
             "GenericSchema");
  for (const char* schema : {"GenericSchema", "DerivedSchema"}) {
    const auto material = NewInstance(schema);
    EXPECT_EQ(GenericOf(material), material) << schema;
  }
  const auto ruled = NewInstance("RuledSchema");
  const auto generic = GenericOf(ruled);
  ASSERT_TRUE(generic);
  EXPECT_FALSE(generic->IsOfSchema(Utf8("RuledSchema")));
}

// Each of the four schemas misses one condition. LightSchema has the metal's properties but
// another asset type, NoRulesSchema lacks the property, WritableRulesSchema declares it as a
// String without readonly, and NumberRulesSchema has it readonly but as an integer.
TEST_F(GenericMaterialTest, OtherAssetsHaveNoGenericForm) {
  WriteRules("");
  LoadSchema("LightSchema", kMetalProperties, "CommonSchema", "lightappearance");
  LoadSchema("NoRulesSchema", "");
  LoadSchema("WritableRulesSchema", "<String id='ImplementationGeneric' val='rules/metal.xml'/>");
  LoadSchema("NumberRulesSchema", "<Integer id='ImplementationGeneric' readonly='true' val='77'/>");
  for (const char* schema : {"LightSchema", "NoRulesSchema", "WritableRulesSchema", "NumberRulesSchema"}) {
    EXPECT_FALSE(GenericOf(NewInstance(schema))) << schema;
  }

  RestartManager();
  // Prepare is not used here because it would load the generic schema too.
  LoadSchema("MetalSchema", kMetalProperties);
  manager().GetPathResolver()->AddSearchPath(Utf8(folder_.path()));
  EXPECT_FALSE(GenericOf(NewInstance("MetalSchema"))) << "without a generic schema";
}

// Swatch is copied without a rule, but only between properties of the same type. A Float swatch
// leaves the text "plain" of the generic schema.
TEST_F(GenericMaterialTest, SwatchOfAnotherTypeIsNotCopied) {
  WriteRules("");
  LoadSchema(
      "OddSchema",
      "<implementation id='ImplementationGeneric' val='rules/metal.xml'/><Float id='swatch' val='1'/>");
  EXPECT_EQ(GetText(GenericOf(NewInstance("OddSchema")), "swatch"), "plain");
}

TEST_F(GenericMaterialTest, RulesAreReadOnceAndEvaluatedEachTime) {
  WriteRules(Bindings("root", Map("interface", "metal_patina", "generic_glossiness")));
  const auto metal = NewInstance("MetalSchema");
  EXPECT_EQ(GetScalar(GenericOf(metal), "generic_glossiness"), 0.5);

  // With the file gone, the second conversion can only use the cached rules. It still reads
  // metal_patina afresh, giving 7 although generic_glossiness has a maximum of 1. The rules folder
  // is listed once, for the single read.
  std::filesystem::remove(Path("rules/metal.xml"));
  SetScalar(metal, "metal_patina", 7);
  EXPECT_EQ(GetScalar(GenericOf(metal), "generic_glossiness"), 7) << "bounds do not apply";
  EXPECT_THAT(SearchFolders(), ElementsAre(folder_.path(), Path("rules")));
}

TEST_F(GenericMaterialTest, UnreadableRulesAreTriedAgain) {
  const auto metal = NewInstance("MetalSchema");
  EXPECT_FALSE(GenericOf(metal));
  EXPECT_THAT(SearchFolders(), ElementsAre(folder_.path()));

  // A folder in place of the file can be found but not read. It must be removed again before
  // WriteRules can create a file of that name.
  std::filesystem::create_directories(Path("rules/metal.xml"));
  EXPECT_FALSE(GenericOf(metal));
  std::filesystem::remove(Path("rules/metal.xml"));
  WriteRules("<bindings>");
  EXPECT_FALSE(GenericOf(metal));
  WriteRules("");
  EXPECT_TRUE(GenericOf(metal));
  // The first attempt found nothing and added no folder. The three later ones, on a folder, on
  // malformed text and on good rules, account for the three entries, so a failure is not cached.
  EXPECT_THAT(SearchFolders(), ElementsAre(folder_.path(), Path("rules"), Path("rules"), Path("rules")));
  EXPECT_THAT(log_.errors(), IsEmpty());
}

TEST_F(GenericMaterialTest, RulesMayBeFoundByAResolveCallback) {
  // Static, so that the lambda can read it without a capture and the test can change the answer
  // between conversions.
  static std::string answer;
  manager().GetPathResolver()->AddResolveCallback([](const auto& /*path*/, auto& resolved) {
    resolved.set(Utf8(answer));
    return true;
  });
  const auto metal = NewInstance("MetalSchema");
  answer = "";
  EXPECT_FALSE(GenericOf(metal));

  folder_.Write("elsewhere/other.xml",
                "<rules>" + Bindings("root", Map("interface", "metal_patina", "generic_bump")) + "</rules>");
  answer = Path("elsewhere/other.xml");
  EXPECT_EQ(GetScalar(GenericOf(metal), "generic_bump"), 0.5);
  // The folder added is that of the file the callback answered with, not the "rules" folder of the
  // requested path.
  EXPECT_THAT(SearchFolders(), ElementsAre(folder_.path(), Path("elsewhere")));
}

// Each text holds a failing entry, and the destination must keep its default without an error
// being logged. The cases cover absent names, types that do not match, such as a Distance for a
// Float or a Choice for an Integer, and operators that name each other in a circle.
TEST_F(GenericMaterialTest, FailingEntriesLeaveTheirDestinations) {
  const auto root = [](const char* kind, const char* source, const char* destination) {
    return Bindings("root", Map(kind, source, destination));
  };
  const auto reflectivity = [&](const std::string& type_entries) {
    return root("operator", "op", "generic_glossiness") +
           Operator("op", "MetalReflGlossBOF", type_entries + Map("interface", "metal_finish", "finish"));
  };
  // Some cases depend on a detail. "Unknown" with an absent destination logs nothing, so the
  // operator is not run when there is nowhere to put its result. With two type entries the first
  // one counts, even though it fails and the second would work. A constant 3 is refused as type,
  // although copper has that same number.
  const std::string rules[] = {
      root("interface", "absent", "generic_bump"),
      root("interface", "metal_patina", "absent"),
      root("interface", "metal_patina", "generic_tint"),
      root("interface", "metal_depth", "generic_glossiness"),
      root("interface", "metal_type", "generic_samples"),
      root("constant", "absent", "generic_bump"),
      root("constant", "c", "generic_is_metal") + "<color name='c' valR='1' valG='1' valB='1'/>",
      root("constant", "c", "generic_text") + "<float name='c' val='1'/>",
      root("operator", "absent", "generic_bump"),
      root("operator", "op", "absent") + Operator("op", "Unknown"),
      root("operator", "op", "generic_text") + Relay("op", "interface", "metal_patina"),
      root("operator", "op", "generic_text") + Relay("op", "constant", "absent"),
      root("operator", "a", "generic_text") + Relay("a", "operator", "b") + Relay("b", "operator", "a"),
      reflectivity(Map("interface", "old_type", "type")),
      reflectivity(Map("constant", "c", "type")) + "<integer name='c' val='3'/>",
      reflectivity(Map("interface", "absent", "type") + Map("interface", "metal_type", "type")),
      root("bindings", "absent", "generic_bump"),
      root("bindings", "b", "generic_bump") + Nested("b", "Unknown", "empty") + Bindings("empty", ""),
      root("bindings", "b", "generic_bump") + Nested("b", "Noise", "absent"),
      root("bindings", "b", "generic_bump") + Nested("b", "Noise", "root"),
      root("bindings", "b", "generic_tint") + Nested("b", "Noise", "empty") + Bindings("empty", ""),
  };
  for (const std::string& each : rules) EXPECT_TRUE(IsUntouched(Apply(each))) << each;
  EXPECT_THAT(log_.errors(), IsEmpty());
}

// A converter looks up its input as a property of the metal even when the entry says constant or
// operator. The expected value is widened from float, since 0.6 as a double would differ.
TEST_F(GenericMaterialTest, ConverterInputIsAPropertyWhateverTheKindOfItsEntry) {
  const auto generic =
      Apply(Bindings("root", Map("operator", "op", "generic_glossiness")) +
            Operator("op", "MetalReflGlossBOF",
                     Map("constant", "metal_type", "type") + Map("operator", "metal_finish", "finish")));
  EXPECT_EQ(GetScalar(generic, "generic_glossiness"), double{0.6F});
}

// Unlike the converter input old_type above, which fails, an alias works where the value is only
// passed through.
TEST_F(GenericMaterialTest, PassedThroughInputMayBeAnAlias) {
  const auto generic =
      Apply(Bindings("root", Map("operator", "op", "generic_tint")) + Relay("op", "interface", "old_tint"));
  EXPECT_EQ(GetColor(generic, "generic_tint"), (Rgba{0.1, 0.2, 0.3, 0.4}));
}

TEST_F(GenericMaterialTest, ReportsWhatOperatorsCannotDoAndGoesOn) {
  const auto generic = Apply(Bindings("root", Map("operator", "relay", "generic_text") +
                                                  Map("operator", "lower", "generic_bump") +
                                                  Map("interface", "metal_tint", "generic_tint")) +
                             Operator("lower", "metalismetalbof") + Relay("relay", "bindings", "root"));
  // Entries run in order of destination, so "lower" for generic_bump is reported before "relay"
  // for generic_text, although it is written second. The tint sorts after both and is still set.
  EXPECT_THAT(log_.errors(), ElementsAre("Unsupported operator function:metalismetalbof",
                                         "Binding table cannot be referenced from operators"));
  EXPECT_EQ(GetText(generic, "generic_text"), "default");
  EXPECT_EQ(GetColor(generic, "generic_tint")[0], 0.1);
}

TEST_F(GenericMaterialTest, ChainOfOperatorsEndsAtThirtyTwoBlocks) {
  // Root counts as the first block, which is why the names start at 2. For 32 blocks the relays
  // are 2 to 31 and block 32 supplies its own name.
  const auto chain = [](int blocks) {
    std::string rules = Bindings("root", Map("operator", "2", "generic_text"));
    for (int i = 2; i < blocks; ++i) rules += Relay(std::to_string(i), "operator", std::to_string(i + 1));
    return rules + Named(std::to_string(blocks));
  };
  EXPECT_EQ(GetText(Apply(chain(32)), "generic_text"), "32");
  EXPECT_EQ(GetText(Apply(chain(33)), "generic_text"), "default");
  EXPECT_EQ(GetText(Apply(chain(10000)), "generic_text"), "default");
}

// The block "noise" is filled by "loop", which asks for "noise" again while it is still being
// evaluated. The inner requests give nothing, so the recursion stops after one asset.
TEST_F(GenericMaterialTest, BlockThatNamesItselfTwiceIsEvaluatedOnce) {
  const std::string again = Map("bindings", "noise", "noise_Color1");
  const auto generic = Apply(Bindings("root", Map("bindings", "noise", "generic_diffuse")) +
                             Nested("noise", "Noise", "loop") + Bindings("loop", again + again));
  EXPECT_FALSE(Connected(Connected(generic, "generic_diffuse"), "noise_Color1"));
}

TEST_F(GenericMaterialTest, BlocksThatEachNameTheNextTwiceComeToAnEnd) {
  std::string rules = Bindings("root", Map("bindings", "noise0", "generic_diffuse"));
  // Each level names the next one twice for the same destination. Following both would double the
  // work at each level, about a billion evaluations for 30 levels, so the test would practically
  // not finish. The last level names noise30, which is not defined.
  for (int i = 0; i < 30; ++i) {
    const std::string level = std::to_string(i);
    const std::string next = Map("bindings", "noise" + std::to_string(i + 1), "noise_Color1");
    rules += Nested("noise" + level, "Noise", "fill" + level) + Bindings("fill" + level, next + next);
  }
  EXPECT_TRUE(Connected(Apply(rules), "generic_diffuse"));
}

// "Noise" is built from NoiseSchema, but "Clouds" is built from HemisphericalSchema; no schema
// named after clouds is loaded here.
TEST_F(GenericMaterialTest, CloudsAreHemispherical) {
  LoadSchema("HemisphericalSchema", "", "CommonSchema", "texture");
  WriteRules(Bindings("root", Map("bindings", "sky", "generic_diffuse")) + Nested("sky", "Clouds", "empty") +
             Bindings("empty", ""));
  const auto sky = Connected(GenericOf(NewInstance("MetalSchema")), "generic_diffuse");
  ASSERT_TRUE(sky);
  EXPECT_TRUE(sky->IsOfSchema(Utf8("HemisphericalSchema")));
}

// The block "absent" does not exist, so no Noise asset can be built. The operator turns pattern 4
// into the property name metal_pattern_shader, and the asset connected there is used, recognisable
// by its size of 42.
TEST_F(GenericMaterialTest, WithoutANestedAssetTheNamedPropertySuppliesTheMap) {
  WriteRules(
      Bindings("root", Map("bindings", "bump", "generic_bump")) +
      Nested("bump", "Noise", "absent", Map("operator", "shader", "property_name")) +
      Operator("shader", "MetalBumpMapAssetPropertyNameBOF", Map("interface", "metal_pattern", "pattern")));
  const auto metal = NewInstance("MetalSchema");
  const auto shader = NewInstance("NoiseSchema");
  SetScalar(shader, "noise_Size", 42);
  Connect(metal, "metal_pattern_shader", shader);
  EXPECT_EQ(GetScalar(Connected(GenericOf(metal), "generic_bump"), "noise_Size"), 42);
}

}  // namespace
}  // namespace test
