#include "calyxon4/services/unit_names.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "calyxon4/services/string_conversions.h"
#include "platform/units/units_utilities.h"

namespace quorvane::platform::assets {
namespace {

namespace UnitsUtilities = core::units::UnitsUtilities;
using core::units::ErrorCode;
using Units = qel::IDesignPropertyUnits;

constexpr UnitNameEntry kUnitNames[] = {
    {"mm", Units::kMillimeter},
    {"millimeter", Units::kMillimeter},
    {"millimetre", Units::kMillimeter},
    {"millimeters", Units::kMillimeter},
    {"millimetres", Units::kMillimeter},
    {"cm", Units::kCentimeter},
    {"centimeter", Units::kCentimeter},
    {"centimetre", Units::kCentimeter},
    {"centimeters", Units::kCentimeter},
    {"centimetres", Units::kCentimeter},
    {"dm", Units::kDecimeter},
    {"decimeter", Units::kDecimeter},
    {"decimetre", Units::kDecimeter},
    {"decimeters", Units::kDecimeter},
    {"decimetres", Units::kDecimeter},
    {"m", Units::kMeter},
    {"meter", Units::kMeter},
    {"metre", Units::kMeter},
    {"meters", Units::kMeter},
    {"metres", Units::kMeter},
    {"km", Units::kKilometer},
    {"kilometer", Units::kKilometer},
    {"kilometre", Units::kKilometer},
    {"kilometers", Units::kKilometer},
    {"kilometres", Units::kKilometer},
    {"in", Units::kInch},
    {"inch", Units::kInch},
    {"inches", Units::kInch},
    {"ft", Units::kFoot},
    {"foot", Units::kFoot},
    {"feet", Units::kFoot},
    {"yd", Units::kYard},
    {"yard", Units::kYard},
    {"yards", Units::kYard},
    {"mi", Units::kMile},
    {"mile", Units::kMile},
    {"miles", Units::kMile},
};

const UnitNameEntry* FindUnitName(std::string_view name) {
  const auto* entry = std::ranges::find(kUnitNames, name, &UnitNameEntry::name);
  return entry == std::end(kUnitNames) ? nullptr : entry;
}

}  // namespace

std::span<const UnitNameEntry> UnitNameTable() { return kUnitNames; }

bool IsDistanceUnitName(std::string_view name) { return FindUnitName(name) != nullptr; }

UnitType LookupUnitType(std::string_view name) {
  if (const UnitNameEntry* entry = FindUnitName(name)) return entry->unitType;
  UnitType unit = Units::kNone;
  UnitsUtilities::GetUnitType(RuxToWideString(name), unit);
  return unit;
}

rux::string UnitName(UnitType unit) {
  std::size_t length = 0;
  if (UnitsUtilities::GetGlobalNameLength(unit, length) != ErrorCode::kOk || length == 0) {
    return "NotSpecified";
  }
  std::u16string name(length, u'\0');
  UnitsUtilities::GetGlobalName(unit, name.data(), length);
  return IStringToRux(WideString(name.c_str()));
}

}  // namespace quorvane::platform::assets
