#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace quorvane::platform::core {

/// The order of names everywhere: by bytes taken as signed, a prefix first. Negative, zero or positive.
/// It fixes the layout of stored records; std::string and memcmp order differently above 0x7F.
constexpr int CompareSignedBytes(std::string_view a, std::string_view b) {
  constexpr std::size_t kWord = 8;
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Neighbouring names share long prefixes, which are passed a word at a time.
  if (!std::is_constant_evaluated()) {
    while (i + kWord <= common && std::memcmp(&a[i], &b[i], kWord) == 0) i += kWord;
  }
  for (; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace quorvane::platform::core
