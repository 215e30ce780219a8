#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "calyxon4/properties/asset_symbol_link.h"
#include "calyxon4/properties/property_descriptor.h"
#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/properties/value_class.h"
#include "calyxon4/services/string_conversions.h"
#include "quorvane/platform/assets/property_values.h"
#include "rux/torvek/array.h"
#include "rux/torvek/binder/object_cast.h"
#include "rux/torvek/values.h"

namespace quorvane::platform::assets {

/// A property: the first item, "operation", of a record of the type system, whose other items are "link", the
/// connected assets, and "data", the value. It exists only inside such a record.
///
/// Schema files choose the class of a property, and its flags can mislead. Reach the value through Data,
/// Elements or As, which answer nothing for another type. Writing data directly checks no bounds and tells no
/// observer.
class PropertyBase : public IProperty {
 public:
  static constexpr PropertyFlags kConnectionFlags =
      PropertyFlags::SingleConnection | PropertyFlags::MultipleConnections;

  /// Indices of the record's items.
  static constexpr std::uint64_t kLinkItem = 1;
  static constexpr std::uint64_t kDataItem = 2;

  PropertyBase() = default;
  /// A copy shares the descriptor and has no owner. Assignment leaves the owner as it is.
  PropertyBase(const PropertyBase& other)
      : IProperty(other), descriptor_(other.descriptor_), enabled_(other.enabled_) {}
  PropertyBase& operator=(const PropertyBase& other);
  ~PropertyBase() override = default;

  /// Gives the property a descriptor of its own, without bounds or choices. Its record is a `record_type`.
  void Initialize(torvek::Type record_type, rux::string name, rux::string label, PropertyFlags flags,
                  PropertyContext& context);

  void GetName(IString& name) const final;
  PropertyFlags GetFlags() const final { return descriptor_->flags; }
  bool IsEnabled() const final { return enabled_; }
  bool SetEnabled(bool enabled) final;
  std::uint64_t GetConnectedAssetCount() const final { return link_array().size(); }
  bool ConnectAsset(IAssetInstance* asset) final;
  IAssetInstance* GetConnectedAsset(const IString& asset_type) const final;
  IAssetInstance* GetConnectedAsset(std::uint64_t index) const final;
  bool DisconnectAsset(const IString& asset_type) final;
  bool DisconnectAsset(IAssetInstance* asset) final;
  bool IsEqual(const IProperty* other) const final { return other && IsEqualTo(*other); }
  void GetUILabel(IString& label, const IString& locale) const final;
  bool IsEqualTo(const IProperty& other) const final;

  virtual ValueClass value_class() const = 0;

  const rux::string& name() const { return descriptor_->name; }
  /// Whether at least one of `flags` is set.
  bool Has(PropertyFlags flags) const { return HasAny(descriptor_->flags, flags); }
  bool IsConnectable() const { return Has(kConnectionFlags); }

  PropertyDescriptor& descriptor() const { return *descriptor_; }
  const IntrusivePtr<PropertyDescriptor>& GetDescriptor() const { return descriptor_; }
  /// Takes the descriptor of `other`; false, with nothing changed, if that is of another class.
  bool ShareDescriptorOf(const PropertyBase& other);

  /// Change the shared descriptor. Null changes nothing.
  void SetBounds(ZELKBounds* bounds);
  void SetChoiceList(ZELKChoiceList* choices);

  /// The whole record, as a group stores it.
  torvek::Object record() { return {descriptor_->record_type, this}; }
  torvek::ConstObject record() const { return {descriptor_->record_type, this}; }

  /// The value alone, to assign, compare, save or load.
  torvek::Object data() { return record().item(kDataItem); }
  torvek::ConstObject data() const { return record().item(kDataItem); }

  /// The value if it is exactly a T, else null. T is bool, std::int32_t, double, rux::string, rux::buffer,
  /// one of the types of rux/torvek/values.h, or torvek::Array for any list.
  template <class T>
  T* Data() {
    return torvek::object_cast<T>(data());
  }
  template <class T>
  const T* Data() const {
    return torvek::object_cast<T>(data());
  }

  /// False, with nothing changed, unless the value is exactly a T.
  template <class T>
  bool SetData(T value) {
    T* stored = Data<T>();
    if (stored) *stored = std::move(value);
    return stored != nullptr;
  }

  /// The value if it is a list of T, else null.
  template <class T>
  torvek::Array* List() {
    auto* list = Data<torvek::Array>();
    return list && torvek::IsNativeType<T>(list->type()) ? list : nullptr;
  }

  /// The elements if the value is a list of T, else none.
  template <class T>
  std::span<T> Elements() {
    auto* list = Data<torvek::Array>();
    return list ? list->elements<T>() : std::span<T>();
  }
  template <class T>
  std::span<const T> Elements() const {
    const auto* list = Data<torvek::Array>();
    return list ? list->elements<T>() : std::span<const T>();
  }

  /// The value if it is a T, its elements if it is a list of T, else none.
  template <class T>
  std::span<T> Items() {
    T* single = Data<T>();
    return single ? std::span(single, 1) : Elements<T>();
  }
  template <class T>
  std::span<const T> Items() const {
    const T* single = Data<T>();
    return single ? std::span(single, 1) : Elements<T>();
  }

  /// False, with nothing changed, unless the value is a list of T. `elements` must not lie in that list.
  template <class T>
  bool SetElements(std::span<const std::type_identity_t<T>> elements) {
    torvek::Array* list = List<T>();
    if (!list) return false;
    list->resize(elements.size());
    std::ranges::copy(elements, list->elements<T>().begin());
    return true;
  }

  /// The property as a class of value_classes.h or as a value interface; null if it is none.
  template <class Value>
  Value* As() {
    return const_cast<Value*>(std::as_const(*this).As<Value>());
  }
  template <class Value>
  const Value* As() const {
    if constexpr (std::is_base_of_v<PropertyBase, Value>) {
      return value_class() == Value::kClass ? static_cast<const Value*>(this) : nullptr;
    } else {
      return dynamic_cast<const Value*>(GetValue());
    }
  }

  /// The connection operations for assets of any kind. They follow the rules of their public forms.
  bool Connect(PropertyTableImp* asset);
  PropertyTableImp* FindConnected(std::string_view asset_type) const;
  PropertyTableImp* ConnectedAt(std::uint64_t index) const;
  bool Disconnect(const PropertyTableImp* asset);

  /// The links themselves, whatever the flags. These tell no observer; adding or removing one ends the span.
  std::span<AssetSymbolLink> links();
  std::span<const AssetSymbolLink> links() const;
  void AppendLink(PropertyTableImp& asset);
  /// `index` must be that of a link.
  void RemoveLink(std::size_t index);
  /// Makes the link at `index`, which must be one, lead to `asset`, in the same place.
  void ReplaceLink(std::size_t index, PropertyTableImp& asset);
  void ClearLinks() { link_array().clear(); }

  /// The asset that is told of changes. Not counted.
  void set_owner(PropertyTableImp* owner) { owner_ = owner; }

 protected:
  /// Tells the owner, if there is one and the property is public.
  void NotifyValueChanged();
  void NotifyConnectionsChanged();

  /// The message with the key `text` in any library, else `text` itself.
  void GetLocalizedText(IString& out, const IString& locale, const rux::string& text) const;

 private:
  torvek::Array& link_array() { return record().item(kLinkItem).as<torvek::Array>(); }
  const torvek::Array& link_array() const { return record().item(kLinkItem).as<torvek::Array>(); }
  bool IsPropertyOf(const PropertyTableImp& asset) const;

  IntrusivePtr<PropertyDescriptor> descriptor_;
  PropertyTableImp* owner_ = nullptr;
  bool enabled_ = true;
};

inline std::span<AssetSymbolLink> PropertyBase::links() {
  torvek::Array& array = link_array();
  return array.empty() ? std::span<AssetSymbolLink>() : array.elements<AssetSymbolLink>();
}

inline std::span<const AssetSymbolLink> PropertyBase::links() const {
  const torvek::Array& array = link_array();
  return array.empty() ? std::span<const AssetSymbolLink>() : array.elements<AssetSymbolLink>();
}

}  // namespace quorvane::platform::assets
