/*
 * Looks up unit names and codes in both directions and checks that what is written can be read
 * again.
 */
#include "calyxon4/services/unit_names.h"

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {
namespace {

TEST(UnitNames, EverySpellingGivesTheStoredCode) {
  // The codes are written out because they are stored values: changing one would give existing
  // data another unit.
  constexpr std::pair<std::uint32_t, const char*> kSpellings[] = {
      {8206, "mm millimeter millimetre millimeters millimetres"},
      {8205, "cm centimeter centimetre centimeters centimetres"},
      {8204, "dm decimeter decimetre decimeters decimetres"},
      {8193, "m meter metre meters metres"},
      {8201, "km kilometer kilometre kilometers kilometres"},
      {8214, "in inch inches"},
      {8215, "ft foot feet"},
      {8221, "yd yard yards"},
      {8225, "mi mile miles"},
  };
  for (const auto& [code, names] : kSpellings) {
    for (const rux::string& name : SplitAtSpaces(names)) EXPECT_EQ(LookupUnitType(name), code) << name;
  }
}

TEST(UnitNames, WrittenNamesReadBackAsDistances) {
  // Walks the table itself, so a new entry is checked without a change here, provided its written
  // name is also a spelling that can be read.
  for (const UnitNameEntry& entry : UnitNameTable()) {
    const rux::string name = UnitName(entry.unitType);
    EXPECT_EQ(LookupUnitType(name), entry.unitType) << name;
    EXPECT_TRUE(IsDistanceUnitName(name)) << name;
  }
}

TEST(UnitNames, UnknownNamesAndCodesMeanNoUnit) {
  // The name written for an unknown code reads back as 0, like the other names below. Spelling is
  // exact: mm is known, MM is not.
  EXPECT_EQ(UnitName(UnitType{77}), "NotSpecified");
  for (const char* name : {"NotSpecified", "MM", "Meter", "", "\xFF"}) {
    EXPECT_EQ(LookupUnitType(name), 0u) << name;
    EXPECT_FALSE(IsDistanceUnitName(name)) << name;
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
