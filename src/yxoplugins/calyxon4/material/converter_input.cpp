/*
 * Reads converter inputs in two steps: the operator block's entry for the input names a source
 * property, and that property's data is returned if it has the requested type. A missing entry, a
 * missing property and a wrong type all end as an empty optional.
 */
#include "calyxon4/material/converter_input.h"

namespace quorvane::platform::assets::converters {
namespace {

template <class T>
std::optional<T> ReadData(const PropertyBase* property) {
  const T* data = property ? property->Data<T>() : nullptr;
  return data ? std::optional<T>(*data) : std::nullopt;
}

}  // namespace

const PropertyBase* FindOperatorInput(const BlockScope& op, std::string_view name) {
  const MapEntry* entry = op.block().FindEntry(name);
  return entry ? op.source().FindPropertyByName(entry->source) : nullptr;
}

std::optional<std::int32_t> CodeInput::Read(const BlockScope& op) const {
  return ReadData<std::int32_t>(FindOperatorInput(op, name));
}

std::optional<float> ScalarInput::Read(const BlockScope& op) const {
  return ReadScalar(FindOperatorInput(op, name));
}

std::optional<torvek::Color4> ColorInput::Read(const BlockScope& op) const {
  return ReadData<torvek::Color4>(FindOperatorInput(op, name));
}

std::optional<float> ReadScalar(const PropertyBase* property) {
  if (const auto scalar = ReadData<double>(property)) return static_cast<float>(*scalar);
  // The unit is dropped, not converted: 2.5 gives 2.5 whether it is in inches or in centimetres.
  if (const auto measure = ReadData<torvek::UnitsValue>(property)) return static_cast<float>(measure->value);
  return std::nullopt;
}

}  // namespace quorvane::platform::assets::converters
