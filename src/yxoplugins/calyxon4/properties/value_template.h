#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/services/report.h"

namespace quorvane::platform::assets {

inline constexpr std::string_view kInvalidDimension = "Invalid dimension";
inline constexpr std::string_view kValueOutOfRange = "Value out of range";

/// A stored record counts elements and bytes in 32 bits.
inline constexpr std::uint64_t kMaxValueSize = std::numeric_limits<std::uint32_t>::max();

/// The family of the values that offer the interface I.
template <class I>
constexpr PropertyValueType ValueTypeOf() {
  using P = IProperty;
  if (std::is_base_of_v<P::IBinaryValue, I>) return PropertyValueType::Binary;
  if (std::is_base_of_v<P::IBooleanValue, I>) return PropertyValueType::Boolean;
  if (std::is_base_of_v<P::IChoiceListValue, I>) return PropertyValueType::Choice;
  if (std::is_base_of_v<P::IIntegerValue, I>) return PropertyValueType::Integer;
  if (std::is_base_of_v<P::IScalarValue, I>) return PropertyValueType::Scalar;
  if (std::is_base_of_v<P::IColorValue, I>) return PropertyValueType::Color;
  if (std::is_base_of_v<P::IDateTimeValue, I>) return PropertyValueType::DateTime;
  if (std::is_base_of_v<P::IUuidValue, I>) return PropertyValueType::Uuid;
  if (std::is_base_of_v<P::IUriValue, I>) return PropertyValueType::Uri;
  if (std::is_base_of_v<P::IStringValue, I>) return PropertyValueType::String;
  if (std::is_base_of_v<P::ITextureValue, I>) return PropertyValueType::Texture;
  if (std::is_base_of_v<P::IReferenceValue, I>) return PropertyValueType::Reference;
  return PropertyValueType::Unspecified;
}

/// Joins a property to its value interface I, as one value without a unit.
template <ValueClass Class, class I>
class ValueTemplate : public PropertyBase, public I {
 public:
  static constexpr ValueClass kClass = Class;

  ValueClass value_class() const final { return kClass; }
  PropertyValueType GetType() const final { return ValueTypeOf<I>(); }
  const IValue* GetValue() const final { return this; }
  IValue* GetValue() final { return this; }

  std::uint64_t GetDimension() const override { return 1; }
  bool SetDimension(std::uint64_t /*count*/) override { return false; }
  std::uint32_t GetUnits() const override { return 0; }
  bool SetUnits(std::uint32_t /*units*/) override { return false; }

  using PropertyBase::IsEqual;
  bool IsEqual(const IValue* other) const final {
    return other && typeid(*other) == typeid(*this) && HasValueOf(static_cast<const ValueTemplate&>(*other));
  }

 protected:
  /// `other` is of the same class.
  virtual bool HasValueOf(const PropertyBase& other) const {
    return CompareValues(data(), other.data()) == 0;
  }
};

// A shape tells how the "data" item of a class divides into the elements that its interface indexes.

template <class T>
struct SingleShape {
  using Element = T;
  static std::span<T> Of(torvek::Object data) { return {&data.as<T>(), 1}; }
};

template <class T>
struct ListShape {
  using Element = T;
  static std::span<T> Of(torvek::Object data) { return data.as<torvek::Array>().elements<T>(); }
};

template <class Vector>
struct ComponentShape {
  using Element = double;
  static std::span<double> Of(torvek::Object data) { return data.as<Vector>(); }
};

struct UnitsShape {
  using Element = double;
  static std::span<double> Of(torvek::Object data) { return {&data.as<torvek::UnitsValue>().value, 1}; }
};

/// A value whose elements are read and set by index.
template <ValueClass Class, class I, class Shape>
class IndexedValueTemplate : public ValueTemplate<Class, I> {
 public:
  using Element = typename Shape::Element;
  static constexpr bool kIsList = std::is_same_v<Shape, ListShape<Element>>;

  std::uint64_t GetDimension() const final { return elements().size(); }

  bool SetDimension(std::uint64_t count) override {
    if (!kIsList || count > kMaxValueSize) return false;
    try {
      this->data().template as<torvek::Array>().resize(count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

 protected:
  /// Null, after a report, if there is no such element.
  Element* GetAt(std::uint64_t index) const {
    const std::span<Element> all = elements();
    if (index >= all.size()) return Refuse(kInvalidDimension);
    return &all[index];
  }

  /// Checks, stores and notifies.
  bool SetAt(Element value, std::uint64_t index) {
    Element* element = GetAt(index);
    if (!element || !Accepts(value)) return false;
    *element = std::move(value);
    this->NotifyValueChanged();
    return true;
  }

  /// Makes the report, if a refusal has one.
  virtual bool Accepts(const Element& value) const { return !OutOfBounds(value) || Refuse(kValueOutOfRange); }
  virtual bool OutOfBounds(const Element& /*value*/) const { return false; }

 private:
  std::span<Element> elements() const { return Shape::Of(const_cast<IndexedValueTemplate*>(this)->data()); }
};

}  // namespace quorvane::platform::assets
