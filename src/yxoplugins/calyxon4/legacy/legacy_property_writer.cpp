/*
 * Appends one property to a legacy scene as an XML value element. AppendLegacyProperty takes the
 * element's keyword from a table by value class and builds the flag letters, then AppendValueText
 * picks the function that writes the value's text. Letters go into a "name" child, after which the
 * text needs a "val" child; the `wrap` argument carries this down to the Append functions. A unit
 * or a list of strings calls for the "val" child as well.
 */
#include "calyxon4/legacy/legacy_property_writer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/unit_names.h"
#include "calyxon4/services/xml_text.h"

namespace quorvane::platform::assets {
namespace {

struct ClassSpelling {
  ValueClass value_class;
  std::string_view keyword;
  std::string_view type_letter;
};

/// Any other class is a "string" without a letter.
constexpr ClassSpelling kClassSpellings[] = {
    {ValueClass::kBooleanValue, "bool", ""},      {ValueClass::kIntegerValue, "int32", ""},
    {ValueClass::kIntegerList, "int32", "N"},     {ValueClass::kChoiceValue, "int32", "E"},
    {ValueClass::kChoiceListValue, "int32", "E"}, {ValueClass::kScalarValue, "scalar", ""},
    {ValueClass::kScalarList, "scalar", "F"},     {ValueClass::kGeneralUnitsValue, "scalar", ""},
    {ValueClass::kVector3Value, "vector3", ""},   {ValueClass::kVector4Value, "vector4", ""},
    {ValueClass::kColor3Value, "vector3", "c"},   {ValueClass::kColor4Value, "vector4", "C"},
    {ValueClass::kColor3List, "string", "l"},     {ValueClass::kColor4List, "string", "L"},
    {ValueClass::kStringList, "string", "S"},     {ValueClass::kReferenceValue, "string", "R"},
    {ValueClass::kTextureValue, "string", "R"},
};

ClassSpelling SpellingOf(ValueClass value_class) {
  const auto* row = std::ranges::find(kClassSpellings, value_class, &ClassSpelling::value_class);
  return row == std::end(kClassSpellings) ? ClassSpelling{value_class, "string", ""} : *row;
}

std::string_view LegacyValueKeyword(std::string_view legacy_name, ValueClass value_class) {
  const std::string_view keyword = SpellingOf(value_class).keyword;
  return keyword == "int32" && IsVersionOrRevision(legacy_name) ? "uint32" : keyword;
}

// The order is fixed: 'V', then 'I', then the type, where a distance has 'D' in place of its
// class's letter. A public, labelled kColor3Value with none of the flags in kNotOfInstances gives
// "VIc". The result can be empty, and then no "name" child is written.
std::string LegacyFlagLetters(const PropertyBase& property) {
  constexpr PropertyFlags kNotOfInstances =
      PropertyFlags::DefinitionIteratorData | PropertyFlags::UIDefinition | PropertyFlags::Implementation;
  const rux::string& name = property.name();

  std::string letters;
  if (property.Has(PropertyFlags::Public) && !property.descriptor().label.empty()) letters += 'V';
  if (!property.Has(kNotOfInstances) && name != kSwatchProperty && !IsVersionOrRevision(name)) letters += 'I';
  letters += property.Has(PropertyFlags::Distance) ? "D" : SpellingOf(property.value_class()).type_letter;
  return letters;
}

// Rounds to float before formatting, so a number keeps no more than float precision; colours are
// written as doubles and do not pass through here.
rux::string FloatToLegacyText(double number) { return NumberToString(static_cast<float>(number)); }

/// The value if it is one T, its elements if it is a list of T, else nothing.
template <class T>
std::span<const T> ValuesOf(const PropertyBase& property) {
  // One value is seen in place as a span of length one, so callers loop alike over one and many.
  // That span borrows from the property and must not outlive its value.
  const T* single = property.Data<T>();
  return single ? std::span<const T>(single, 1) : property.Elements<T>();
}

/// Appends the texts of `numbers`, with one space between any two.
void AppendSeparated(rux::string_builder& text, const auto& numbers, auto to_text) {
  // The separator depends on `text` being empty, not on the position in `numbers`, so repeated
  // calls continue one text: 1 0 0 and then 0 1 0 give "1 0 0 0 1 0". Pass a builder of its own,
  // not the one that holds the elements.
  for (const auto number : numbers) text << (text.empty() ? "" : " ") << to_text(number);
}

/// Once an element has a "name" child, its text has to be wrapped in a child too.
void AppendLegacyValue(rux::string_builder& out, std::string_view text, bool wrap) {
  out << (wrap ? "<val>" : "") << text << (wrap ? "</val>" : "");
}

void AppendLegacyStrings(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  // A list's elements get a "val" child each even without flag letters, because LegacySceneReader
  // starts a new text at a "val" and would join undivided ones.
  const bool is_list = property.Data<torvek::Array>() != nullptr;
  for (const rux::string& text : ValuesOf<rux::string>(property)) {
    AppendLegacyValue(out, EscapeXmlText(text), wrap || is_list);
  }
}

void AppendLegacyBool(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  AppendLegacyValue(out, *property.Data<bool>() ? "1" : "0", wrap);
}

void AppendLegacyIntegers(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  // With `wrap`, a channel of 1 gives two "val" children, "UVChannel_1" and then "1".
  if (property.name() == kMapChannelProperty) AppendLegacyValue(out, "UVChannel_1", wrap);
  rux::string_builder text;
  AppendSeparated(text, ValuesOf<std::int32_t>(property), NumberToString<std::int32_t>);
  AppendLegacyValue(out, text, wrap);
}

std::span<const double> WrittenNumbers(const PropertyBase& property) {
  if (const auto* vector = property.Data<torvek::Vector3>()) return *vector;
  if (const auto* vector = property.Data<torvek::Vector4>()) return *vector;
  if (const auto* units = property.Data<torvek::UnitsValue>()) return {&units->value, 1};
  if (const auto* matrix = property.Data<torvek::Matrix44>()) return {matrix->data(), 1};
  return ValuesOf<double>(property);
}

void AppendLegacyNumbers(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  const auto* units = property.Data<torvek::UnitsValue>();
  const bool has_unit = units && units->unit != UnitType::kNone;
  // The unit takes a "name" child, so the number is wrapped even if there are no flag letters.
  // LegacySceneReader takes any locale but "yxo" and the empty one for a unit.
  if (has_unit) {
    out << R"(<name locale="unit">)" << EscapeXmlText(UnitName(static_cast<UnitType>(units->unit)))
        << "</name>";
  }
  rux::string_builder text;
  AppendSeparated(text, WrittenNumbers(property), FloatToLegacyText);
  AppendLegacyValue(out, text, wrap || has_unit);
}

void AppendLegacyColors(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  rux::string_builder text;
  // At most one of the two loops finds anything. A list becomes one run of numbers, which the
  // reading side divides again by the channel count: two Color4 make eight numbers.
  for (const auto& color : ValuesOf<torvek::Color3>(property)) {
    AppendSeparated(text, color, NumberToString<double>);
  }
  for (const auto& color : ValuesOf<torvek::Color4>(property)) {
    AppendSeparated(text, color, NumberToString<double>);
  }
  AppendLegacyValue(out, text, wrap);
}

void AppendValueText(rux::string_builder& out, const PropertyBase& property, bool wrap) {
  switch (property.GetType()) {
    case PropertyValueType::String:
    case PropertyValueType::Uri:
    case PropertyValueType::Uuid: return AppendLegacyStrings(out, property, wrap);
    case PropertyValueType::Boolean: return AppendLegacyBool(out, property, wrap);
    case PropertyValueType::Integer:
    case PropertyValueType::Choice: return AppendLegacyIntegers(out, property, wrap);
    case PropertyValueType::Scalar: return AppendLegacyNumbers(out, property, wrap);
    case PropertyValueType::Color: return AppendLegacyColors(out, property, wrap);
    // References and textures end here: their element is written without a value.
    default: return;
  }
}

}  // namespace

void AppendLegacyProperty(rux::string_builder& out, const PropertyBase& property,
                          std::string_view legacy_name) {
  const std::string_view keyword = property.name() == kMapChannelProperty
                                       ? "string"
                                       : LegacyValueKeyword(legacy_name, property.value_class());
  const std::string letters = LegacyFlagLetters(property);

  // `legacy_name` goes in unescaped, so it must not hold characters that XML reserves.
  out << '<' << keyword << R"( name=")" << legacy_name << R"(">)";
  if (!letters.empty()) out << R"(<name locale="yxo">)" << letters << "</name> ";
  AppendValueText(out, property, /*wrap=*/!letters.empty());
  out << "</" << keyword << '>';
}

}  // namespace quorvane::platform::assets
