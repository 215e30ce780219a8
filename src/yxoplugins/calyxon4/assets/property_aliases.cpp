#include "calyxon4/assets/property_aliases.h"

namespace quorvane::platform::assets {

bool PropertyAliases::Add(const PropertyAlias& entry) {
  if (entry.alias.empty() || entry.property.empty()) return false;
  if (FindByAlias(entry.alias) || FindByProperty(entry.property)) return false;
  const std::size_t position = entries_.size();
  const PropertyAlias& stored = entries_.emplace_back(entry);
  alias_index_.emplace(stored.alias, position);
  property_index_.emplace(stored.property, position);
  return true;
}

const PropertyAlias* PropertyAliases::Find(const Index& index, std::string_view name) const {
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &entries_[found->second];
}

}  // namespace quorvane::platform::assets
