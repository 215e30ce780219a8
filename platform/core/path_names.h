#pragma once

#include <string_view>
#include <vector>

namespace quorvane::platform::core {

/// The non-empty names between the '/' separators of `path`, in their order. Every other byte, zero included,
/// is part of a name.
std::vector<std::string_view> PathNames(std::string_view path);

}  // namespace quorvane::platform::core
