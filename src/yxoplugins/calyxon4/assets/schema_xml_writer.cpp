/*
 * Builds the tree of XML elements that describes a schema, using the same vocabulary as the
 * reader. Name, base and asset type come first, then the properties that a reader could not infer
 * from these or from the base schema, and the aliases last. Each property goes to the writer for
 * its value type, which opens the element with id and flags and then adds the value and, for
 * integers and floats, the bounds. Properties with conflicting flags are left out. The final pass
 * also reports those conflicts and, if the schema has a library, embeds the resources behind URIs.
 */
#include "calyxon4/assets/schema_xml_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calyxon4/assets/schema_list.h"
#include "calyxon4/assets/schema_property_makers.h"
#include "calyxon4/assets/schema_vocabulary.h"
#include "calyxon4/properties/flag_conflicts.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/unit_names.h"
#include "calyxon4/services/xml_text.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {
namespace {

namespace attribute = schema_xml::attribute;
namespace element = schema_xml::element;

std::string_view BooleanText(bool value) { return value ? schema_xml::kTrue : schema_xml::kFalse; }

// The writers of integers and floats test for an empty list before they call this.
// WriteColorProperty passes one on, because the reader knows an empty list of colours by its empty
// attributes.
template <class Number>
std::string JoinNumbers(std::span<const Number> numbers) {
  std::vector<rux::string> texts;
  for (const Number number : numbers) texts.push_back(NumberToString(number));
  return JoinSchemaList(texts);
}

void WriteSchemaFlags(XmlElement& node, PropertyFlags flags) {
  for (const schema_xml::FlagAttribute& spelling : schema_xml::kFlagAttributes) {
    const bool is_set = HasAny(flags, spelling.flag);
    // Writes only what differs from the reader's default. A public property gets no "public"
    // attribute, while a private one gets public="false"; "readonly" is written only when it is
    // set.
    if (is_set == spelling.set_by_default) continue;
    // Flags with a word of their own, such as "single", can get here only when set, since their
    // default is clear. The others are spelled as true or false.
    node.Add(spelling.name, spelling.when_set.empty() ? BooleanText(is_set) : spelling.when_set);
  }
}

/// The element of a property, with the attributes that come before its value.
XmlElement StartProperty(std::string_view name, const PropertyBase& property) {
  XmlElement node(name);
  node.Add(attribute::kId, property.name());
  // Textures and other references share one element, and this attribute is what tells the reader
  // which of the two it has.
  if (property.GetType() == PropertyValueType::Texture) {
    node.Add(attribute::kType, schema_xml::kTextureReference);
  }
  WriteSchemaFlags(node, property.GetFlags());
  return node;
}

void WriteBounds(XmlElement& parent, const ZELKBounds* bounds) {
  // The pointer is null for a property without bounds. If there is no limit, percentage and
  // increment size are not written either.
  if (!HasLimit(bounds)) return;
  XmlElement& node = parent.children.emplace_back(element::kBounds);
  node.Add(attribute::kPercentage, BooleanText(bounds->IsPercentage()));
  node.Add(attribute::kIncrementSize, NumberToString(bounds->GetIncrementSize()));
  // Inclusiveness is written only along with its limit. The reader takes a limit as inclusive if
  // nothing is said, so an exclusive one depends on this attribute.
  if (bounds->HasMinimum()) {
    node.Add(attribute::kMinimum, NumberToString(bounds->GetMinimum()));
    node.Add(attribute::kMinimumIsInclusive, BooleanText(bounds->IsMinimumInclusive()));
  }
  if (bounds->HasMaximum()) {
    node.Add(attribute::kMaximum, NumberToString(bounds->GetMaximum()));
    node.Add(attribute::kMaximumIsInclusive, BooleanText(bounds->IsMaximumInclusive()));
  }
}

void WriteChoiceValue(XmlElement& parent, const ZELKChoice& choice) {
  parent.children.emplace_back(element::kChoiceValue)
      .Add(attribute::kId, choice.name())
      .Add(attribute::kVal, NumberToString(choice.GetValue()))
      .Add(attribute::kLabel, choice.label());
}

/// For strings, dates, UUIDs and URIs.
XmlElement WriteTextProperty(std::string_view name, const PropertyBase& property) {
  XmlElement node = StartProperty(name, property);
  const std::span<const rux::string> texts = property.Items<rux::string>();
  // No texts means no "val" at all, whereas a list with one empty text still gets the attribute.
  if (!texts.empty()) node.Add(attribute::kVal, JoinSchemaList(texts));
  return node;
}

/// For the elements whose "val" is not split when it is read.
XmlElement WriteUnsplitProperty(std::string_view name, const PropertyBase& property) {
  XmlElement node = StartProperty(name, property);
  const std::span<const rux::string> texts = property.Items<rux::string>();
  std::string joined;
  // The first item is recognised by its address and gets no comma before it, so "a" and "b" give
  // "a,b". Nothing is escaped, because the reader takes the whole text as it stands and would keep
  // the escapes as part of the value.
  for (const rux::string& text : texts) joined.append(&text == texts.data() ? "" : ",").append(text);
  if (!texts.empty()) node.Add(attribute::kVal, joined);
  return node;
}

XmlElement WriteUriProperty(const PropertyBase& property) {
  // The order decides when several flags are set: UIDefinition wins over Implementation, and both
  // win over TextureURI. A URI with none of them becomes a plain "URL".
  if (property.Has(PropertyFlags::UIDefinition)) return WriteUnsplitProperty(element::kUi, property);
  if (property.Has(PropertyFlags::Implementation)) {
    return WriteUnsplitProperty(element::kImplementation, property);
  }
  return WriteTextProperty(property.Has(PropertyFlags::TextureURI) ? element::kTextureUri : element::kUrl,
                           property);
}

XmlElement WriteBooleanProperty(const PropertyBase& property) {
  return StartProperty(element::kBoolean, property).Add(attribute::kVal, BooleanText(*property.Data<bool>()));
}

/// The text is for human readers only: the property reads back empty.
XmlElement WriteBinaryProperty(const PropertyBase& property) {
  const std::string_view bytes = rux::as_text(*property.Data<rux::buffer>());
  // Cuts at the first null byte, so the bytes of "ab\0cd" give "ab". Without a null byte, find
  // answers npos and substr keeps everything.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  // XML cannot carry every character, so text that does not qualify is replaced by an empty value
  // and the document stays well formed.
  return StartProperty(element::kBinary, property).Add(attribute::kVal, IsValidXmlText(text) ? text : "");
}

XmlElement WriteReferenceProperty(const PropertyBase& property) {
  // The value is left empty whatever the property is connected to; only id, type and flags
  // describe it.
  return StartProperty(element::kReference, property).Add(attribute::kVal, "");
}

XmlElement WriteIntegerProperty(const PropertyBase& property) {
  XmlElement node = StartProperty(element::kInteger, property);
  const std::span<const std::int32_t> numbers = property.Items<std::int32_t>();
  // An empty list leaves "val" out, so that it is not mistaken for a list holding a number.
  if (!numbers.empty()) node.Add(attribute::kVal, JoinNumbers(numbers));
  WriteBounds(node, property.descriptor().bounds.get());
  return node;
}

XmlElement WriteFloatProperty(const PropertyBase& property) {
  XmlElement node =
      StartProperty(property.Has(PropertyFlags::Distance) ? element::kDistance : element::kFloat, property);

  // A value that can have a unit is stored differently, so even the lack of one has to be said.
  if (const auto* measure = property.Data<torvek::UnitsValue>()) {
    node.Add(attribute::kUnit, UnitName(static_cast<UnitType>(measure->unit)));
  }
  // A single value is always written, even when it is 0. Only a list can be empty, and then it has
  // no "val".
  if (property.value_class() != ValueClass::kScalarList) {
    node.Add(attribute::kVal, NumberToString(property.As<IProperty::IScalarValue>()->Get(0)));
  } else if (const std::span<const double> numbers = property.Elements<double>(); !numbers.empty()) {
    node.Add(attribute::kVal, JoinNumbers(numbers));
  }
  WriteBounds(node, property.descriptor().bounds.get());
  return node;
}

XmlElement WriteVector3Property(const PropertyBase& property) {
  XmlElement node = StartProperty(element::kVector3, property);
  // WriteProperty calls this only after the same Data call has answered a non-null pointer, so it
  // can be dereferenced here.
  const torvek::Vector3& vector = *property.Data<torvek::Vector3>();
  for (std::size_t axis = 0; axis < vector.size(); ++axis) {
    node.Add(attribute::kVectorComponents[axis], NumberToString(vector[axis]));
  }
  return node;
}

XmlElement WriteColorProperty(const PropertyBase& property) {
  const auto& value = *property.As<IProperty::IColorValue>();
  const std::size_t count = value.GetDimension();
  std::array<std::vector<double>, std::size(attribute::kColorComponents)> components;
  // Gives the four lists their full length first, because Get stores its results through
  // references to their elements.
  components.fill(std::vector<double>(count));
  auto& [red, green, blue, alpha] = components;
  for (std::size_t i = 0; i < count; ++i) value.Get(red[i], green[i], blue[i], alpha[i], i);

  XmlElement node = StartProperty(element::kColor, property);
  // Each attribute holds one component of all colours: for two colours, "valR" lists both reds.
  // With no colours all four are written empty, the form that IsEmptyColorList in the reader looks
  // for.
  for (std::size_t i = 0; i < components.size(); ++i) {
    // The type is named because a template argument for a span cannot be deduced from a vector.
    node.Add(attribute::kColorComponents[i], JoinNumbers<double>(components[i]));
  }
  return node;
}

std::optional<XmlElement> WriteChoiceProperty(const PropertyBase& property) {
  const ZELKChoiceList* choices = property.descriptor().choices.get();
  // Without a choice list there are no names to write the selection with, so BuildXmlTree leaves
  // the property out.
  if (!choices) return std::nullopt;
  const std::vector<std::int32_t> selected = SortedSelection(property);

  XmlElement node = StartProperty(element::kChoice, property);
  std::vector<rux::string> names;
  // Names come out in the order of the choice list, not in that of the selection.
  for (const IntrusivePtr<ZELKChoice>& choice : choices->choices()) {
    WriteChoiceValue(node, *choice);
    // Needs the sorted selection. With A = 1, B = 2 and the selection {2, 1, 2}, sorted to {1, 2,
    // 2}, the range for A has one item and that for B two, so the names are A, B, B.
    const auto [first, last] = std::equal_range(selected.begin(), selected.end(), choice->GetValue());
    names.insert(names.end(), static_cast<std::size_t>(last - first), choice->name());
  }
  if (!selected.empty()) node.Add(attribute::kVal, JoinSchemaList(names));
  return node;
}

/// All but the label; nothing for a property that no element can describe.
std::optional<XmlElement> WriteProperty(const PropertyBase& property) {
  using enum PropertyValueType;
  switch (property.GetType()) {
    case Binary: return WriteBinaryProperty(property);
    case String: return WriteTextProperty(element::kString, property);
    case DateTime: return WriteTextProperty(element::kDateTime, property);
    case Uuid: return WriteTextProperty(element::kUuid, property);
    case Uri: return WriteUriProperty(property);
    case Boolean: return WriteBooleanProperty(property);
    case Integer: return WriteIntegerProperty(property);
    case Scalar:
      // Vectors and floats share the type Scalar, so the stored value decides: Data answers null
      // unless it is a Vector3.
      return property.Data<torvek::Vector3>() ? WriteVector3Property(property) : WriteFloatProperty(property);
    case Color: return WriteColorProperty(property);
    case Choice: return WriteChoiceProperty(property);
    // Shares the writer below; StartProperty adds the attribute that marks a texture.
    case Texture:
    case Reference: return WriteReferenceProperty(property);
    case Unspecified: break;
  }
  return std::nullopt;
}

void WriteSchemaValueElement(XmlElement& root, std::string_view name, std::string_view value) {
  // An empty value gets no element, since the reader would refuse a "Base" without a name.
  // Escaping keeps a name in one piece when the reader splits "val" into items.
  if (!value.empty()) root.children.emplace_back(name).Add(attribute::kVal, EscapeListItem(value));
}

void WritePropertyAliases(XmlElement& root, const ZELKSchemaDefinition& schema) {
  for (const PropertyAlias& entry : schema.ListAliases()) {
    root.children.emplace_back(element::kPropertyAlias)
        .Add(attribute::kAlias, entry.alias)
        .Add(attribute::kId, entry.property);
  }
}

/// Whether a reader gets the property from "Base" or "type", or from the base schema.
bool IsImplied(const ZELKSchemaDefinition& schema, const PropertyBase& property) {
  const rux::string& name = property.name();
  // Other schemas already state these two through the elements "Base" and "type", so writing them
  // again would declare them twice. In the common schema they are ordinary properties.
  if (name == kBaseSchemaProperty || name == kAssetTypeProperty) return !schema.IsCommonSchema();
  // Without a base schema nothing is inherited, and the property has to be written.
  const PropertyBase* inherited =
      schema.base_schema() ? schema.base_schema()->FindPropertyByName(name) : nullptr;
  // The same name is not enough: a property that overrides the flags or the value of its base must
  // be written, or a reader would get the inherited one.
  return inherited && inherited->GetFlags() == property.GetFlags() &&
         inherited->GetValue()->IsEqual(property.GetValue());
}

/// A unit of length gives any element the flag `Distance`. That is harmless: only scalars write it.
std::uint32_t FlagConflictsOf(const PropertyBase& property) {
  return CheckPropertyFlagConflicts(property.GetType(), property.GetFlags() & ~PropertyFlags::Distance);
}

}  // namespace

std::vector<std::int32_t> SortedSelection(const PropertyBase& choice) {
  const std::span<const std::int32_t> values = choice.Items<std::int32_t>();
  // Sorts a copy, so the property keeps its own order. Duplicates stay, since WriteChoiceProperty
  // counts them.
  std::vector<std::int32_t> sorted(values.begin(), values.end());
  std::ranges::sort(sorted);
  return sorted;
}

XmlElement BuildXmlTree(ZELKSchemaDefinition& schema, WritePass pass) {
  XmlElement root(element::kRoot);
  WriteSchemaValueElement(root, element::kUid, schema.name());
  WriteSchemaValueElement(root, element::kBase, schema.GetBaseSchemaName());
  WriteSchemaValueElement(root, element::kType, schema.asset_type());

  for (PropertyBase* property : schema.ListProperties()) {
    // Comes before the check for conflicts, so an implied property is neither reported nor
    // embedded.
    if (IsImplied(schema, *property)) continue;
    if (const std::uint32_t conflicts = FlagConflictsOf(*property)) {
      // Every pass skips the property, but only the final one says so, which avoids repeating the
      // warning.
      if (pass == WritePass::kFinal) ReportFlagConflicts(property->name(), conflicts);
      continue;
    }
    // Has to precede WriteProperty, so that the element is built from the property as embedding
    // leaves it.
    if (pass == WritePass::kFinal && schema.library() && property->GetType() == PropertyValueType::Uri) {
      schema.library()->EmbedResource(*property, schema.name());
    }
    std::optional<XmlElement> node = WriteProperty(*property);
    if (!node) continue;
    // Added here once for all types, and only for public properties; the label of any other is not
    // written.
    if (property->Has(PropertyFlags::Public)) node->Add(attribute::kLabel, property->descriptor().label);
    root.children.push_back(std::move(*node));
  }

  WritePropertyAliases(root, schema);
  return root;
}

}  // namespace quorvane::platform::assets
