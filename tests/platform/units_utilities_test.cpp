/*
 * Checks that unit names and unit codes convert into each other, and that an unknown unit or name
 * is reported without touching the output argument. A caller asks for the length of a name first
 * and then passes a buffer of that size.
 */
#include "platform/units/units_utilities.h"

#include <vector>

#include <gtest/gtest.h>

namespace quorvane::platform::core::units::UnitsUtilities {
namespace {

using Units = qel::IDesignPropertyUnits;

TEST(Units, EveryLengthUnitReadsBackFromItsName) {
  for (const unsigned code : {8193, 8201, 8204, 8205, 8206, 8214, 8215, 8221, 8225}) {
    const Units::teType unit{code};
    std::size_t length = 0;
    ASSERT_EQ(GetGlobalNameLength(unit, length), ErrorCode::kOk);
    std::vector<char16_t> name(length, u'?');
    // The length includes the terminator, so a buffer one short is refused even though the letters
    // alone would fit.
    EXPECT_EQ(GetGlobalName(unit, name.data(), length - 1), ErrorCode::kBufferTooSmall);
    ASSERT_EQ(GetGlobalName(unit, name.data(), length), ErrorCode::kOk);
    ASSERT_EQ(name.back(), u'\0');

    Units::teType found = Units::kNone;
    GetUnitType(name.data(), found);
    EXPECT_EQ(found, unit);
  }
}

TEST(Units, TheUnknownLeavesTheResultAlone) {
  Units::teType unit = Units::kInch;
  for (const char16_t* name : {u"", u"NotSpecified", u"Meter"}) {
    EXPECT_EQ(GetUnitType(name, unit), ErrorCode::kUnknownUnit);
  }
  EXPECT_EQ(unit, Units::kInch);

  std::size_t length = 7;
  EXPECT_EQ(GetGlobalNameLength(Units::teType{12345}, length), ErrorCode::kUnknownUnit);
  EXPECT_EQ(length, 7u);
}

}  // namespace
}  // namespace quorvane::platform::core::units::UnitsUtilities
