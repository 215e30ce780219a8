/*
 * Turns an XML schema document into a schema while the parser is still walking through it. The
 * start tag of an element directly below the root fills one record from its attributes, elements
 * nested in it add bounds or choices to that record, and its end tag hands the record over to
 * become a property, identifier or alias. "Base" also passes through a step of its own, which may
 * load the file it names. After parsing, a missing schema version is filled in and the common
 * schema is completed, in that order, because completing it depends on the version.
 */
#include "calyxon4/assets/schema_xml_reader.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "calyxon4/assets/schema_list.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/assets/schema_property_makers.h"
#include "calyxon4/assets/schema_vocabulary.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/xml_handler.h"

namespace quorvane::platform::assets {
namespace {

namespace attribute = schema_xml::attribute;
namespace element = schema_xml::element;
using Record = SchemaPropertyRecord;

/// The number of open elements, its own included, at the start tag of a property.
constexpr std::size_t kPropertyDepth = 2;

/// Before this version of "CommonSchema", every asset starts with one empty keyword and one empty category.
constexpr std::uint32_t kVersionWithEmptyLists = 3;

// Pairs each attribute with the record field it fills, so that one loop serves them all. Only
// fields of type rux::string fit here.
constexpr std::pair<std::string_view, rux::string Record::*> kTextAttributes[] = {
    {attribute::kId, &Record::id},        {attribute::kType, &Record::type},
    {attribute::kLabel, &Record::label},  {attribute::kUnit, &Record::unit},
    {attribute::kAlias, &Record::alias},  {attribute::kFile, &Record::file},
    {attribute::kVal, &Record::val_text},
};

void ReportUnknownAttribute(std::string_view name) { ReportWarning(name, " is unknown attribute."); }

// Each of the three answers whether the attribute is one of its kind.

bool ParseTextAttribute(std::string_view name, const rux::string& value, Record& record) {
  for (const auto& [known, field] : kTextAttributes) {
    if (name != known) continue;
    record.*field = value;
    // "val" is kept twice, whole in val_text and split in values, because FinishRecord takes the
    // whole text for some elements.
    if (name == attribute::kVal) record.values = SplitSchemaList(value);
    return true;
  }
  return false;
}

bool ParseFlagAttribute(std::string_view name, std::string_view value, Record& record) {
  bool is_known = false;
  // Does not stop at a match, because "allowconnectedassets" stands in two rows. With the value
  // "multiple", the first row clears SingleConnection and the second sets MultipleConnections.
  for (const schema_xml::FlagAttribute& spelling : schema_xml::kFlagAttributes) {
    if (name != spelling.name) continue;
    // If when_set is empty, anything but "false" sets the flag, so public="no" leaves a property
    // public. Otherwise only the exact word counts: readonly="1" clears ReadOnly.
    const bool is_set = spelling.when_set.empty() ? value != schema_xml::kFalse : value == spelling.when_set;
    record.flags = is_set ? record.flags | spelling.flag : record.flags & ~spelling.flag;
    is_known = true;
  }
  return is_known;
}

bool ParseComponentAttribute(std::string_view name, std::string_view value, Record& record) {
  for (std::size_t i = 0; i < record.components.size(); ++i) {
    // Colours and vectors share slots: valR and valX both fill slot 0. Slot 3 belongs to valA
    // alone, and the size check keeps the shorter list of axes from being read past its end.
    const bool is_axis =
        i < std::size(attribute::kVectorComponents) && name == attribute::kVectorComponents[i];
    if (!is_axis && name != attribute::kColorComponents[i]) continue;
    record.components[i] = ParseNumberList(value);
    return true;
  }
  return false;
}

/// Whether the attributes are those that an empty list of colours is written with.
bool IsEmptyColorList(const Record& record, const XmlAttributeMap& attributes) {
  // A missing attribute does not count as an empty one: all four must be there, and the property
  // must allow several values.
  return HasAny(record.flags, PropertyFlags::AllowMultipleValues) &&
         std::ranges::all_of(attribute::kColorComponents, [&](std::string_view name) {
           const rux::string* value = FindAttribute(attributes, name);
           return value && value->empty();
         });
}

void FinishColors(Record& record, const XmlAttributeMap& attributes) {
  std::size_t count = 0;
  // For an empty list the count stays 0, so the resize below also drops whatever ParseNumberList
  // made of the empty texts.
  if (!IsEmptyColorList(record, attributes)) {
    for (const std::vector<double>& component : record.components) count = std::max(count, component.size());
  }
  // Pads the components to the length of the longest, alpha with 1 and the colours with 0. Two
  // reds, one green g and nothing else give green {g, 0}, blue {0, 0} and alpha {1, 1}.
  for (std::vector<double>& component : record.components) {
    const bool is_alpha = &component == &record.components.back();
    component.resize(count, is_alpha ? 1 : 0);
  }
}

/// Derives from the attributes what depends on the name of the element.
void FinishRecord(Record& record, const XmlAttributeMap& attributes) {
  // Calling front() on an empty list is undefined, so an element without "val" gets an empty text
  // here.
  const rux::string first = record.values.empty() ? rux::string() : record.values.front();
  record.number = StringToNumber<double>(first);
  record.integer = StringToNumber<int>(first);
  record.boolean = first == schema_xml::kTrue;
  record.is_texture = record.type == schema_xml::kTextureReference;

  const rux::string& name = record.element;
  // The element name itself serves as the id of these properties and overwrites any "id" from the
  // document.
  if (name == element::kLocalName || name == element::kLocalType) record.id = name;
  if (name == element::kType) record.id.assign(kAssetTypeProperty);
  // Puts the whole text back as a single item, in place of the pieces made by ParseTextAttribute.
  // Without "val" this gives one empty item, not an empty list.
  if (name == element::kUi || name == element::kImplementation) record.values = {record.val_text};
  if (name == element::kColor) FinishColors(record, attributes);
}

Record ParseAttributes(const rux::string& element_name, const XmlAttributeMap& attributes) {
  Record record;
  record.element = element_name;
  // A property is public unless its attributes say otherwise, so this has to be set before they
  // are read.
  record.flags = PropertyFlags::Public;
  record.from_xml = true;
  for (const auto& [name, value] : attributes) {
    // The first parser that knows the name takes the attribute. A name that all three refuse is
    // reported, and reading goes on.
    if (!ParseTextAttribute(name, value, record) && !ParseFlagAttribute(name, value, record) &&
        !ParseComponentAttribute(name, value, record)) {
      ReportUnknownAttribute(name);
    }
  }
  // Has to wait for the end of the loop, since it combines attributes that may come in any order,
  // such as the flags and the colour components.
  FinishRecord(record, attributes);
  return record;
}

/// Null if the limits contradict each other.
IntrusivePtr<ZELKBounds> ParseBounds(const XmlAttributeMap& attributes) {
  // Limits are inclusive and the increment is 1 unless the document says otherwise. Whether a
  // limit exists is kept apart from its value, so a minimum of 0 differs from no minimum.
  ZELKBounds::Limits limits{.minimum_inclusive = true, .maximum_inclusive = true, .increment_size = 1};
  for (const auto& [name, value] : attributes) {
    if (name == attribute::kMinimum) {
      limits.has_minimum = true;
      limits.minimum = StringToNumber<double>(value);
    } else if (name == attribute::kMaximum) {
      limits.has_maximum = true;
      limits.maximum = StringToNumber<double>(value);
    } else if (name == attribute::kIncrementSize) {
      limits.increment_size = StringToNumber<double>(value);
    } else if (name == attribute::kPercentage) {
      limits.percentage = value == schema_xml::kTrue;
    } else if (name == attribute::kMinimumIsInclusive) {
      limits.minimum_inclusive = value == schema_xml::kTrue;
    } else if (name == attribute::kMaximumIsInclusive) {
      limits.maximum_inclusive = value == schema_xml::kTrue;
    } else {
      ReportUnknownAttribute(name);
    }
  }
  return ZELKBounds::CreateChecked(limits);
}

void ParseChoice(const XmlAttributeMap& attributes, ZELKChoiceList& choices) {
  const rux::string name = AttributeValue(attributes, attribute::kId);
  const int value = StringToNumber<int>(AttributeValue(attributes, attribute::kVal));
  // An invalid choice is dropped without a report, and the rest of the property is still read.
  if (!ZELKChoice::IsValid(name, value)) return;
  choices.AddChoice(
      MakeCounted<ZELKChoice>(name, value, AttributeValue(attributes, attribute::kLabel)).get());
}

/// Fills a schema from the events of its document. A property is made at its end tag, when its bounds and
/// choices are known.
class SchemaManagerXmlData final : public IXmlCallBack {
 public:
  // Keeps a reference and a view, not copies: the schema and the text behind `source` must outlive
  // the listener.
  SchemaManagerXmlData(ZELKSchemaDefinition& schema, std::string_view source)
      : schema_(schema), source_(source) {}

  void OnXmlEvent(const XmlElementStack& elements, const rux::string& name, const rux::string& /*text*/,
                  const XmlAttributeMap& attributes, bool is_start) override {
    if (name.empty()) return;
    // At an end tag the closed element is already off the stack, hence the added 1: the end of a
    // property finds only the root, and 1 + 1 = 2. The end of a nested element gives at least 3
    // and is ignored, as is the start of the root, with a size of 1.
    if (!is_start) {
      if (elements.size() + 1 == kPropertyDepth) EndProperty();
    } else if (elements.size() == kPropertyDepth) {
      StartProperty(name, attributes);
    } else if (elements.size() > kPropertyDepth) {
      StartNestedElement(name, attributes);
    }
  }

 private:
  void StartProperty(const rux::string& name, const XmlAttributeMap& attributes) {
    // Replaces the whole record, so that no bounds or choices of the previous element carry over.
    record_ = ParseAttributes(name, attributes);
    // Only "Choice" gets a list, and StartNestedElement relies on its presence before it reads a
    // choice.
    if (name == element::kChoice) record_.choices = MakeCounted<ZELKChoiceList>(schema_.context());
  }

  void StartNestedElement(const rux::string& name, const XmlAttributeMap& attributes) {
    if (record_.choices && name == element::kChoiceValue) {
      ParseChoice(attributes, *record_.choices);
    } else {
      // A further element replaces the bounds of the one before it, and contradictory limits leave
      // them null.
      record_.bounds = ParseBounds(attributes);
    }
  }

  void EndProperty() {
    // Must come before the next line, which moves the record away.
    if (record_.element == element::kBase) HandleBaseElement();
    AddPropertyFromRecord(schema_, std::move(record_));
  }

  void HandleBaseElement() {
    // Exactly one name is accepted: a "val" that splits into two items is refused, and so is a
    // missing one.
    if (record_.values.size() != 1 || record_.values.front().empty()) {
      return ReportError("'val' attribute is ", record_.val_text, ", not a valid name in property 'Base'");
    }
    if (has_base_element_ || !schema_.GetBaseSchemaName().empty()) {
      return ReportError(element::kBase, " property is redefined.");
    }
    // Set only after both checks, so that a refused element does not block a valid one further on.
    has_base_element_ = true;
    record_.id.assign(kBaseSchemaProperty);
    // Replaces all flags, including the Public that ParseAttributes sets by default.
    record_.flags = PropertyFlags::DefinitionIteratorData;
    AddStringFromRecord(schema_, record_);
    // Without a source path there is no folder to resolve the file against, so only the name is
    // stored.
    if (!source_.empty()) {
      schema_.set_schema(schema_.manager().GlobalSchemas().LoadSchemaFile(BaseFilePath()));
    }
  }

  rux::string BaseFilePath() const {
    // A source that is a bare file name has no folder part. With the source "schemas/b.xml" and
    // the file "a.xml", the result is "schemas/a.xml".
    const bool has_folder = std::ranges::any_of(source_, IsPathSeparator);
    return JoinAndNormalizePath(has_folder ? DirectoryOfPath(source_) : rux::string(), record_.file);
  }

  ZELKSchemaDefinition& schema_;
  std::string_view source_;
  Record record_;
  bool has_base_element_ = false;
};

/// The adders leave alone what the document has declared.
void CompleteCommonSchema(ZELKSchemaDefinition& schema) {
  const UTF8String empty;
  const PropertyFlags local_text = PropertyFlags::ReadOnly | PropertyFlags::Local;
  schema.set_schema(nullptr);
  schema.AddStringProperty(UTF8String(kAssetLibIdProperty), PropertyFlags::Public, empty, empty);
  schema.AddUuidProperty(UTF8String(kVersionGuidProperty), PropertyFlags::DefinitionIteratorData, empty,
                         empty);
  schema.AddStringProperty(UTF8String(kLocalTypeProperty), local_text, empty, empty);
  schema.AddStringProperty(UTF8String(kLocalNameProperty), local_text, empty, empty);

  if (GetSchemaVersion(schema) >= kVersionWithEmptyLists) return;
  // A list with one item, the empty text, which is not the same as an empty list.
  const std::vector<rux::string> one_empty_text(1);
  for (const std::string_view name : {kCategoryProperty, kKeywordProperty}) {
    if (PropertyBase* list = schema.FindPropertyOrAlias(name)) list->SetElements<rux::string>(one_empty_text);
  }
}

}  // namespace

SchemaPtr ReadSchemaDocument(AssetContext& manager, rux::archive::iarchive& document,
                             std::string_view source) {
  SchemaPtr schema = NewSchema(manager);
  SchemaManagerXmlData listener(*schema, source);
  XmlHandler(&listener).Parse(document);

  // CompleteCommonSchema compares the version, so a document that declares none must be given one
  // before that call.
  if (!schema->FindPropertyOrAlias(kSchemaVersionProperty)) SetSchemaVersion(*schema, kFirstSchemaVersion);
  if (schema->IsCommonSchema()) CompleteCommonSchema(*schema);
  return schema;
}

}  // namespace quorvane::platform::assets
