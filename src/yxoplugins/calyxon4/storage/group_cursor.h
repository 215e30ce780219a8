#pragma once

#include "calyxon4/properties/property_group.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Finds properties in a group, without a search as long as they are asked for in the group's own order. It
/// ends when an entry is added or removed.
class GroupCursor {
 public:
  explicit GroupCursor(const PropertyGroup& group) : group_(group), next_(group.begin()) {}

  /// Null if the group has no property of that name.
  PropertyBase* Find(const rux::string& name) {
    if (!IsAt(name)) {
      next_ = group_.lower_bound(name);
      if (!IsAt(name)) return nullptr;
    }
    return &(next_++)->property();
  }

 private:
  bool IsAt(const rux::string& name) const { return next_ != group_.end() && next_->name == name; }

  const PropertyGroup& group_;
  PropertyGroup::const_iterator next_;
};

}  // namespace quorvane::platform::assets
