#pragma once

#include <map>
#include <string_view>

#include "calyxon4/material/bof_function.h"

namespace quorvane::platform::assets {

using BofIndex = std::map<std::string_view, converters::BofFunction>;

/// All converters, by the names that the "function" of an operator block spells exactly.
const BofIndex& BofTable();

}  // namespace quorvane::platform::assets
