#include "platform/core/path_names.h"

#include <algorithm>

namespace quorvane::platform::core {

std::vector<std::string_view> PathNames(std::string_view path) {
  std::vector<std::string_view> names;
  for (std::size_t first = 0; first < path.size();) {
    const std::size_t last = std::min(path.find('/', first), path.size());
    if (last > first) names.push_back(path.substr(first, last - first));
    first = last + 1;
  }
  return names;
}

}  // namespace quorvane::platform::core
