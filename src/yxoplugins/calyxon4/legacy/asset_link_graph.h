#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"

namespace quorvane::platform::assets {

/// The links of the instance groups of some assets, as last recorded, to tell whether a new link would close
/// a cycle. The assets are borrowed and must outlive the graph; one that was never recorded counts as linking
/// nothing. A search takes time in proportion to the links that it passes.
class AssetLinkGraph {
 public:
  /// Whether the recorded links lead from `from` to `to`, through one link or more.
  bool Reaches(const PropertyTableImp& from, const PropertyTableImp& to);

  /// Records the links that the instance group of `owner` holds now, in place of those recorded for it
  /// before.
  void Record(const PropertyTableImp& owner);

 private:
  std::size_t IndexOf(const PropertyTableImp& asset);

  std::unordered_map<const PropertyTableImp*, std::size_t> indices_;
  std::vector<std::vector<std::size_t>> links_;  ///< By index.
  std::vector<std::uint64_t> last_search_;       ///< By index: the search that has reached it last.
  std::uint64_t searches_ = 0;
};

}  // namespace quorvane::platform::assets
