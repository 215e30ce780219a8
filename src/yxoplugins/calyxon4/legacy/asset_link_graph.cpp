#include "calyxon4/legacy/asset_link_graph.h"

#include <utility>

#include "calyxon4/storage/asset_trees.h"

namespace quorvane::platform::assets {

bool AssetLinkGraph::Reaches(const PropertyTableImp& from, const PropertyTableImp& to) {
  const auto source = indices_.find(&from);
  const auto target = indices_.find(&to);
  if (source == indices_.end() || target == indices_.end()) return false;

  // Each search marks what it reaches with its own number, so that nothing needs clearing between searches.
  const std::uint64_t search = ++searches_;
  std::vector<std::size_t> pending = links_[source->second];
  while (!pending.empty()) {
    const std::size_t next = pending.back();
    pending.pop_back();
    if (next == target->second) return true;
    if (last_search_[next] == search) continue;
    last_search_[next] = search;
    pending.insert(pending.end(), links_[next].begin(), links_[next].end());
  }
  return false;
}

void AssetLinkGraph::Record(const PropertyTableImp& owner) {
  std::vector<std::size_t> links;
  for (const PropertyTableImp* connected : CollectConnectedAssets(owner)) {
    links.push_back(IndexOf(*connected));
  }
  const std::size_t index = IndexOf(owner);
  links_[index] = std::move(links);
}

std::size_t AssetLinkGraph::IndexOf(const PropertyTableImp& asset) {
  const auto [entry, is_new] = indices_.try_emplace(&asset, links_.size());
  if (is_new) {
    links_.emplace_back();
    last_search_.push_back(0);
  }
  return entry->second;
}

}  // namespace quorvane::platform::assets
