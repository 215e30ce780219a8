#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// A second name for a property.
struct PropertyAlias {
  rux::string alias;
  rux::string property;
};

/// The aliases that one schema declares itself, in the order in which they were added.
class PropertyAliases {
 public:
  /// False if either name is empty or already has its counterpart here.
  bool Add(const PropertyAlias& entry);

  /// Null if there is none.
  const PropertyAlias* FindByAlias(std::string_view alias) const { return Find(alias_index_, alias); }
  const PropertyAlias* FindByProperty(std::string_view property) const {
    return Find(property_index_, property);
  }

  std::span<const PropertyAlias> entries() const { return entries_; }

 private:
  using Index = std::map<rux::string, std::size_t, rux::name_less>;

  const PropertyAlias* Find(const Index& index, std::string_view name) const;

  std::vector<PropertyAlias> entries_;
  Index alias_index_;
  Index property_index_;
};

}  // namespace quorvane::platform::assets
