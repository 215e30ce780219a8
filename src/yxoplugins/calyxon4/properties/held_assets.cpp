/*
 * Compares the reference count of each asset with the references that the set itself accounts for.
 * An asset with more than those is a root, and what can be reached from a root through bases,
 * schemas and stored links is held too. Counts and graph must describe the same moment, so no
 * reference may be taken or dropped during the call.
 */
#include "calyxon4/properties/held_assets.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "calyxon4/properties/property_base.h"

namespace quorvane::platform::assets {

namespace {

/// For each asset, the indices of those that it holds: one for each reference.
using ReferenceGraph = std::vector<std::vector<std::size_t>>;

// Other assets share the read-only group, so its links are left out and count as held from outside.
ReferenceGraph ReferencesAmong(std::span<PropertyTableImp* const> assets) {
  std::unordered_map<const PropertyTableImp*, std::size_t> index_of(assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) index_of.emplace(assets[i], i);

  ReferenceGraph graph(assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) {
    // A null base or schema, or an asset outside the set, is not in the map and adds nothing. Two
    // links to one asset add its index twice, to match the two references they hold.
    const auto add = [&](const AssetPtr& target) {
      if (const auto found = index_of.find(target.get()); found != index_of.end()) {
        graph[i].push_back(found->second);
      }
    };
    add(assets[i]->GetBase());
    add(assets[i]->held_schema());
    for (const GroupId id : kStoredGroups) {
      for (const PropertyGroup::Entry& entry : assets[i]->Group(id)) {
        for (const AssetSymbolLink& link : entry.property().links()) add(link.asset);
      }
    }
  }
  return graph;
}

}  // namespace

std::vector<bool> FindHeldAssets(std::span<PropertyTableImp* const> assets) {
  const ReferenceGraph graph = ReferencesAmong(assets);
  std::vector<std::uint64_t> inner_references(assets.size());
  for (const std::vector<std::size_t>& targets : graph) {
    for (const std::size_t target : targets) ++inner_references[target];
  }

  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    // With count 3 and 2 inner references, one holder is outside. With 2 and 2 the asset is no
    // root, but a root may still lead to it.
    if (assets[i]->ref_count() > inner_references[i]) pending.push_back(i);
  }

  std::vector<bool> held(assets.size());
  while (!pending.empty()) {
    const std::size_t next = pending.back();
    pending.pop_back();
    // Assets can refer to one another in cycles and be pending more than once; without this check
    // the walk might not end.
    if (held[next]) continue;
    held[next] = true;
    pending.insert(pending.end(), graph[next].begin(), graph[next].end());
  }
  return held;
}

}  // namespace quorvane::platform::assets
