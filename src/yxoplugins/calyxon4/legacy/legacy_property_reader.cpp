/*
 * Turns the text records of a legacy scene into typed values of one asset's properties.
 * ConvertProperties looks up the property for a record, passes over those that take no values, and
 * leaves the rest to AssignValue, which chooses by the record's keyword. A keyword covers several
 * property classes, so AssignValue may call more than one helper in a row; a helper does nothing
 * if the property holds another type than its own. The functions share no state beyond the
 * property they fill.
 */
#include "calyxon4/legacy/legacy_property_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calyxon4/assets/asset_definition.h"
#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/texture_uri_value.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/text.h"
#include "calyxon4/services/unit_names.h"
#include "calyxon4/services/xml_text.h"
#include "calyxon4/storage/property_texts.h"
#include "platform/core/string_algorithm.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kIncompleteColor3{kLegacySource, 429};
constexpr rux::throw_site kIncompleteColor4{kLegacySource, 444};

template <class Number>
std::vector<Number> ReadNumbers(std::string_view text) {
  std::vector<Number> numbers;
  for (const rux::string& piece : SplitAtSpaces(text)) numbers.push_back(StringToNumber<Number>(piece));
  return numbers;
}

// Each of these leaves a property of another type as it is.

template <class Number>
void AssignNumbers(PropertyBase& property, std::string_view text) {
  // A list takes all the numbers, so "1 2 3" gives three elements; any other property gets the
  // whole text read as one number.
  if (property.List<Number>()) {
    property.SetElements<Number>(ReadNumbers<Number>(text));
  } else {
    property.SetData(StringToNumber<Number>(text));
  }
}

void AssignUnits(PropertyBase& property, const LegacyValueRecord& record) {
  auto* units = property.Data<torvek::UnitsValue>();
  if (!units) return;
  units->value = StringToNumber<double>(record.FirstValueText());
  // Without a unit name in the record, the property keeps the unit it had.
  if (!record.unitName.empty()) units->unit = LookupUnitType(record.unitName);
}

template <class Vector>
void AssignVector(PropertyBase& property, std::string_view text) {
  auto* vector = property.Data<Vector>();
  if (!vector) return;
  const std::vector<double> numbers = ReadNumbers<double>(text);
  // Surplus numbers are dropped: "1 0.5 0 1" sets a Color3 to 1, 0.5, 0. With too few the old
  // value stays, since copy_n would read past the end of `numbers`.
  if (numbers.size() >= vector->size()) std::copy_n(numbers.begin(), vector->size(), vector->begin());
}

template <class Color>
void AssignColorList(PropertyBase& property, std::string_view text, rux::throw_site incomplete) {
  // Has to come before the parsing: plain strings pass through here as well, and their text need
  // not be numbers.
  if (!property.List<Color>()) return;
  constexpr std::size_t kChannels = Color().size();
  const std::vector<double> numbers = ReadNumbers<double>(text);
  // Seven numbers leave one over for three channels and raise; no numbers leave none over and give
  // an empty list.
  if (numbers.size() % kChannels != 0) rux::raise<xml_malformed_ex>(incomplete);

  std::vector<Color> colors(numbers.size() / kChannels);
  // With three channels, i = 4 goes to channel 1 of colour 1, counted from zero.
  for (std::size_t i = 0; i < numbers.size(); ++i) colors[i / kChannels][i % kChannels] = numbers[i];
  property.SetElements<Color>(colors);
}

void AssignColorLists(PropertyBase& property, std::string_view text) {
  AssignColorList<torvek::Color3>(property, text, kIncompleteColor3);
  AssignColorList<torvek::Color4>(property, text, kIncompleteColor4);
}

void AssignBinary(PropertyBase& property, std::string_view text) {
  auto* bytes = property.Data<rux::buffer>();
  if (!bytes) return;
  // The first call gives the decoded size, and the second fills the buffer once it has that size.
  bytes->resize(core::string::StringAlgorithm::DecodeBase64(text));
  core::string::StringAlgorithm::DecodeBase64(text, *bytes);
}

/// The paths into the texture library are those of the machine that wrote the scene.
void LookUpBitmapAgain(PropertyBase& property) {
  auto* bitmap = property.As<TextureURIValue>();
  if (!bitmap) return;
  if (const auto file_name = bitmap->FileName()) bitmap->AssignFileName(rux::string(*file_name));
}

void AssignStrings(PropertyBase& property, const LegacyValueRecord& record) {
  AssignTexts(property, std::vector<rux::string>(record.values.begin(), record.values.end()));
  // Compared with the name in the scene, which may be an alias of the property's own. The texts
  // must be assigned first, as the lookup starts from the bitmap's present file name.
  if (record.name == "unifiedbitmap_Bitmap" || record.name == "hemispherical_Bitmap") {
    LookUpBitmapAgain(property);
  }
  NoteTextsAsRead(property);
}

void AssignValue(PropertyBase& property, const LegacyValueRecord& record) {
  const std::string_view text = record.FirstValueText();
  switch (record.keyword) {
    case LegacyValueKind::kString:
      AssignColorLists(property, text);  // They have no keyword of their own.
      return AssignStrings(property, record);
    case LegacyValueKind::kUri: return AssignStrings(property, record);
    // Any text but "0" counts as true, an empty one included.
    case LegacyValueKind::kBoolean: property.SetData(text != "0"); return;
    case LegacyValueKind::kInteger: return AssignNumbers<std::int32_t>(property, text);
    case LegacyValueKind::kNumber:
      AssignNumbers<double>(property, text);
      return AssignUnits(property, record);
    case LegacyValueKind::kVector:
      // The keyword does not tell a colour from a vector, so the property's class decides which
      // call takes effect.
      AssignVector<torvek::Color3>(property, text);
      AssignVector<torvek::Color4>(property, text);
      AssignVector<torvek::Vector3>(property, text);
      AssignVector<torvek::Vector4>(property, text);
      return AssignColorLists(property, text);
    case LegacyValueKind::kBinary: return AssignBinary(property, text);
  }
}

PropertyBase* FindPropertyOrAlias(PropertyTableImp& asset, std::string_view name) {
  const AssetDefinition* definition = AsDefinition(&asset);
  return definition ? definition->FindPropertyOrAlias(name) : AsInstance(&asset)->FindPropertyOrAlias(name);
}

PropertyBase* FindLegacyProperty(PropertyTableImp& asset, std::string_view name) {
  if (IsMapChannelName(name)) return nullptr;
  PropertyBase* property = name == "generic_reflection_depth" ? asset.FindPropertyByName("generic_refl_depth")
                                                              : FindPropertyOrAlias(asset, name);
  // An alias can lead to a map channel from a name that is not one, so the found property's own
  // name is checked too.
  return property && !IsMapChannelName(property->name()) ? property : nullptr;
}

bool TakesValues(const PropertyBase& property) {
  const PropertyValueType type = property.GetType();
  return type != PropertyValueType::Reference && type != PropertyValueType::Texture &&
         !property.Has(PropertyFlags::ReadOnly);
}

}  // namespace

void ConvertProperties(PropertyTableImp& asset, const LegacyValueMap& values) {
  // If a property is reached both by its name and by an alias, the record later in the map's order
  // is applied last.
  for (const auto& [name, record] : values) {
    PropertyBase* property = FindLegacyProperty(asset, name);
    if (property && TakesValues(*property)) AssignValue(*property, record);
  }
}

}  // namespace quorvane::platform::assets
