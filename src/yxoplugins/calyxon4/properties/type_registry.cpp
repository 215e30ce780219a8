/*
 * Builds the type tree of one manager, from the system types up to a record type for each class of
 * property. Registration runs in layers, because each one looks up types of those before it:
 * system types, their arrays under "run", the asset types, and last the records. A table joins
 * each class to its name, its native methods and the path of its data type. The finished records
 * are kept by ValueClass, from which RecordType and DataType answer.
 */
#include "calyxon4/properties/type_registry.h"

#include <iterator>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/asset_root.h"
#include "calyxon4/properties/property_symbol_link.h"
#include "calyxon4/properties/value_classes.h"
#include "calyxon4/services/library_namespaces.h"
#include "rux/torvek/binder/primitive_methods.h"
#include "rux/torvek/sys_types.h"
#include "rux/torvek/type_assembler.h"

template <>
struct torvek::ValueTraits<quorvane::platform::assets::PropertyGroup>
    : DefaultValueTraits<quorvane::platform::assets::PropertyGroup> {
  // A PropertyGroup is constructed with both heaps, so they are passed on to its constructor here.
  static void construct(auto* place, Type /*type*/, rux::heap& heap, rux::ext_heap& ext_heap) {
    std::construct_at(place, heap, ext_heap);
  }
};

namespace quorvane::platform::assets {

namespace {

/// The behaviour of a record's item "operation": it is made, assigned and destroyed as a T, and never stored.
template <class T>
using CalyxonPropertyMethods = torvek::PrimitiveMethods<T>;

struct CalyxonTypeEntry {
  const char* name;
  const char* data_type;  ///< A path from ".sys".
  const torvek::TypeMethods* methods;
  ValueClass value_class;
};

template <class T>
constexpr CalyxonTypeEntry Entry(const char* name, const char* data_type) {
  // The class comes from T itself, so a row cannot pair the methods of one class with the
  // ValueClass of another.
  return {name, data_type, &CalyxonPropertyMethods<T>::instance(), T::kClass};
}

// The order of the rows is free, since each record is stored under its value_class. Paths that
// begin with "run." or "calyxon." name types that must be registered before the records.
constexpr CalyxonTypeEntry kCalyxonValueTypeTable[] = {
    Entry<BinaryValue>("BinaryValue", "byte_buffer"),
    Entry<BooleanValue>("BooleanValue", "bool"),
    Entry<ChoiceValue>("ChoiceValue", "int"),
    Entry<ChoiceListValue>("ChoiceListValue", "run.int_array"),
    Entry<Color3List>("Color3List", "run.color3_array"),
    Entry<Color3Value>("Color3Value", "color3"),
    Entry<Color4List>("Color4List", "run.color4_array"),
    Entry<Color4Value>("Color4Value", "color4"),
    Entry<DateTimeValue>("DateTimeValue", "string"),
    Entry<GeneralUnitsValue>("GeneralUnitsValue", "units_value"),
    Entry<IntegerList>("IntegerList", "run.int_array"),
    Entry<IntegerValue>("IntegerValue", "int"),
    Entry<Matrix44Value>("Matrix44Value", "matrix44"),
    Entry<ReferenceValue>("ReferenceValue", "calyxon.AssetConnection"),
    Entry<ScalarList>("ScalarList", "run.double_array"),
    Entry<ScalarValue>("ScalarValue", "double"),
    Entry<StringList>("StringList", "run.string_array"),
    Entry<StringValue>("StringValue", "string"),
    Entry<TextureURIValue>("TextureURIValue", "run.string_array"),
    Entry<TextureValue>("TextureValue", "calyxon.AssetSymbolLink"),
    Entry<UnSpecifiedValue>("UnSpecifiedValue", "run.int8_array"),
    Entry<UriValue>("UriValue", "string"),
    Entry<UriList>("UriList", "run.string_array"),
    Entry<UuidValue>("UuidValue", "string"),
    Entry<Vector3Value>("Vector3Value", "vector3"),
    Entry<Vector4Value>("Vector4Value", "vector4"),
};
// Only the number of rows is checked. A class listed twice in place of another would pass, and
// leave the record type of the other unset.
static_assert(std::size(kCalyxonValueTypeTable) == kValueClassCount);

torvek::Type AddNativeType(torvek::Namespace space, const char* name, const torvek::TypeMethods& methods) {
  return torvek::TypeAssembler(&methods).setName(name).layout().adoptBy(space);
}

template <class T>
torvek::Type AddNativeType(torvek::Namespace space, const char* name) {
  return AddNativeType(space, name, torvek::PrimitiveMethods<T>::instance());
}

// The result is a copy of the generic ".sys.array" with its "value_type" bound to `element`, so
// the system types must be there first.
torvek::Type AddArrayType(torvek::Namespace space, const rux::string& name, torvek::Type element) {
  return torvek::TypeAssembler()
      .setName(name)
      .copyFrom(space.ResolveTypePath(".sys.array"))
      .addArg("value_type", element.name(), element)
      .layout()
      .adoptBy(space);
}

}  // namespace

CalyxonTypeRegistry::CalyxonTypeRegistry() : asset_root_(std::make_shared<AssetRoot>()) {
  RegisterCalyxonTypes();
}

// The assets go while the registry and its types are still whole. The root itself lasts as long as
// anyone shares asset_root_.
CalyxonTypeRegistry::~CalyxonTypeRegistry() { ReleaseAllAssets(*this); }

torvek::RootHolder& CalyxonTypeRegistry::root() const { return asset_root_->holder(); }

torvek::Type CalyxonTypeRegistry::DataType(ValueClass value_class) const {
  // The item is found by its position, so kDataItem has to agree with the order in which
  // RegisterRecordTypes adds the items.
  return RecordType(value_class).item(PropertyBase::kDataItem).type();
}

void CalyxonTypeRegistry::RegisterCalyxonTypes() {
  torvek::RegisterSysTypes(root());
  const torvek::Namespace sys = root().root().findChild("sys");

  const torvek::Namespace run = CreateChildNamespace(sys, "run");
  // The type "int", for example, gets the array ".sys.run.int_array", which the table names as
  // "run.int_array". Types that are not defined get none.
  for (const torvek::Type type : sys.types()) {
    if (type.isDefined()) AddArrayType(run, type.name() + "_array", type);
  }

  const torvek::Namespace calyxon = CreateChildNamespace(sys, "calyxon");
  // This comes before the records, which use AssetConnection for their links and, in two classes,
  // asset types for their data.
  RegisterAssetTypes(calyxon);
  RegisterRecordTypes(calyxon);
}

void CalyxonTypeRegistry::RegisterAssetTypes(torvek::Namespace calyxon) {
  property_group_type_ = AddNativeType<PropertyGroup>(calyxon, "PropertyGroup");
  property_symbol_link_type_ = AddNativeType<PropertySymbolLink>(calyxon, "PropertySymbolLink");
  asset_type_ = AddNativeType<CalyxonAsset>(calyxon, "CalyxonAsset");
  asset_symbol_link_type_ = AddNativeType<AssetSymbolLink>(calyxon, "AssetSymbolLink");
  // A connection is an array of symbol links, so the link type has to exist by now.
  asset_connection_type_ = AddArrayType(calyxon, "AssetConnection", asset_symbol_link_type_);
}

void CalyxonTypeRegistry::RegisterRecordTypes(torvek::Namespace calyxon) {
  const torvek::Namespace sys = calyxon.parent();
  // The native type of an "operation" has the same name as its record. A namespace of its own
  // keeps the two apart, as in "partial.ScalarValue" and "ScalarValue".
  const torvek::Namespace partial = CreateChildNamespace(calyxon, "partial");
  for (const CalyxonTypeEntry& entry : kCalyxonValueTypeTable) {
    record_types_[static_cast<std::size_t>(entry.value_class)] =
        torvek::TypeAssembler()
            .setName(entry.name)
            .addItem("operation", entry.name, AddNativeType(partial, entry.name, *entry.methods))
            .addItem("link", asset_connection_type_.name(), asset_connection_type_)
            .addItem("data", entry.data_type, sys.ResolveTypePath(entry.data_type))
            .layout()
            .adoptBy(calyxon);
  }
}

}  // namespace quorvane::platform::assets
