#pragma once

#include <cstddef>
#include <string_view>

#include "calyxon4/properties/property_base.h"
#include "rux/torvek/object.h"

namespace quorvane::platform::assets {

// Schema files choose the types of values, so whatever assigns here answers false, with nothing changed, when
// the types differ. No observer is told.

/// Assigns the value of the property `name` of `source` to that of `target`; false if either lacks it.
bool CopyPropertyValue(PropertyGroup& target, const PropertyGroup& source, std::string_view name);

/// Assigns to the property `name` of the instance group or else of the definition-iterator group; false if
/// neither has it. CalyxonTypeRegistry::ValueOf makes a typed value of a native one.
bool SetTablePropertyValue(PropertyTableImp& asset, std::string_view name, torvek::ConstObject value);

/// Assigns the value, and writes the flags, the label and such bounds and choices as `source` has into the
/// shared descriptor of `target`. Name, links and enabled flag stay. False if either is null.
bool CopyProperty(const PropertyBase* source, PropertyBase* target);

/// Stores a property like `property`, but with a descriptor of its own and without links, in the group that
/// its flags choose. It may replace `property` itself.
bool ClonePropertyInto(PropertyTableImp& asset, const PropertyBase& property);

/// The text of the read-only property "assettype"; empty if there is none.
const rux::string& GetAssetTypeName(const PropertyTableImp& asset);

/// The asset type of `schema`, or else of the nearest of its base schemas that has one; null if none has.
const rux::string* FindSchemaAssetType(const PropertyTableImp& schema);

/// Appends `value` unless the list has an equal element.
bool AppendUniqueArrayValue(torvek::Object list, torvek::ConstObject value);

/// False also for an empty list.
bool SetFirstArrayValue(torvek::Object list, torvek::ConstObject value);

/// False if `list` is no list or has no such element.
bool RemoveArrayValueAt(torvek::Object list, std::size_t index);

/// -1, 0 or 1 for two values of one type. Values of a type without an order are equal.
int CompareValues(torvek::ConstObject a, torvek::ConstObject b);

}  // namespace quorvane::platform::assets
