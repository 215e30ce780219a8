/*
 * Translates between units and their global names through one table, searched from the top in both
 * directions. A caller asks for the length first, provides a buffer of that size and then fetches
 * the name; outputs are written only on success.
 */
#include "platform/units/units_utilities.h"

#include <string_view>

namespace quorvane::platform::core::units::UnitsUtilities {
namespace {

using Units = qel::IDesignPropertyUnits;

struct GlobalName {
  Units::teType unit;
  std::u16string_view name;
};

constexpr GlobalName kGlobalNames[] = {
    {Units::kMeter, u"meter"},
    {Units::kKilometer, u"kilometer"},
    {Units::kDecimeter, u"decimeter"},
    {Units::kCentimeter, u"centimeter"},
    {Units::kMillimeter, u"millimeter"},
    {Units::kInch, u"inch"},
    {Units::kFoot, u"foot"},
    {Units::kYard, u"yard"},
    {Units::kMile, u"mile"},
};

std::u16string_view NameOf(Units::teType unit) {
  for (const GlobalName& row : kGlobalNames) {
    if (row.unit == unit) return row.name;
  }
  // Empty stands for an unknown unit, which works because no row has an empty name.
  return {};
}

}  // namespace

ErrorCode GetUnitType(const char16_t* name, Units::teType& unit) {
  for (const GlobalName& row : kGlobalNames) {
    // Compares the whole text, case included, so "Meter" is unknown; `name` must not be null.
    if (row.name != name) continue;
    unit = row.unit;
    return ErrorCode::kOk;
  }
  return ErrorCode::kUnknownUnit;
}

ErrorCode GetGlobalNameLength(Units::teType unit, std::size_t& length) {
  const std::u16string_view name = NameOf(unit);
  if (name.empty()) return ErrorCode::kUnknownUnit;
  length = name.size() + 1;
  return ErrorCode::kOk;
}

ErrorCode GetGlobalName(Units::teType unit, char16_t* buffer, std::size_t length) {
  const std::u16string_view name = NameOf(unit);
  if (name.empty()) return ErrorCode::kUnknownUnit;
  // `length` has to count the terminator: "inch" needs 5, and 4 is refused.
  if (length <= name.size()) return ErrorCode::kBufferTooSmall;
  name.copy(buffer, name.size());
  buffer[name.size()] = u'\0';
  return ErrorCode::kOk;
}

}  // namespace quorvane::platform::core::units::UnitsUtilities
