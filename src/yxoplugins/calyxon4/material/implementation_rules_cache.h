#pragma once

#include <map>
#include <string_view>

#include "calyxon4/material/implementation_rules.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// The rules files that have been read, by the text that materials name them with. Nothing is ever refreshed.
/// It must be destroyed before the type registry that the rules were read with.
class ImplementationRulesCache {
 public:
  /// Null if there are none of that name.
  const ImplementationRules* FindCachedImplementationRules(std::string_view name) const;

  /// Keeps `rules` in place of any of that name, and answers them.
  const ImplementationRules& CacheImplementationRules(const rux::string& name, ImplementationRules rules);

 private:
  std::map<rux::string, ImplementationRules, rux::name_less> rules_;
};

}  // namespace quorvane::platform::assets
