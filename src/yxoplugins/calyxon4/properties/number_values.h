/*
 * Implements the number, choice and color value interfaces as layers over IndexedValueTemplate.
 * Reads go through its GetAt and writes through its SetAt, while the layers here override the
 * checks that depend on the kind of value. Bounds and choices come from the descriptor, so all
 * copies of a property share them.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "calyxon4/properties/value_template.h"

namespace quorvane::platform::assets {

template <ValueClass Class, class I, class Shape>
class NumberValueTemplate : public IndexedValueTemplate<Class, I, Shape> {
 public:
  using Element = typename Shape::Element;

  // An index without an element gives a default element, 0 for a plain number, which the caller
  // cannot tell from a stored 0.
  Element Get(std::uint64_t index) const final {
    const Element* element = this->GetAt(index);
    return element ? *element : Element();
  }

  bool Set(Element value, std::uint64_t index) final { return this->SetAt(value, index); }
};

template <class Base>
class HasBoundsValue : public Base {
 public:
  IBounds* GetBounds() const final { return this->descriptor().bounds.get(); }

 protected:
  // A property without bounds has no value that is out of bounds.
  bool OutOfBounds(const typename Base::Element& value) const final {
    const IBounds* bounds = GetBounds();
    return bounds && !bounds->IsInBounds(value);
  }
};

template <ValueClass Class, class Shape>
using IntegerValueTemplate = HasBoundsValue<NumberValueTemplate<Class, IProperty::IIntegerValue, Shape>>;

template <ValueClass Class, class Shape>
using ScalarValueTemplate = HasBoundsValue<NumberValueTemplate<Class, IProperty::IScalarValue, Shape>>;

/// A vector or matrix. It may have bounds, but does not hold its components to them.
template <ValueClass Class, class Vector>
class VectorValueTemplate final : public ScalarValueTemplate<Class, ComponentShape<Vector>> {
 private:
  bool Accepts(const double& /*value*/) const override { return true; }
};

class GeneralUnitsValue final : public ScalarValueTemplate<ValueClass::kGeneralUnitsValue, UnitsShape> {
 public:
  std::uint32_t GetUnits() const override { return data().as<torvek::UnitsValue>().unit; }
  bool SetUnits(std::uint32_t units) override;
};

template <ValueClass Class, class Shape>
class ChoiceBaseValue final
    : public HasBoundsValue<NumberValueTemplate<Class, IProperty::IChoiceListValue, Shape>> {
 public:
  IChoiceList* GetChoiceList() const override { return this->descriptor().choices.get(); }

 private:
  // The value must be one of the choices; without a choice list none is accepted.
  bool Accepts(const std::int32_t& value) const override {
    const IntrusivePtr<ZELKChoiceList>& choices = this->descriptor().choices;
    return choices && choices->HasValue(value);
  }

  // Equal data is not enough, since the same number can stand for different choices in different
  // lists. Without a choice list the answer is false, even for the property itself.
  bool HasValueOf(const PropertyBase& other) const override {
    const IChoiceList* choices = GetChoiceList();
    return choices && choices->IsEqual(other.descriptor().choices.get()) &&
           CompareValues(this->data(), other.data()) == 0;
  }
};

template <ValueClass Class, class Shape>
class ColorValueTemplate final : public IndexedValueTemplate<Class, IProperty::IColorValue, Shape> {
 public:
  bool HasAlpha() const override { return kHasAlpha; }

  // If there is no element at the index, the four outputs keep what the caller put in them. A
  // color without alpha reports 1 for it.
  void Get(double& r, double& g, double& b, double& a, std::uint64_t index) const override {
    const Color* color = this->GetAt(index);
    if (!color) return;
    r = (*color)[0];
    g = (*color)[1];
    b = (*color)[2];
    a = kHasAlpha ? color->back() : 1.0;
  }

  bool Set(double r, double g, double b, double a, std::uint64_t index) override {
    Color color{{r, g, b}};
    // Without alpha, the last channel is blue: storing 0.2, 0.4, 0.6 with alpha 1 would turn blue
    // into 1 if this were not conditional.
    if (kHasAlpha) color.back() = a;
    return this->SetAt(color, index);
  }

 private:
  using Color = typename Shape::Element;
  static constexpr bool kHasAlpha = std::is_same_v<Color, torvek::Color4>;

  // A single color must have each channel from 0 to 1, both included, so 1.5 is out of bounds and
  // so is a NaN, which fails both comparisons. Colors in a list are exempt.
  bool OutOfBounds(const Color& color) const override {
    const auto in_range = [](double channel) { return channel >= 0 && channel <= 1; };
    return !this->kIsList && !std::ranges::all_of(color, in_range);
  }
};

}  // namespace quorvane::platform::assets
