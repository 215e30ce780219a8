/*
 * Keeps parsed rules in a std::map, whose nodes do not move, so pointers handed out earlier
 * survive the adding of other names.
 */
#include "calyxon4/material/implementation_rules_cache.h"

#include <utility>

namespace quorvane::platform::assets {

const ImplementationRules* ImplementationRulesCache::FindCachedImplementationRules(
    std::string_view name) const {
  const auto found = rules_.find(name);
  return found != rules_.end() ? &found->second : nullptr;
}

const ImplementationRules& ImplementationRulesCache::CacheImplementationRules(const rux::string& name,
                                                                              ImplementationRules rules) {
  // For a name that is already there this assigns over the stored object: its address stays, but
  // pointers to its former blocks must not be used any more.
  return rules_.insert_or_assign(name, std::move(rules)).first->second;
}

}  // namespace quorvane::platform::assets
