#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/held.h"
#include "quorvane/platform/assets/calyxon.h"

// Reads and sets values as a host does. `asset` is a pointer, raw or Held, to an instance, definition or
// schema. A property that is missing or of another kind throws, which fails the test with the property's
// name.
namespace test {

using IProperty = quorvane::platform::assets::IPropertyTable::IProperty;
using Rgba = std::array<double, 4>;

/// A text to pass as an IString.
inline quorvane::platform::core::string::UTF8String Utf8(std::string_view text = {}) {
  return quorvane::platform::core::string::UTF8String(text);
}

/// What a getter writes into its only argument: `TextOf(library, &IAssetLibrary::GetIdentifier)`.
std::string TextOf(const auto& object, auto getter) {
  auto text = Utf8();
  ((*object).*getter)(text);
  return text.toUTF8();
}

IProperty& PropertyOf(const auto& asset, std::string_view name) {
  IProperty* property = asset ? asset->FindProperty(Utf8(name)) : nullptr;
  if (!property) throw std::runtime_error("no property " + std::string(name));
  return *property;
}

/// `ValueOf<IProperty::IBinaryValue>(asset, "blob").GetSize(0)`
template <class Value = IProperty::IValue>
Value& ValueOf(const auto& asset, std::string_view name) {
  auto* value = dynamic_cast<Value*>(PropertyOf(asset, name).GetValue());
  if (!value) throw std::runtime_error("another kind of value in " + std::string(name));
  return *value;
}

bool GetBoolean(const auto& asset, std::string_view name) {
  return ValueOf<IProperty::IBooleanValue>(asset, name).Get(0);
}

bool SetBoolean(const auto& asset, std::string_view name, bool value) {
  return ValueOf<IProperty::IBooleanValue>(asset, name).Set(value, 0);
}

/// Also of a choice.
std::int32_t GetInteger(const auto& asset, std::string_view name, std::uint64_t index = 0) {
  return ValueOf<IProperty::IIntegerValue>(asset, name).Get(index);
}

bool SetInteger(const auto& asset, std::string_view name, std::int32_t value, std::uint64_t index = 0) {
  return ValueOf<IProperty::IIntegerValue>(asset, name).Set(value, index);
}

double GetScalar(const auto& asset, std::string_view name, std::uint64_t index = 0) {
  return ValueOf<IProperty::IScalarValue>(asset, name).Get(index);
}

bool SetScalar(const auto& asset, std::string_view name, double value, std::uint64_t index = 0) {
  return ValueOf<IProperty::IScalarValue>(asset, name).Set(value, index);
}

Rgba GetColor(const auto& asset, std::string_view name, std::uint64_t index = 0) {
  Rgba color{};
  ValueOf<IProperty::IColorValue>(asset, name).Get(color[0], color[1], color[2], color[3], index);
  return color;
}

bool SetColor(const auto& asset, std::string_view name, const Rgba& color, std::uint64_t index = 0) {
  return ValueOf<IProperty::IColorValue>(asset, name).Set(color[0], color[1], color[2], color[3], index);
}

/// Also of a URI, UUID or date.
std::string GetText(const auto& asset, std::string_view name, std::uint64_t index = 0) {
  auto text = Utf8();
  ValueOf<IProperty::IStringValue>(asset, name).Get(text, index);
  return text.toUTF8();
}

bool SetText(const auto& asset, std::string_view name, std::string_view text, std::uint64_t index = 0) {
  return ValueOf<IProperty::IStringValue>(asset, name).Set(Utf8(text), index);
}

/// All elements of a list of texts or URIs.
std::vector<std::string> GetTexts(const auto& asset, std::string_view name) {
  std::vector<std::string> texts(ValueOf(asset, name).GetDimension());
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = GetText(asset, name, i);
  return texts;
}

/// Makes the list hold exactly `texts`.
bool SetTexts(const auto& asset, std::string_view name, const std::vector<std::string>& texts) {
  bool accepted = ValueOf(asset, name).SetDimension(texts.size());
  for (std::size_t i = 0; accepted && i < texts.size(); ++i) accepted = SetText(asset, name, texts[i], i);
  return accepted;
}

bool Connect(const auto& asset, std::string_view name, const auto& instance) {
  return PropertyOf(asset, name).ConnectAsset(&*instance);
}

/// Null if nothing is connected there, or `asset` is no instance.
auto Connected(const auto& asset, std::string_view name, std::uint64_t index = 0) {
  return Hold(PropertyOf(asset, name).GetConnectedAsset(index));
}

std::vector<std::string> PropertyNames(const auto& asset, bool public_only = false) {
  std::vector<std::string> names;
  auto* properties = asset->GetProperties(public_only);
  for (bool more = properties->IsValid(); more; more = properties->Next()) {
    names.push_back(TextOf(properties->Current(), &IProperty::GetName));
  }
  asset->ReleaseEnumeration(properties);
  return names;
}

}  // namespace test
