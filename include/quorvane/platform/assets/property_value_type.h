#pragma once

#include <cstdint>

namespace quorvane::platform::assets {

/// The family of a property's value, which tells the interface that its `IValue` can be cast to.
enum class PropertyValueType : std::uint32_t {
  Unspecified = 0,  ///< `IUnSpecifiedValue`
  Binary = 1,       ///< `IBinaryValue`
  String = 2,       ///< `IStringValue`
  DateTime = 3,     ///< `IDateTimeValue`
  Uri = 4,          ///< `IUriValue`; a texture URI list also offers `ITextureURIValue`
  Boolean = 5,      ///< `IBooleanValue`
  Integer = 6,      ///< `IIntegerValue`
  Scalar = 7,       ///< `IScalarValue`: real numbers with or without a unit, vectors and matrices
  Color = 8,        ///< `IColorValue`
  Texture = 9,      ///< `ITextureValue`
  Choice = 10,      ///< `IChoiceListValue`
  Uuid = 11,        ///< `IUuidValue`
  Reference = 12,   ///< `IReferenceValue`
};

}  // namespace quorvane::platform::assets
