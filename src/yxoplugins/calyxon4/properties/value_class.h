#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane::platform::assets {

/// Which of the classes in value_classes.h a property is. Each has a record type of its own.
enum class ValueClass : std::uint8_t {
  kBinaryValue,
  kBooleanValue,
  kChoiceValue,
  kChoiceListValue,
  kColor3List,
  kColor3Value,
  kColor4List,
  kColor4Value,
  kDateTimeValue,
  kGeneralUnitsValue,
  kIntegerList,
  kIntegerValue,
  kMatrix44Value,
  kReferenceValue,
  kScalarList,
  kScalarValue,
  kStringList,
  kStringValue,
  kTextureURIValue,
  kTextureValue,
  kUnSpecifiedValue,
  kUriValue,
  kUriList,
  kUuidValue,
  kVector3Value,
  kVector4Value,
};

inline constexpr std::size_t kValueClassCount = static_cast<std::size_t>(ValueClass::kVector4Value) + 1;

}  // namespace quorvane::platform::assets
