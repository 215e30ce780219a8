/*
 * Runs the named material converters on a source asset and compares each result, written out as
 * text, with the expectations in converter_results.txt. The fixture maps a converter's inputs to
 * properties of the source, runs it onto one output of each kind, and describes what changed. Most
 * tests go through Convert, which tells success, failure and success without a change apart; the
 * expectation file supplies the inputs to map and the result for each combination of codes.
 * Separate tables cover values that the file's codes do not reach, and the last tests check the
 * colour functions directly.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calyxon4/material/bof_table.h"
#include "calyxon4/material/color_functions.h"
#include "calyxon4/material/operator_evaluation.h"
#include "helpers/manager_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::DoubleNear;
using testing::Optional;
using testing::Pointwise;

using Words = std::vector<std::string>;

/// For each input, the source's property without its prefix "my_".
using InputMap = std::map<std::string, std::string>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Each code runs through eleven values, including a negative one. A converter with two codes is
// thus run for 121 combinations, one with three for 1331.
constexpr int kFirstCode = -1;
constexpr int kLastCode = 9;

// Source properties that select a case instead of giving an amount. The constructor makes an
// integer property for each, and AddInput uses the set to decide which properties are run through
// all codes.
const std::set<std::string> kCodeInputs = {
    "application",         "color", "finish", "imperfections", "pattern", "perforations", "transmittance",
    "transmittance_color", "type"};

// "my_vector" serves as the input of a wrong type. The two "concrete_" properties lack the prefix
// that RunInto puts before each mapped name, so no mapping can lead to them.
constexpr std::string_view kSourceProperties = R"(
  <Integer id="my_no_levels" val="1"/>
  <Boolean id="my_round_corners_on" val="true"/>
  <String id="my_asset_name" val="SomeAsset"/>
  <String id="my_bindings_name" val="some_bindings"/>
  <Vector3 id="my_vector" valX="1" valY="1" valZ="1"/>
  <Float id="my_bump_amount" val="0.1"/>
  <Float id="my_pattern_amount" val="0.7"/>
  <Float id="my_pattern_scale" val="0.3"/>
  <Float id="my_reflectance" val="0.3"/>
  <Float id="my_highlightspread" val="37.3"/>
  <Float id="my_falloff" val="0.35"/>
  <Float id="my_glossy" val="0.65"/>
  <Float id="my_finish_peelamount" val="0.15"/>
  <Float id="my_patina" val="0.37"/>
  <Distance id="my_perforations_size" unit="mm" val="0.3"/>
  <Float id="my_perforations_center" val="0.7"/>
  <Color id="my_custom_color" valR="0.1" valG="0.2" valB="0.3" valA="0.4"/>
  <Color id="my_diffuse_color" valR="0.1" valG="0.2" valB="0.3" valA="0.4"/>
  <Color id="my_transmittance_map" valR="0.1" valG="0.2" valB="0.3" valA="0.4"/>
  <Color id="my_transmittance_custom_color" valR="0.1" valG="0.2" valB="0.3" valA="0.4"/>
  <Float id="my_glossiness" val="0.45"/>
  <PropertyAlias id="my_glossiness" alias="solidglass_glossiness"/>
  <Float id="concrete_bump_amount" val="0.77"/>
  <Reference id="concrete_bump_map" allowconnectedassets="single"/>)";

constexpr std::string_view kBumpMapProperties = R"(
  <TextureURI id="unifiedbitmap_Bitmap" val="custom.png"/>
  <Distance id="unifiedbitmap_RealWorldScaleX" unit="mm" val="3"/>
  <Distance id="unifiedbitmap_RealWorldScaleY" unit="mm" val="4"/>)";

// The names must match the ids in kOutputProperties, because Output() dereferences what it finds
// without a check.
constexpr std::string_view kOutputs[] = {"scalar", "integer", "flag",  "text",
                                         "color",  "length",  "paths", "scalars"};
// A result equal to these values would pass for no change, so they are unlikely ones. They also
// show partial writes: an alpha of 0.125 in a result means that the converter left alpha alone,
// and "kept" that it replaced only the first path.
constexpr std::string_view kOutputProperties = R"(
  <Float id="scalar" val="-7"/>
  <Integer id="integer" val="-7"/>
  <Boolean id="flag" val="false"/>
  <String id="text" val="old"/>
  <Color id="color" valR="0.125" valG="0.125" valB="0.125" valA="0.125"/>
  <Distance id="length" unit="m" val="7"/>
  <TextureURI id="paths" val="old,kept"/>
  <Float id="scalars" allowmultiplevalues="true" val="7,7,7,7"/>)";

// Empty words are dropped, so indentation, doubled separators and blank lines leave nothing
// behind.
Words Split(const std::string& text, char separator = ' ') {
  Words words;
  std::istringstream stream(text);
  for (std::string word; std::getline(stream, word, separator);) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

/// The shortest text that gives back every bit, after a blank.
std::string Exactly(double number) {
  // Room enough: the shortest form of a double takes at most 24 characters. to_chars writes no
  // terminator, so the end comes from the pointer it returns.
  std::array<char, 32> digits{};
  return " " + std::string(digits.data(), std::to_chars(digits.begin(), digits.end(), number).ptr);
}

std::string Describe(const PropertyBase& output) {
  std::string text(output.name().view());
  // Data gives null for a type other than the property's own, so the branch for its type is the
  // one that adds text. Integers and flags pass through double without loss.
  if (const auto* scalar = output.Data<double>()) text += Exactly(*scalar);
  if (const auto* integer = output.Data<std::int32_t>()) text += Exactly(*integer);
  if (const auto* flag = output.Data<bool>()) text += Exactly(*flag);
  if (const auto* word = output.Data<rux::string>()) text.append(" ").append(word->view());
  if (const auto* length = output.Data<torvek::UnitsValue>()) {
    // The unit goes before the value, as in "length 8214 inf".
    text += Exactly(length->unit) + Exactly(length->value);
  }
  if (const auto* color = output.Data<torvek::Color4>()) {
    for (const double channel : *color) text += Exactly(channel);
  }
  for (const rux::string& path : output.Elements<rux::string>()) text.append(" ").append(path.view());
  for (const double scalar : output.Elements<double>()) text += Exactly(scalar);
  return text;
}

/// One converter of converter_results.txt.
struct Expectation {
  // Reads a word such as "?type=finish": the input "type" is mapped to the property "finish", and
  // the question mark makes it optional. Without "=" the input and the property share one name,
  // since front and back are then the same word.
  void AddInput(const std::string& word) {
    const bool optional = word.starts_with('?');
    const Words names = Split(word.substr(optional ? 1 : 0), '=');
    inputs[names.front()] = names.back();
    if (!optional) required.push_back(names.front());
    // Tests the property's name, not the input's, because SetInput sets properties.
    if (kCodeInputs.contains(names.back())) keys.push_back(names.back());
  }

  // The first row whose lists all match wins, so the order in the file matters. A combination that
  // no row covers is expected to fail.
  std::string ResultFor(const std::vector<int>& codes) const {
    const auto lists = [](const std::string& list, int code) {
      // "*" takes any code. Otherwise whole numbers are compared as text, so the list "1,3" takes
      // 3 but not -1.
      return list == "*" || std::ranges::count(Split(list, ','), std::to_string(code)) > 0;
    };
    for (const auto& [code_lists, result] : results) {
      // Compares list by list in the order of `keys`, and also demands equal lengths: a row with
      // too few lists never matches.
      if (std::ranges::equal(code_lists, codes, lists)) return result;
    }
    return "fail";
  }

  InputMap inputs;
  Words required;
  // In the order of the converter's line, which is also the order of the lists in its result rows.
  Words keys;
  std::vector<std::pair<Words, std::string>> results;
};

// A line that starts in the first column opens a converter and names its inputs; the indented
// lines below it are its results; "#" starts a comment. A result line needs a converter line
// before it, as `current` is null until then.
std::map<std::string, Expectation> ReadExpectations() {
  std::map<std::string, Expectation> all;
  // Stays valid while further converters are added, because a map does not move its elements.
  Expectation* current = nullptr;
  for (const std::string& line :
       Split(test::ReadFile(test::TestFile("material/converter_results.txt")), '\n')) {
    if (line.starts_with(' ')) {
      // The first ": " ends the code lists. " 1,2 *: fail" gives the lists "1,2" and "*" with the
      // result "fail".
      const std::size_t colon = line.find(": ");
      current->results.emplace_back(Split(line.substr(0, colon)), line.substr(colon + 2));
    } else if (!line.starts_with('#')) {
      const Words words = Split(line);
      current = &all[words.front()];
      for (std::size_t i = 1; i < words.size(); ++i) current->AddInput(words[i]);
    }
  }
  return all;
}

std::vector<std::vector<int>> AllCodes(std::size_t key_count) {
  // One empty combination, not none, so that a converter without codes is still run once.
  if (key_count == 0) return {{}};
  std::vector<std::vector<int>> all;
  for (const std::vector<int>& head : AllCodes(key_count - 1)) {
    // emplace_back returns the new copy of `head`, and the code is added to that copy. The last
    // code changes fastest.
    for (int code = kFirstCode; code <= kLastCode; ++code) all.emplace_back(head).push_back(code);
  }
  return all;
}

class ConverterTest : public test::ManagerTest {
 protected:
  // Schemas come before their instances. The bump map is connected as an asset of its own, since
  // the custom concrete converters look there for the image and its scale.
  ConverterTest() {
    std::string properties(kSourceProperties);
    for (const std::string& input : kCodeInputs) properties += "<Integer id='my_" + input + "' val='0'/>";
    LoadSchema("SourceSchema", properties);
    LoadSchema("BumpMapSchema", kBumpMapProperties, "CommonSchema", "texture");
    LoadSchema("OutputSchema", kOutputProperties);
    source_ = NewInstance("SourceSchema");
    outputs_ = NewInstance("OutputSchema");
    defaults_ = NewInstance("OutputSchema");
    test::Connect(source_, "concrete_bump_map", NewInstance("BumpMapSchema"));
  }

  // Integer properties get the value cut to an int, so it has to fit one; infinity and NaN are
  // only for the floating-point inputs. The value stays set for later runs in the same test.
  void SetInput(const std::string& input, double value) {
    const std::string property = "my_" + input;
    ASSERT_TRUE(test::PropertyOf(source_, property).GetType() == PropertyValueType::Integer
                    ? test::SetInteger(source_, property, static_cast<int>(value))
                    : test::SetScalar(source_, property, value));
  }

  /// Calls `check` for each combination of the converter's codes, with the source set to it.
  void ForAllCodes(const Expectation& expected, const auto& check) {
    // Only the codes change here. The other inputs keep the values they had, and the source is
    // left at the last combination.
    for (const std::vector<int>& codes : AllCodes(expected.keys.size())) {
      for (std::size_t i = 0; i < codes.size(); ++i) SetInput(expected.keys[i], codes[i]);
      check(codes);
    }
  }

  static PropertyBase& Output(const test::Held<IAssetInstance>& asset, std::string_view name) {
    return *TableOf(asset.get())->FindPropertyByName(name);
  }

  // Builds rules with a single block, "op", whose function is the converter and whose entries lead
  // each input to a property of the source. The result is written straight into the data of
  // `output`.
  bool RunInto(std::string_view converter, const InputMap& inputs, PropertyBase& output) {
    ImplementationRules rules;
    ImplementationBlock& block = rules.blocks["op"];
    block.function = rux::string(converter);
    for (const auto& [input, property] : inputs) {
      block.entries.emplace(input.c_str(),
                            MapEntry{"my_" + rux::string(property), input.c_str(), MapKind::kInterface});
    }
    return EvaluateOperatorInto(BlockScope(rules, *AsInstance(TableOf(source_.get()))), "op", output.data());
  }

  /// Runs the converter onto each kind of output: "fail", "leave", or the outputs that it has changed.
  std::string Convert(std::string_view converter, const InputMap& inputs) {
    std::string changes;
    std::size_t successes = 0;
    for (const std::string_view name : kOutputs) {
      PropertyBase& output = Output(outputs_, name);
      const PropertyBase& untouched = Output(defaults_, name);
      successes += RunInto(converter, inputs, output) ? 1U : 0U;
      // A success that wrote nothing is counted in `successes` but adds no text.
      if (output.IsEqualTo(untouched)) continue;
      changes += Describe(output);
      // Puts the default back, so the next run starts from the same state and its changes stand
      // alone.
      output.data().assign(untouched.data());
    }
    // Of the eight runs, exactly one may succeed if something changed, because a converter serves
    // one kind of output. "leave" needs all eight to succeed without a change. Anything between is
    // marked as wrong, even when the text of the changes is right.
    if (changes.empty() && successes == 0) return "fail";
    if (changes.empty() && successes == std::size(kOutputs)) return "leave";
    return successes == 1 ? changes : changes + " with a wrong answer";
  }

  /// With these inputs only, set to these values.
  std::string ConvertValues(std::string_view converter, const std::map<std::string, double>& values) {
    // Each input is mapped to the property of the same name. Inputs left out of `values` stay
    // unmapped, which is how the tests below show which codes need them.
    InputMap inputs;
    for (const auto& [input, value] : values) {
      SetInput(input, value);
      inputs[input] = input;
    }
    return Convert(converter, inputs);
  }

  const std::map<std::string, Expectation> expectations_ = ReadExpectations();
  test::Held<IAssetInstance> source_;
  test::Held<IAssetInstance> outputs_;
  // Never written to: Convert compares with it and restores from it.
  test::Held<IAssetInstance> defaults_;
};

TEST_F(ConverterTest, TableHasExactlyTheKnownNames) {
  Words known;
  Words listed;
  for (const auto& row : expectations_) known.push_back(row.first);
  for (const auto& row : BofTable()) listed.emplace_back(row.first);
  EXPECT_EQ(known.size(), 139U);
  // Compares the order too. `known` comes out of a map and is sorted, so the table has to be
  // sorted in the same way.
  EXPECT_EQ(listed, known);
}

TEST_F(ConverterTest, EveryCodeGivesItsValueBitForBitAndOnlyToItsKindOfOutput) {
  for (const auto& row : expectations_) {
    // The comparison of texts is exact because each number is printed so that it reads back to the
    // same bits.
    ForAllCodes(row.second, [&](const std::vector<int>& codes) {
      EXPECT_EQ(Convert(row.first, row.second.inputs), row.second.ResultFor(codes))
          << row.first << testing::PrintToString(codes);
    });
  }
}

TEST_F(ConverterTest, RequiredInputThatIsUnmappedAbsentOrOfAnotherTypeFails) {
  for (const auto& row : expectations_) {
    ForAllCodes(row.second, [&](const std::vector<int>& codes) {
      // A combination that fails anyway would prove nothing about the missing input.
      if (row.second.ResultFor(codes) == "fail") return;
      for (const std::string& input : row.second.required) {
        // A fresh copy for each input, so that one input at a time is at fault: first mapped to a
        // property that the source lacks, then to one of type Vector3, then not mapped at all.
        InputMap inputs = row.second.inputs;
        for (const char* property : {"absent", "vector"}) {
          inputs[input] = property;
          EXPECT_EQ(Convert(row.first, inputs), "fail") << row.first << ": " << input << " is " << property;
        }
        inputs.erase(input);
        EXPECT_EQ(Convert(row.first, inputs), "fail") << row.first << " without " << input;
      }
    });
  }
}

TEST_F(ConverterTest, UnusualInputsAreNeitherMadeUpNorWrappedNorClamped) {
  // Several results show single precision widened to double: 0.1 becomes 0.10000000149011612. The
  // patina of 7 runs on past the end of its colour range: red is 0.737 + 7 * (160/255 - 0.737),
  // about -0.0298. A pattern scale of 0 gives an infinite length rather than an error, while a NaN
  // patina fails.
  const struct {
    std::string_view converter;
    std::map<std::string, double> values;
    std::string_view result;
  } cases[] = {
      // Inputs that only some codes need.
      {"WaterDiffuseColorBOF", {{"type", 0}}, "color 0.415 0.952 0.847 0.125"},
      {"WaterDiffuseColorBOF", {{"type", 1}}, "fail"},
      {"WaterDiffuseColorBOF", {{"type", 1}, {"color", 7}}, "fail"},
      {"CeramicBumpMapAmountTandleBOF", {{"pattern", 2}, {"bump_amount", 0.1}}, "scalar 0.10000000149011612"},
      {"CeramicBumpMapAmountTandleBOF", {{"pattern", 1}, {"bump_amount", 0.1}}, "fail"},
      {"GlazingRefrColorBOF", {{"no_levels", 1}, {"transmittance_color", 6}}, "fail"},
      {"GlazingTransmittanceMapTandleBOF", {{"transmittance_color", 6}}, "fail"},
      {"SolidDiffuseColorBOF", {{"transmittance", 2}}, "color 0.451 0.449 0.472 1"},
      {"SolidDiffuseColorBOF", {{"transmittance", 6}}, "fail"},
      // Codes do not wrap around.
      {"MetalDiffuseAssetNameBOF", {{"type", 35}}, "fail"},
      {"WaterTransparencyBOF", {{"type", -2147483648.0}}, "fail"},
      // Nothing is clamped.
      {"GlazingRefrColorBOF", {{"no_levels", 0}, {"transmittance_color", 0}}, "color 0 0 0 0.125"},
      {"GlazingBrdf0DegreeReflBOF", {{"reflectance", 0}}, "scalar 9.999999747378752e-05"},
      {"MetalBumpMapGradientRealWorldScaleXBOF", {{"pattern", 1}, {"pattern_scale", 0}}, "length 8214 inf"},
      {"MetalDiffuseNoiseColor1BOF",
       {{"type", 3}, {"finish", 0}, {"patina", 0}},
       "color 0.737 0.314 0.184 0.125"},
      {"MetalDiffuseNoiseColor1BOF",
       {{"type", 3}, {"finish", 0}, {"patina", 7}},
       "color -0.029843137254901952 3.2767843137254906 2.9312941176470586 0.125"},
      {"MetalDiffuseNoiseColor1BOF", {{"type", 3}, {"finish", 0}, {"patina", kNaN}}, "fail"},
      {"MetalDiffuseNoiseThresholdLowBOF", {{"type", 3}, {"patina", 0.5}}, "scalar 0.5"},
      {"MetalDiffuseNoiseThresholdHighBOF", {{"type", 3}, {"patina", 0.5}}, "scalar 0.5099999904632568"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(ConvertValues(each.converter, each.values), each.result)
        << each.converter << testing::PrintToString(each.values);
  }
}

TEST_F(ConverterTest, CutoutImageExistsForAnySize) {
  // Sizes outside the range still pick an existing image: negative sizes and NaN take the lowest
  // number, infinity takes 20. The lowest number depends on the pattern, 05 for code 2 but 01 for
  // code 3, and code 5 has a single image without a number.
  const struct {
    double perforations;
    double size;
    std::string image;
  } cases[] = {
      {1, 1, "StaggeredCircles_Pattern15"}, {3, 1, "StaggeredSquares_Pattern11"},
      {2, 0, "StraightCircles_Pattern05"},  {3, 0, "StaggeredSquares_Pattern01"},
      {4, 1e30, "Grecian_Pattern20"},       {4, kInfinity, "Grecian_Pattern20"},
      {6, -1, "Hexagons_Pattern01"},        {3, -0.5, "StaggeredSquares_Pattern01"},
      {6, kNaN, "Hexagons_Pattern01"},      {5, kNaN, "Cloverleaf_Pattern"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(ConvertValues("MetalCutoutOpacityUnifiedBitmapBOF",
                            {{"perforations", each.perforations}, {"perforations_size", each.size}}),
              "paths Mats/Metal/external.dependency/Simple_Metal_Mtl_" + each.image + ".png kept");
  }
}

TEST_F(ConverterTest, TwoLevelsOfGlazingEachTakeTheRootOfTheTint) {
  // "transmittance_color" is mapped to the property "type", which still has its initial code 0.
  SetInput("no_levels", 2);
  ASSERT_TRUE(RunInto("GlazingRefrColorBOF", {{"no_levels", "no_levels"}, {"transmittance_color", "type"}},
                      Output(outputs_, "color")));
  // The last bit of a power depends on the run-time library.
  EXPECT_NEAR(test::GetColor(outputs_, "color")[0], 0.9262828826904297, 0x1p-24);
}

TEST_F(ConverterTest, PathIsAppendedToAnEmptyList) {
  // With no first element to replace, the path must be added; in a filled list it takes the place
  // of the first.
  ASSERT_TRUE(test::SetTexts(outputs_, "paths", {}));
  SetInput("application", 1);
  ASSERT_TRUE(RunInto("WallpaintBumpMapAssetUnifiedbitmapBitmapBOF", {{"application", "application"}},
                      Output(outputs_, "paths")));
  EXPECT_EQ(test::GetTexts(outputs_, "paths"),
            Words{"1/Mats/Metals.Ornamental Metals.Aluminum.Brushed.Random.jpg"});
}

TEST_F(ConverterTest, CustomConcreteWithoutItsPropertiesLeavesTheOutput) {
  // Finish 4 is the custom one, which takes its image from the connected asset. Without a
  // connection the converter succeeds and leaves the output as it was.
  ASSERT_TRUE(test::PropertyOf(source_, "concrete_bump_map").ConnectAsset(nullptr));
  EXPECT_EQ(ConvertValues("ConcreteBumpMapAssetUnifiedbitmapBitmapBOF", {{"finish", 4}}), "leave");

  // Has the codes that ConvertValues sets but neither of the "concrete_" properties, so now the
  // properties themselves are absent and not just the connection.
  LoadSchema("BareSchema", "<Integer id='my_finish' val='4'/><Integer id='my_application' val='0'/>");
  source_ = NewInstance("BareSchema");
  EXPECT_EQ(ConvertValues("ConcreteBumpAmountBOF", {{"finish", 4}, {"application", 0}}), "leave");
  EXPECT_EQ(ConvertValues("ConcreteBumpMapAssetUnifiedbitmapRealWorldScaleXBOF", {{"finish", 4}}), "leave");
  // The contrast: an ordinary input that is not mapped is a failure, not a reason to leave the
  // output.
  EXPECT_EQ(ConvertValues("SolidGlossinessBOF", {}), "fail");
}

TEST_F(ConverterTest, RadiusMapNeedsRoundCornersAndAMapping) {
  // Round corners are on in the source at this point, so the first failure is due to the missing
  // mapping alone.
  InputMap inputs = {{"round_corners_on", "round_corners_on"}};
  EXPECT_EQ(Convert("RoundCornersRadiusMapTandleBOF", inputs), "fail");
  inputs["round_corners_radius"] = "radius";
  ASSERT_TRUE(test::SetBoolean(source_, "my_round_corners_on", false));
  EXPECT_EQ(Convert("RoundCornersRadiusMapTandleBOF", inputs), "fail");
}

TEST(ColorFunctionsTest, LuminanceWeightsAreSinglePrecision) {
  EXPECT_EQ(ColorLuminance(MakeColor4(1, 1, 1, 1)), 1.0);
  // The weight 0.265, rounded to single precision and widened again. The three weights still add
  // up to exactly 1, as the line above shows.
  EXPECT_EQ(ColorLuminance(MakeColor4(1, 0, 0, 1)), 0.26499998569488525);
  EXPECT_DOUBLE_EQ(ColorLuminanceRatio(MakeColor4(0.1, 0.2, 0.5, 1)), 0.5);
}

TEST(ColorFunctionsTest, PatinaRampPassesThroughItsColorsAndEndsThere) {
  // Eleven colours at equal steps, the first at position 1/11 and the last at 11/11.
  constexpr int kBytes[][3] = {{116, 19, 2},   {114, 20, 18},   {99, 25, 0},    {77, 25, 1},
                               {70, 44, 9},    {95, 73, 29},    {103, 104, 44}, {117, 127, 64},
                               {135, 159, 97}, {136, 167, 123}, {160, 188, 147}};
  float row = 0;
  for (const auto& bytes : kBytes) {
    const test::Rgba expected = {bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, 1};
    // `row` is raised before the division, so the first colour is sought at 1/11 and not at 0,
    // where the ramp has its base colour.
    EXPECT_THAT(PatinaRampColor(++row / 11), Optional(Pointwise(DoubleNear(1e-6), expected))) << row;
  }
  // Positions below 0 give the base colour, and positions above 1 give the last one. The ramp
  // stops at its ends, unlike the converter result for a patina of 7 above.
  EXPECT_EQ(PatinaRampColor(-3), MakeColor4(0.737, 0.314, 0.184, 1));
  EXPECT_EQ(PatinaRampColor(7), PatinaRampColor(1));
}

}  // namespace
}  // namespace quorvane::platform::assets
