/*
 * Parses short XML texts into implementation rules and checks the two tables that result: blocks
 * with ordered entries, and named constants. Tests go through Parse of the fixture, then read the
 * blocks as short texts by EntriesOf or the typed constants by Constant. Malformed XML throws,
 * while well-formed elements that lack a needed attribute or stand in the wrong place are dropped
 * silently.
 */
#include "calyxon4/material/rules_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calyxon4/services/xml_text.h"
#include "helpers/archives.h"
#include "rux/torvek/binder/object_cast.h"
#include "rux/torvek/values.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointee;

/// "destination<source:kind", in the order of evaluation.
std::vector<std::string> EntriesOf(const ImplementationRules& rules, std::string_view block) {
  // The number at the end is the kind of the entry: 0 for interface, 1 for constant, 2 for
  // operator and 3 for bindings. An operator entry from z to b thus reads "b<z:2".
  std::vector<std::string> entries;
  for (const auto& [destination, entry] : rules.blocks.at(rux::string(block)).entries) {
    entries.push_back(std::string((destination + "<" + entry.source + ":").view()) +
                      std::to_string(static_cast<int>(entry.kind)));
  }
  return entries;
}

template <class T>
const T* Constant(const ImplementationRules& rules, std::string_view name) {
  // Callers match the result with Pointee, which fails on a null pointer.
  return torvek::object_cast<T>(rules.FindConstant(name));
}

class RulesReaderTest : public testing::Test {
 protected:
  ImplementationRules Parse(std::string_view xml) {
    return ParseImplementationRules(registry_, *test::MemoryArchive(xml));
  }

  const CalyxonTypeRegistry registry_;
};

// An entry may sit deeper than its block, as the one inside <group> does. `function` holds the
// target attribute when the block is a bindings element.
TEST_F(RulesReaderTest, ReadsBlocksWhateverTheCaseOfTheirTags) {
  const ImplementationRules rules = Parse(R"(<any>text
    <Operator name="op" function="F"><Map_Interface source="s" destination="d"/></Operator>
    <BINDINGS name="root" target="T"><group><map_bindings source="s" destination="d"/></group></BINDINGS>
  </any>)");
  ASSERT_EQ(rules.blocks.size(), 2U);
  EXPECT_TRUE(rules.blocks.at("op").is_operator);
  EXPECT_EQ(rules.blocks.at("op").function, "F");
  EXPECT_THAT(EntriesOf(rules, "op"), ElementsAre("d<s:0"));
  EXPECT_FALSE(rules.blocks.at("root").is_operator);
  EXPECT_EQ(rules.blocks.at("root").function, "T");
  EXPECT_THAT(EntriesOf(rules, "root"), ElementsAre("d<s:3"));
}

TEST_F(RulesReaderTest, OrdersEntriesBySignedDestinationAndThenAsInTheFile) {
  const ImplementationRules rules = Parse(R"(<r><bindings name="root" target="">
    <map_operator source="z" destination="b"/>
    <map_constant source="y" destination="b"/>
    <map_constant source="x" destination="a"/>
    <map_constant source="w" destination="é"/>
  </bindings></r>)");
  // In UTF-8 "é" starts with the byte 0xC3, which is -61 as a signed char and so sorts before "a"
  // at 97. The two entries for "b" keep their file order, and FindEntry returns the first.
  EXPECT_THAT(EntriesOf(rules, "root"), ElementsAre("é<w:1", "a<x:1", "b<z:2", "b<y:1"));
  EXPECT_EQ(rules.blocks.at("root").FindEntry("b")->source, "z");
  // "aa" would sort between "a" and "b"; the search must not return its neighbour.
  EXPECT_EQ(rules.blocks.at("root").FindEntry("aa"), nullptr);
}

TEST_F(RulesReaderTest, EntriesGoToTheBlockNamedByTheChildOfTheDocumentElement) {
  const ImplementationRules rules = Parse(R"(<r>
    <bindings name="root" target="first"><map_constant source="1" destination="a"/></bindings>
    <operator name="root" function="second"><map_constant source="2" destination="b"/></operator>
    <ROOT name="ignored">
      <bindings name="wrapped" target=""><map_constant source="3" destination="c"/></bindings>
    </ROOT>
  </r>)");
  // A second block of the same name adds its entries but does not replace the function. ROOT is
  // neither an operator nor bindings, so its lower-cased tag names the block, not its name
  // attribute. The entry inside "wrapped" therefore goes to "root", and "wrapped" stays empty.
  EXPECT_EQ(rules.blocks.at("root").function, "first");
  EXPECT_THAT(EntriesOf(rules, "root"), ElementsAre("a<1:1", "b<2:1", "c<3:1"));
  EXPECT_THAT(EntriesOf(rules, "wrapped"), IsEmpty());
}

TEST_F(RulesReaderTest, ReadsConstantsAnywhere) {
  const ImplementationRules rules = Parse(R"(<r>
    <constants>
      <float name="comma" val="0,5"/><float name="exponent" val="2.5e1"/>
      <float name="twice" val="1"/><integer name="twice" val="-2"/>
      <boolean name="yes" val="true"/><boolean name="capital" val="True"/>
      <color name="color" valR="0.25" valG="0.5" valB="2" valA="0"/>
    </constants>
    <string name="outside" val="a, b"/>
  </r>)");
  // A comma is no decimal separator, so "0,5" yields 0. For a repeated name the later element
  // wins, even with another type. Only lower-case "true" counts as true. The color ignores valA,
  // giving 1 instead of 0, and keeps a component of 2 unclamped.
  EXPECT_THAT(Constant<double>(rules, "comma"), Pointee(0.0));
  EXPECT_THAT(Constant<double>(rules, "exponent"), Pointee(25.0));
  EXPECT_THAT(Constant<std::int32_t>(rules, "twice"), Pointee(-2));
  EXPECT_THAT(Constant<bool>(rules, "yes"), Pointee(true));
  EXPECT_THAT(Constant<bool>(rules, "capital"), Pointee(false));
  EXPECT_THAT(Constant<torvek::Color4>(rules, "color"), Pointee(ElementsAre(0.25, 0.5, 2.0, 1.0)));
  EXPECT_THAT(Constant<rux::string>(rules, "outside"), Pointee(rux::string("a, b")));
}

// Attribute names, unlike tags, are case-sensitive, so Name does not name the operator and its
// entry is lost. An operator needs function and bindings need target; neither accepts the other's
// attribute. Entries outside a block, the document element included, are ignored too.
TEST_F(RulesReaderTest, IgnoresIncompleteAndMisplacedElements) {
  const ImplementationRules rules = Parse(R"(<map_constant source="s" destination="document">
    <map_constant source="s" destination="outside"/>
    <operator Name="capital" function="F"><map_constant source="s" destination="lost"/></operator>
    <operator name="no function" target="T"/><bindings name="no target" function="F"/>
    <float name="no value"/><float val="1"/><color name="no blue" valR="1" valG="1"/>
    <bindings name="root" target="">
      <map_constant source="s"/><map_constant destination="d"/><map_constant source="s" destination="kept"/>
    </bindings>
  </map_constant>)");
  EXPECT_TRUE(rules.constants.empty());
  ASSERT_EQ(rules.blocks.size(), 1U);
  EXPECT_THAT(EntriesOf(rules, "root"), ElementsAre("kept<s:1"));
}

TEST_F(RulesReaderTest, ThrowsOnMalformedXml) {
  for (const std::string_view xml : {"", "<r>", "<r><a></r></a>"}) {
    EXPECT_THROW(Parse(xml), xml_malformed_ex) << xml;
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
