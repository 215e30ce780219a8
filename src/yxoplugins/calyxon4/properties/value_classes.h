/*
 * Names the concrete classes of properties by giving each template a ValueClass, mostly with an
 * interface or a shape. The ValueClass selects the record type in the registry, and the shape
 * reads the "data" item of that record as elements. The two must therefore agree: ScalarList takes
 * a list of double, and its record holds "run.double_array". A SingleShape has exactly one
 * element, while a ListShape has as many as its array and can be resized. Reference values and
 * UnSpecifiedValue have no shape, and so keep the fixed dimension 1 of ValueTemplate.
 */
#pragma once

#include <cstdint>

#include "calyxon4/properties/binary_value.h"
#include "calyxon4/properties/number_values.h"
#include "calyxon4/properties/text_values.h"
#include "calyxon4/properties/texture_uri_value.h"

namespace quorvane::platform::assets {

// With BinaryValue, GeneralUnitsValue and TextureURIValue, these are all the classes of properties.

using BooleanValue =
    NumberValueTemplate<ValueClass::kBooleanValue, IProperty::IBooleanValue, SingleShape<bool>>;
using IntegerValue = IntegerValueTemplate<ValueClass::kIntegerValue, SingleShape<std::int32_t>>;
using IntegerList = IntegerValueTemplate<ValueClass::kIntegerList, ListShape<std::int32_t>>;
using ChoiceValue = ChoiceBaseValue<ValueClass::kChoiceValue, SingleShape<std::int32_t>>;
using ChoiceListValue = ChoiceBaseValue<ValueClass::kChoiceListValue, ListShape<std::int32_t>>;

using ScalarValue = ScalarValueTemplate<ValueClass::kScalarValue, SingleShape<double>>;
using ScalarList = ScalarValueTemplate<ValueClass::kScalarList, ListShape<double>>;
using Vector3Value = VectorValueTemplate<ValueClass::kVector3Value, torvek::Vector3>;
using Vector4Value = VectorValueTemplate<ValueClass::kVector4Value, torvek::Vector4>;
using Matrix44Value = VectorValueTemplate<ValueClass::kMatrix44Value, torvek::Matrix44>;

using Color3Value = ColorValueTemplate<ValueClass::kColor3Value, SingleShape<torvek::Color3>>;
using Color3List = ColorValueTemplate<ValueClass::kColor3List, ListShape<torvek::Color3>>;
using Color4Value = ColorValueTemplate<ValueClass::kColor4Value, SingleShape<torvek::Color4>>;
using Color4List = ColorValueTemplate<ValueClass::kColor4List, ListShape<torvek::Color4>>;

using StringValue =
    StringValueTemplate<ValueClass::kStringValue, IProperty::IStringValue, SingleShape<rux::string>>;
using StringList =
    StringValueTemplate<ValueClass::kStringList, IProperty::IStringValue, ListShape<rux::string>>;
using DateTimeValue =
    StringValueTemplate<ValueClass::kDateTimeValue, IProperty::IDateTimeValue, SingleShape<rux::string>>;
using UuidValue =
    StringValueTemplate<ValueClass::kUuidValue, IProperty::IUuidValue, SingleShape<rux::string>>;
using UriValue = UriBaseValue<ValueClass::kUriValue, SingleShape<rux::string>>;
using UriList = UriBaseValue<ValueClass::kUriList, ListShape<rux::string>>;

/// A property that is there only for its links. Its data is never used, so any two of one class are equal.
template <ValueClass Class, class I>
class ReferenceValueTemplate final : public ValueTemplate<Class, I> {
 private:
  // IsEqual calls this only once the dynamic types agree, so a ReferenceValue never equals a
  // TextureValue. Two TextureValues are equal even if their links differ; a caller that cares
  // about links must compare them itself. Without this override the unused data would be compared.
  bool HasValueOf(const PropertyBase& /*other*/) const override { return true; }
};

using ReferenceValue = ReferenceValueTemplate<ValueClass::kReferenceValue, IProperty::IReferenceValue>;
using TextureValue = ReferenceValueTemplate<ValueClass::kTextureValue, IProperty::ITextureValue>;

using UnSpecifiedValue = ValueTemplate<ValueClass::kUnSpecifiedValue, IProperty::IUnSpecifiedValue>;

}  // namespace quorvane::platform::assets
