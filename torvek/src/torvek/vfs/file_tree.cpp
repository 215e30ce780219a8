/*
 * Splits a path at '/' and drops empty names, so "/a//b/" gives "a" and "b"; the views point into
 * the caller's string.
 */
#include "rux/torvek/vfs/file_tree.h"

#include <algorithm>

namespace torvek::fs::private_ {

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> names;
  for (std::size_t first = 0; first < path.size();) {
    const std::size_t last = std::min(path.find('/', first), path.size());
    if (last > first) names.push_back(path.substr(first, last - first));
    first = last + 1;
  }
  return names;
}

}  // namespace torvek::fs::private_
