#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calyxon4/properties/intrusive_ptr.h"
#include "calyxon4/properties/property_context.h"
#include "calyxon4/properties/zelk_bounds.h"
#include "calyxon4/properties/zelk_choice_list.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Makes the bounds and choices that a host passes to the property adders of schemas. The host's pointers
/// count nothing, so bounds and choice lists are kept for as long as this object lives.
class HostMetadata {
 public:
  explicit HostMetadata(PropertyContext& manager) : manager_(manager) {}

  /// Null if the limits leave no value between them.
  ZELKBounds* CreateBounds(const ZELKBounds::Limits& limits);

  /// Null for an empty name or a negative value.
  static std::unique_ptr<ZELKChoice> CreateChoice(rux::string name, std::int32_t value, rux::string label);

  ZELKChoiceList* CreateChoiceList();
  ZELKChoiceList* KeepChoiceList(IntrusivePtr<ZELKChoiceList> choices);

 private:
  PropertyContext& manager_;
  std::vector<IntrusivePtr<ZELKChoiceList>> choice_lists_;
  std::vector<IntrusivePtr<ZELKBounds>> bounds_;
};

}  // namespace quorvane::platform::assets
