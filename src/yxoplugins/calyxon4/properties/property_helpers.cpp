/*
 * Copies property values between groups and assets, finds the asset type along a chain of schemas,
 * and edits lists whose element type is known only at run time. Assignments go through tryAssign,
 * whose refusal ends the function before anything else is written. Where a whole property value is
 * copied, the notes on which texts came from a file are copied after it, so that they describe the
 * value the target now has.
 */
#include "calyxon4/properties/property_helpers.h"

#include <algorithm>

#include "calyxon4/properties/detached_property.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/texts_from_file.h"

namespace quorvane::platform::assets {

namespace {

/// `list` if it is a list whose elements have the type of `value`, else null.
torvek::Array* ListFor(torvek::Object list, torvek::ConstObject value) {
  // The cast gives null for anything that is not a list, and a null `value` is refused before its
  // type is asked for.
  auto* array = torvek::object_cast<torvek::Array>(list);
  return array && value && array->type() == value.type() ? array : nullptr;
}

}  // namespace

bool CopyPropertyValue(PropertyGroup& target, const PropertyGroup& source, std::string_view name) {
  PropertyBase* to = target.FindProperty(name);
  const PropertyBase* from = source.FindProperty(name);
  if (!to || !from || !to->data().tryAssign(from->data())) return false;
  CopyTextsFromFile(*from, *to);
  return true;
}

bool SetTablePropertyValue(PropertyTableImp& asset, std::string_view name, torvek::ConstObject value) {
  for (const GroupId id : kStoredGroups) {
    // The first group that has the name decides: if the types differ there, the later groups are
    // not tried.
    if (PropertyBase* property = asset.FindInGroup(id, name)) return property->data().tryAssign(value);
  }
  return false;
}

bool CopyProperty(const PropertyBase* source, PropertyBase* target) {
  if (!source || !target || !target->data().tryAssign(source->data())) return false;
  CopyTextsFromFile(*source, *target);
  const PropertyDescriptor& described = source->descriptor();
  // These writes reach everything that shares the target's descriptor, so they wait until the
  // value has been accepted.
  target->descriptor().flags = described.flags;
  target->descriptor().label = described.label;
  target->SetBounds(described.bounds.get());
  target->SetChoiceList(described.choices.get());
  return true;
}

bool ClonePropertyInto(PropertyTableImp& asset, const PropertyBase& property) {
  const PropertyDescriptor& described = property.descriptor();
  // A fresh descriptor keeps the clone's flags, label, bounds and choices apart from those of
  // `property`.
  const DetachedProperty clone(described.context, property.value_class(), described.name, described.label,
                               described.flags);
  if (!CopyProperty(&property, &*clone)) return false;
  // AddProperty stores a copy of the clone, and may destroy `property` by replacing it, so
  // `property` must not be used after this call.
  asset.AddProperty(*clone);
  return true;
}

const rux::string& GetAssetTypeName(const PropertyTableImp& asset) {
  return asset.GetText(GroupId::kReadOnly, kAssetTypeProperty);
}

const rux::string* FindSchemaAssetType(const PropertyTableImp& schema) {
  for (const PropertyTableImp* each = &schema; each; each = each->schema()) {
    // Asking for the property itself, not its text, tells a missing type from an empty one: a
    // schema with an empty text still ends the search.
    if (each->FindInGroup(GroupId::kReadOnly, kAssetTypeProperty)) return &GetAssetTypeName(*each);
  }
  return nullptr;
}

bool AppendUniqueArrayValue(torvek::Object list, torvek::ConstObject value) {
  torvek::Array* array = ListFor(list, value);
  // Values without an order compare as 0, so a list of such a type takes a value only while it is
  // empty.
  const auto is_equal = [&](torvek::ConstObject element) { return CompareValues(value, element) == 0; };
  if (!array || std::any_of(array->begin(), array->end(), is_equal)) return false;
  array->push_back(value);
  return true;
}

bool SetFirstArrayValue(torvek::Object list, torvek::ConstObject value) {
  torvek::Array* array = ListFor(list, value);
  return array && array->front().tryAssign(value);
}

bool RemoveArrayValueAt(torvek::Object list, std::size_t index) {
  auto* array = torvek::object_cast<torvek::Array>(list);
  if (!array || index >= array->size()) return false;
  array->erase(array->begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

int CompareValues(torvek::ConstObject a, torvek::ConstObject b) {
  return torvek::CompareObjects(a, b).value_or(0);
}

}  // namespace quorvane::platform::assets
