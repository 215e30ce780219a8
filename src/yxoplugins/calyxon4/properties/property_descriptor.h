#pragma once

#include <utility>

#include "calyxon4/properties/intrusive_ptr.h"
#include "calyxon4/properties/property_context.h"
#include "calyxon4/properties/zelk_bounds.h"
#include "calyxon4/properties/zelk_choice_list.h"
#include "quorvane/platform/assets/property_flags.h"
#include "rux/common/string.h"
#include "rux/torvek/type.h"

namespace quorvane::platform::assets {

/// What all copies of a property share. A change made through one of them shows in all.
struct PropertyDescriptor final : IntrusiveCounter {
  PropertyDescriptor(torvek::Type type, rux::string property_name, PropertyContext& maker)
      : name(std::move(property_name)), record_type(type), context(maker) {}

  const rux::string name;
  const torvek::Type record_type;
  PropertyContext& context;

  rux::string label;  ///< Untranslated.
  PropertyFlags flags = PropertyFlags::None;
  IntrusivePtr<ZELKBounds> bounds;       ///< May be null.
  IntrusivePtr<ZELKChoiceList> choices;  ///< May be null.
};

}  // namespace quorvane::platform::assets
