/*
 * Turns each typed request of the host into one SchemaPropertyRecord and stores it along a single
 * path. An adder picks the element name, fills the record fields that its type uses and passes the
 * record to AddHostProperty, which has AddPropertyFromRecord build the property and then announces
 * it through SetRegistered. The element name tells the type of the record, so it has to fit the
 * fields that were filled. A refused record shows as a null result.
 */
#include <string_view>
#include <utility>

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/schema_property_makers.h"
#include "calyxon4/assets/schema_vocabulary.h"

namespace quorvane::platform::assets {
namespace {

namespace element = schema_xml::element;
using IValue = IProperty::IValue;

// Fills the part that all types share. The value fields keep their defaults until the calling
// adder sets those of its type.
SchemaPropertyRecord NewRecord(std::string_view element_name, const IString& id, PropertyFlags flags,
                               const IString& label) {
  SchemaPropertyRecord record;
  record.element.assign(element_name);
  record.id = IStringToRux(id);
  record.label = IStringToRux(label);
  record.flags = flags;
  return record;
}

// Taking and returning the record by value lets the adders nest these helpers. The text becomes a
// list of exactly one item, even when it is empty.
SchemaPropertyRecord WithText(SchemaPropertyRecord record, const IString& text) {
  record.values = {IStringToRux(text)};
  return record;
}

// dynamic_cast gives null both for null and for an IBounds of another class, so in either case the
// record simply has no bounds and no error is raised.
SchemaPropertyRecord WithBounds(SchemaPropertyRecord record, IBounds* bounds) {
  record.bounds = IntrusivePtr(dynamic_cast<ZELKBounds*>(bounds));
  return record;
}

}  // namespace

const IValue* ZELKSchemaDefinition::AddHostProperty(SchemaPropertyRecord record) {
  const PropertyBase* property = AddPropertyFromRecord(*this, std::move(record));
  // With no property to announce, the registered flag stays as it was and derived schemas are told
  // nothing.
  if (!property) return nullptr;
  // Has to come after the creation, because for a global schema this call passes the finished
  // property on to the schemas derived from it.
  SetRegistered(true, property);
  return property->GetValue();
}

const IValue* ZELKSchemaDefinition::AddStringProperty(const IString& id, PropertyFlags flags,
                                                      const IString& label, const IString& value) {
  return AddHostProperty(WithText(NewRecord(element::kString, id, flags, label), value));
}

const IValue* ZELKSchemaDefinition::AddDateTimeProperty(const IString& id, PropertyFlags flags,
                                                        const IString& label, const IString& value) {
  return AddHostProperty(WithText(NewRecord(element::kDateTime, id, flags, label), value));
}

const IValue* ZELKSchemaDefinition::AddBinaryProperty(const IString& id, PropertyFlags flags) {
  // A binary property takes neither label nor default from the host: the label is empty and no
  // value field is filled.
  return AddHostProperty(NewRecord(element::kBinary, id, flags, UTF8String()));
}

const IValue* ZELKSchemaDefinition::AddUuidProperty(const IString& id, PropertyFlags flags,
                                                    const IString& label, const IString& value) {
  return AddHostProperty(WithText(NewRecord(element::kUuid, id, flags, label), value));
}

const IValue* ZELKSchemaDefinition::AddUriProperty(const IString& id, PropertyFlags flags,
                                                   const IString& label, const IString& value) {
  // The element for a URI is kUrl; the value travels as plain text, as it does for strings, dates
  // and UUIDs.
  return AddHostProperty(WithText(NewRecord(element::kUrl, id, flags, label), value));
}

const IValue* ZELKSchemaDefinition::AddBooleanProperty(const IString& id, PropertyFlags flags,
                                                       const IString& label, bool value) {
  SchemaPropertyRecord record = NewRecord(element::kBoolean, id, flags, label);
  record.boolean = value;
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddIntegerProperty(const IString& id, PropertyFlags flags,
                                                       const IString& label, std::int32_t value,
                                                       IBounds* bounds) {
  // Value and bounds are stored side by side and not compared here: 12 with a range of 0 to 10
  // enters the record as 12.
  SchemaPropertyRecord record = WithBounds(NewRecord(element::kInteger, id, flags, label), bounds);
  record.integer = value;
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddFloatProperty(const IString& id, PropertyFlags flags,
                                                     const IString& label, double value, const IString& unit,
                                                     IBounds* bounds) {
  SchemaPropertyRecord record = WithBounds(NewRecord(element::kFloat, id, flags, label), bounds);
  record.number = value;
  record.unit = IStringToRux(unit);
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddChoiceProperty(const IString& id, PropertyFlags flags,
                                                      const IString& label, const IString& default_choice,
                                                      IChoiceList* choices) {
  // The default choice is the record's one text, while the list to choose from goes into a field
  // of its own. A null or foreign list leaves that field null.
  SchemaPropertyRecord record = WithText(NewRecord(element::kChoice, id, flags, label), default_choice);
  record.choices = IntrusivePtr(dynamic_cast<ZELKChoiceList*>(choices));
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddColorProperty(const IString& id, PropertyFlags flags,
                                                     const IString& label, double red, double green,
                                                     double blue, double alpha) {
  SchemaPropertyRecord record = NewRecord(element::kColor, id, flags, label);
  // Each channel is wrapped in braces of its own, since a component is initialized separately; a
  // color fills all four.
  record.components = {{{red}, {green}, {blue}, {alpha}}};
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddVector3Property(const IString& id, PropertyFlags flags,
                                                       const IString& label, double x, double y, double z) {
  SchemaPropertyRecord record = NewRecord(element::kVector3, id, flags, label);
  // A vector fills three of the four component slots and gives the last an empty initializer
  // instead of a number: (1, 2, 3) becomes {1}, {2}, {3}, {}.
  record.components = {{{x}, {y}, {z}, {}}};
  return AddHostProperty(std::move(record));
}

const IValue* ZELKSchemaDefinition::AddReferenceProperty(const IString& id, PropertyFlags flags,
                                                         const IString& label, bool texture) {
  SchemaPropertyRecord record = NewRecord(element::kReference, id, flags, label);
  record.is_texture = texture;
  return AddHostProperty(std::move(record));
}

}  // namespace quorvane::platform::assets
