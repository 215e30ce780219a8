#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quorvane::platform::core {

/// The order of names everywhere: by bytes taken as signed, a prefix first. Negative, zero or positive.
/// It fixes the layout of stored records; std::string and memcmp order differently above 0x7F.
constexpr int CompareSignedBytes(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace quorvane::platform::core
