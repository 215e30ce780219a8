#pragma once

#include <string_view>

#include "calyxon4/material/block_scope.h"
#include "rux/torvek/object.h"

// Both answer false, with `out` unchanged, if there is no value or it has another type than `out`.
namespace quorvane::platform::assets {

/// Runs the converter of the block `name`. Reports a function that is not in the BofTable.
bool EvaluateOperatorInto(const BlockScope& outer, std::string_view name, torvek::Object out);

/// Copies the property, constant or operator result that the block of `op` maps onto its input `name`.
/// Reports an input that is mapped to bindings.
bool ReadOperatorInput(const BlockScope& op, std::string_view name, torvek::Object out);

}  // namespace quorvane::platform::assets
