/*
 * Implements the lookups in one parsed set of rules; the pointers to entries and blocks lead into
 * its maps, so they last only as long as the rules do.
 */
#include "calyxon4/material/implementation_rules.h"

namespace quorvane::platform::assets {

const MapEntry* ImplementationBlock::FindEntry(std::string_view destination) const {
  const auto first = entries.lower_bound(destination);
  // lower_bound stops at the first of several equal keys, but at the next greater key or the end
  // if there is none, hence both checks.
  return first != entries.end() && first->first == destination ? &first->second : nullptr;
}

const ImplementationBlock* ImplementationRules::FindBlock(std::string_view name) const {
  const auto found = blocks.find(name);
  return found != blocks.end() ? &found->second : nullptr;
}

torvek::ConstObject ImplementationRules::FindConstant(std::string_view name) const {
  const PropertyGroup::Entry* constant = constants.Find(name);
  return constant ? constant->object : torvek::Object();
}

}  // namespace quorvane::platform::assets
