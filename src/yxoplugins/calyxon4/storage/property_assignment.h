#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace quorvane::platform::assets {

/// A value to give to a new preset. It is skipped if the preset has no such property of that type.
struct PropertyAssignment {
  std::string_view name;
  std::variant<bool, std::int32_t> value;
};

}  // namespace quorvane::platform::assets
