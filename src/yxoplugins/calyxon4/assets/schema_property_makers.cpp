/*
 * Turns one parsed schema element, held as a record, into a property of a schema. A table pairs
 * each element name with the property type its flags are checked against and with the function
 * that makes the property. AddPropertyFromRecord finds the row, checks the record, completes its
 * label and flags, and hands it to that function, which checks the value and adds the property to
 * the schema. Records come from a document or from the host, and `from_xml` decides whether the
 * element name may change the flags and where the numbers of a list come from. Null usually means
 * that nothing was added, but the elements that name the schema or add an alias answer null on
 * success too.
 */
#include "calyxon4/assets/schema_property_makers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "calyxon4/assets/schema_vocabulary.h"
#include "calyxon4/properties/detached_property.h"
#include "calyxon4/properties/flag_conflicts.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/unit_names.h"

namespace quorvane::platform::assets {
namespace {

namespace element = schema_xml::element;
using Record = SchemaPropertyRecord;
using Schema = ZELKSchemaDefinition;

/// Defaults may be given on the scale of bytes, and are then stored as they are.
constexpr double kMaxColorComponent = 255;

bool IsList(const Record& record) { return HasAny(record.flags, PropertyFlags::AllowMultipleValues); }

/// Adds a property whose value is zero or empty.
PropertyBase* AddEmpty(Schema& schema, const Record& record, ValueClass value_class) {
  // The detached property ends with this function, so callers set the value through the pointer
  // answered here, which comes from the schema and is never null.
  const DetachedProperty property(schema.context(), value_class, record.id, record.label, record.flags);
  return &schema.AddProperty(*property);
}

// `T` has to be the data type that `value_class` stores, as `std::int32_t` is for a choice; the
// two are paired by hand at each call.
template <class T>
PropertyBase* AddSingle(Schema& schema, const Record& record, ValueClass value_class, const T& value) {
  PropertyBase* property = AddEmpty(schema, record, value_class);
  property->SetData(value);
  return property;
}

template <class T>
PropertyBase* AddList(Schema& schema, const Record& record, ValueClass value_class,
                      const std::vector<T>& items) {
  PropertyBase* property = AddEmpty(schema, record, value_class);
  property->SetElements<T>(items);
  return property;
}

// A record without values gives an empty text, and values after the first are ignored. The text is
// passed on unparsed, for dates and UUIDs too.
PropertyBase* AddFirstText(Schema& schema, const Record& record, ValueClass value_class) {
  return AddSingle(schema, record, value_class,
                   record.values.empty() ? rux::string() : record.values.front());
}

/// The items that a document gives, or else the host's one number.
template <class Number>
std::vector<Number> NumbersOf(const Record& record, Number given) {
  // A document with the items "1" and "2" gives {1, 2}, and one without items gives an empty list.
  // A host record with the number 7 gives {7}, whatever its `values` hold.
  if (!record.from_xml) return {given};
  std::vector<Number> numbers;
  for (const rux::string& item : record.values) numbers.push_back(StringToNumber<Number>(item));
  return numbers;
}

// Runs for records without bounds too, and then hands null to SetBounds. `property` must not be
// null.
PropertyBase* WithBounds(PropertyBase* property, const Record& record) {
  property->SetBounds(record.bounds.get());
  return property;
}

// Names the schema instead of adding a property, so the answer is null in every case and only the
// reports tell a failure. The first name stays: a second UID is reported and dropped.
PropertyBase* AddUidFromRecord(Schema& schema, const Record& record) {
  if (record.values.size() != 1 || record.val_text.empty()) {
    ReportError("'val' attribute is", record.val_text, ", not a valid name in property 'UID'");
  } else if (!schema.name().empty()) {
    ReportError("'UID' property is redefined.");
  } else {
    schema.set_name(record.values.front());
  }
  return nullptr;
}

// `record.id` is the property that the alias stands for. Null is the normal answer here, as no
// property is made.
PropertyBase* AddPropertyAliasFromRecord(Schema& schema, const Record& record) {
  schema.AddAlias({record.alias, record.id});
  return nullptr;
}

// `val_text` decides only whether the record is accepted; the stored text is the first of
// `values`.
PropertyBase* AddNamedStringFromRecord(Schema& schema, const Record& record) {
  if (record.val_text.empty()) return Refuse("Must specify the val tag");
  return AddFirstText(schema, record, ValueClass::kStringValue);
}

PropertyBase* AddDateTimeFromRecord(Schema& schema, const Record& record) {
  return AddFirstText(schema, record, ValueClass::kDateTimeValue);
}

PropertyBase* AddBinaryFromRecord(Schema& schema, const Record& record) {
  return AddEmpty(schema, record, ValueClass::kBinaryValue);
}

PropertyBase* AddUuidFromRecord(Schema& schema, const Record& record) {
  return AddFirstText(schema, record, ValueClass::kUuidValue);
}

// A single URI gets the plain URI class even if it is flagged as a texture. From a document, a
// texture URI element does become a list, since FlagsOfElement adds AllowMultipleValues.
PropertyBase* AddUriFromRecord(Schema& schema, const Record& record) {
  if (!IsList(record)) return AddFirstText(schema, record, ValueClass::kUriValue);
  const bool is_texture = HasAny(record.flags, PropertyFlags::TextureURI);
  return AddList(schema, record, is_texture ? ValueClass::kTextureURIValue : ValueClass::kUriList,
                 record.values);
}

PropertyBase* AddBooleanFromRecord(Schema& schema, const Record& record) {
  return AddSingle(schema, record, ValueClass::kBooleanValue, record.boolean);
}

PropertyBase* AddIntegerFromRecord(Schema& schema, const Record& record) {
  if (const ZELKBounds* bounds = record.bounds.get()) {
    // Integer bounds need whole limits: 0 to 10 passes, 0.5 to 10 is refused. An infinite limit
    // counts as whole, because floor leaves it unchanged.
    const auto is_whole = [](double limit) { return limit == std::floor(limit); };
    if (!bounds->IsInBounds(record.integer)) return nullptr;
    if (!is_whole(bounds->GetMinimum()) || !is_whole(bounds->GetMaximum())) return nullptr;
  }
  return WithBounds(IsList(record)
                        ? AddList(schema, record, ValueClass::kIntegerList, NumbersOf(record, record.integer))
                        : AddSingle(schema, record, ValueClass::kIntegerValue, record.integer),
                    record);
}

// The list case comes first, so a unit does not shape the value of a list. For a single number, a
// unit selects the class that stores number and unit together.
PropertyBase* AddScalar(Schema& schema, const Record& record) {
  if (IsList(record)) {
    return AddList(schema, record, ValueClass::kScalarList, NumbersOf(record, record.number));
  }
  if (record.unit.empty()) return AddSingle(schema, record, ValueClass::kScalarValue, record.number);
  const torvek::UnitsValue value{LookupUnitType(record.unit), record.number};
  return AddSingle(schema, record, ValueClass::kGeneralUnitsValue, value);
}

PropertyBase* AddFloatFromRecord(Schema& schema, const Record& record) {
  // Tested before AddScalar, because that already adds the property to the schema; a refused
  // record must leave no trace there.
  if (record.bounds && !record.bounds->IsInBounds(record.number)) return nullptr;
  return WithBounds(AddScalar(schema, record), record);
}

PropertyBase* AddChoiceFromRecord(Schema& schema, const Record& record) {
  ZELKChoiceList* choices = record.choices.get();
  // The first value must name a known choice. This also ensures that `selected` is not empty when
  // `front()` is read below.
  if (!choices || record.values.empty() || !choices->FindChoice(record.values.front())) return nullptr;

  std::vector<std::int32_t> selected;
  for (const rux::string& name : record.values) {
    // Later names that the list does not know are skipped: of "a", "x", "b" with "x" unknown, the
    // values of "a" and "b" remain selected.
    if (const ZELKChoice* choice = choices->FindChoice(name)) selected.push_back(choice->GetValue());
  }
  PropertyBase* property = IsList(record)
                               ? AddList(schema, record, ValueClass::kChoiceListValue, selected)
                               : AddSingle(schema, record, ValueClass::kChoiceValue, selected.front());
  // Renames the very list that the record points to, so a caller that keeps this list sees the new
  // name.
  choices->set_name(record.id);
  property->SetChoiceList(choices);
  return property;
}

// Components may reach 255, but the last one, alpha, only 1: {255, 128, 0, 1} passes and {1, 1, 1,
// 2} does not.
bool IsOutOfRange(const torvek::Color4& color) {
  const auto is_outside = [](double component) { return component < 0 || component > kMaxColorComponent; };
  return std::ranges::any_of(color, is_outside) || color.back() > 1;
}

PropertyBase* AddColorFromRecord(Schema& schema, const Record& record) {
  const auto& [red, green, blue, alpha] = record.components;
  std::vector<torvek::Color4> colors;
  // The four component lists run in parallel. `red` sets the count, so the others must be at least
  // as long.
  for (std::size_t i = 0; i < red.size(); ++i) colors.push_back({{red[i], green[i], blue[i], alpha[i]}});

  // Without components, a single colour becomes opaque black, while a list stays empty.
  const torvek::Color4 first = colors.empty() ? torvek::Color4{{0, 0, 0, 1}} : colors.front();
  if (IsOutOfRange(first)) return nullptr;
  return IsList(record) ? AddList(schema, record, ValueClass::kColor4List, colors)
                        : AddSingle(schema, record, ValueClass::kColor4Value, first);
}

PropertyBase* AddReferenceFromRecord(Schema& schema, const Record& record) {
  return AddEmpty(schema, record,
                  record.is_texture ? ValueClass::kTextureValue : ValueClass::kReferenceValue);
}

// An axis without a number stays 0, so x = 2 and z = 5 alone give (2, 0, 5). Numbers after the
// first of an axis are ignored.
PropertyBase* AddVector3FromRecord(Schema& schema, const Record& record) {
  torvek::Vector3 vector{};
  for (std::size_t axis = 0; axis < vector.size(); ++axis) {
    if (!record.components[axis].empty()) vector[axis] = record.components[axis].front();
  }
  return AddSingle(schema, record, ValueClass::kVector3Value, vector);
}

// A row without a maker is refused by AddPropertyFromRecord just like an element that is not in
// the table.
struct ElementHandler {
  std::string_view element;
  PropertyValueType checked_as = PropertyValueType::Unspecified;  ///< The type that its flags have to suit.
  PropertyBase* (*make)(Schema&, const Record&) = nullptr;
};

constexpr ElementHandler kSchemaElementHandlerTable[] = {
    {element::kUid, PropertyValueType::String, AddUidFromRecord},
    {element::kBase, PropertyValueType::String},
    {element::kPropertyAlias, PropertyValueType::Unspecified, AddPropertyAliasFromRecord},
    {element::kType, PropertyValueType::String, AddNamedStringFromRecord},
    {element::kLocalType, PropertyValueType::String, AddNamedStringFromRecord},
    {element::kLocalName, PropertyValueType::String, AddNamedStringFromRecord},
    {element::kString, PropertyValueType::String, AddStringFromRecord},
    {element::kDateTime, PropertyValueType::DateTime, AddDateTimeFromRecord},
    {element::kBinary, PropertyValueType::Binary, AddBinaryFromRecord},
    {element::kUuid, PropertyValueType::Uuid, AddUuidFromRecord},
    {element::kUrl, PropertyValueType::Uri, AddUriFromRecord},
    {element::kTextureUri, PropertyValueType::Uri, AddUriFromRecord},
    {element::kUi, PropertyValueType::String, AddUriFromRecord},
    {element::kImplementation, PropertyValueType::String, AddUriFromRecord},
    {element::kBoolean, PropertyValueType::Boolean, AddBooleanFromRecord},
    {element::kInteger, PropertyValueType::Integer, AddIntegerFromRecord},
    {element::kFloat, PropertyValueType::Scalar, AddFloatFromRecord},
    {element::kDistance, PropertyValueType::Scalar, AddFloatFromRecord},
    {element::kVector3, PropertyValueType::Scalar, AddVector3FromRecord},
    {element::kChoice, PropertyValueType::Choice, AddChoiceFromRecord},
    {element::kColor, PropertyValueType::Color, AddColorFromRecord},
    {element::kTexture, PropertyValueType::Texture},
    {element::kReference, PropertyValueType::Reference, AddReferenceFromRecord},
};

/// One without a maker for an unknown element.
ElementHandler HandlerOf(std::string_view name) {
  const auto* found = std::ranges::find(kSchemaElementHandlerTable, name, &ElementHandler::element);
  return found == std::end(kSchemaElementHandlerTable) ? ElementHandler() : *found;
}

// An empty identifier, or one already taken by a property or an alias, is refused without a
// report; conflicting flags are reported. Since aliases count, an alias "Color" blocks a later
// property "Color".
bool CheckRecordFlags(const Schema& schema, const Record& record, PropertyValueType type) {
  if (record.id.empty() || schema.FindPropertyOrAlias(record.id)) return false;
  const std::uint32_t conflicts = CheckPropertyFlagConflicts(type, record.flags);
  if (conflicts != 0) ReportFlagConflicts(record.id, conflicts);
  return conflicts == 0;
}

/// The flags of the attributes, and those that the name of the element stands for.
PropertyFlags FlagsOfElement(const Record& record) {
  using enum PropertyFlags;
  const rux::string& name = record.element;
  if (name == element::kTextureUri) return record.flags | TextureURI | AllowMultipleValues;
  if (name == element::kImplementation) return Implementation | ReadOnly;
  if (name == element::kUi) return UIDefinition | ReadOnly;
  if (name == element::kDistance) return record.flags | Distance;
  if (name == element::kVector3) return record.flags & ~AllowMultipleValues;
  // Several elements replace the flags of the attributes instead of adding to them. A type element
  // marked Public thus ends up with ReadOnly alone.
  if (name == element::kType || (name == element::kString && record.id == kAssetTypeProperty)) {
    return ReadOnly;
  }
  return record.flags;
}

void ComputeRecordFlags(Record& record) {
  // Comes before the flags are replaced, so a property that loses Public below still gets its
  // identifier as label.
  if (HasAny(record.flags, PropertyFlags::Public) && record.label.empty()) record.label = record.id;
  if (!record.from_xml) return;
  record.flags = FlagsOfElement(record);
  // Comes after FlagsOfElement, so that the flag from the unit is kept even where the element
  // replaced all others.
  if (IsDistanceUnitName(record.unit)) record.flags |= PropertyFlags::Distance;
}

}  // namespace

// The record is taken by value, so the completed label and flags do not reach the caller's copy.
PropertyBase* AddPropertyFromRecord(ZELKSchemaDefinition& schema, SchemaPropertyRecord record) {
  const ElementHandler handler = HandlerOf(record.element);
  const bool is_property = record.element != element::kUid && record.element != element::kPropertyAlias;
  // The check runs for the UID and alias elements as well, but cannot stop them: they define no
  // property, and an alias names one that may exist already.
  if (!CheckRecordFlags(schema, record, handler.checked_as) && is_property) return nullptr;
  if (!handler.make) return RefuseWithWarning("Unknown Property name.");
  ComputeRecordFlags(record);
  return handler.make(schema, record);
}

// Also callable from outside, and then without the checks and flag changes of
// AddPropertyFromRecord: the record's flags are used as they are.
PropertyBase* AddStringFromRecord(ZELKSchemaDefinition& schema, const SchemaPropertyRecord& record) {
  return IsList(record) ? AddList(schema, record, ValueClass::kStringList, record.values)
                        : AddFirstText(schema, record, ValueClass::kStringValue);
}

// Only warns; whether the property is dropped is up to the caller. `conflicts` is the nonzero
// result of CheckPropertyFlagConflicts.
void ReportFlagConflicts(std::string_view property, std::uint32_t conflicts) {
  ReportWarning("Property flags conflict in Node: ", property, ", ErrorCode: ", conflicts);
}

}  // namespace quorvane::platform::assets
