#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calyxon4/material/block_scope.h"
#include "calyxon4/properties/property_base.h"
#include "rux/torvek/values.h"

// The inputs of converters. Each has a fixed name, onto which an operator block maps a property of the simple
// material. Read() answers nothing if there is no such property, or it holds another type of value.
namespace quorvane::platform::assets::converters {

/// The property that the block's first entry for `name` has as its source, whatever the kind of the entry;
/// null if there is none. Knows no aliases.
const PropertyBase* FindOperatorInput(const BlockScope& op, std::string_view name);

/// An integer or a choice.
struct CodeInput {
  std::optional<std::int32_t> Read(const BlockScope& op) const;

  std::string_view name;
};

/// A scalar, or the number of a value with a unit. Converters take it in single precision.
struct ScalarInput {
  std::optional<float> Read(const BlockScope& op) const;

  std::string_view name;
};

struct ColorInput {
  std::optional<torvek::Color4> Read(const BlockScope& op) const;

  std::string_view name;
};

/// `property` as a ScalarInput reads it. It may be null.
std::optional<float> ReadScalar(const PropertyBase* property);

/// The value of an input that the converter lists as required.
auto Get(const BlockScope& op, const auto& input) { return input.Read(op).value(); }

}  // namespace quorvane::platform::assets::converters
