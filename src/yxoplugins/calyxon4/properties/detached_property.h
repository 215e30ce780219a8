#pragma once

#include "calyxon4/properties/property_base.h"
#include "rux/torvek/heap_object.h"

namespace quorvane::platform::assets {

/// Owns a property that is in no group, so that it can be filled before a copy is stored:
///   DetachedProperty gloss(context, ValueClass::kScalarValue, name, label, flags);
///   gloss->SetData(0.5);
///   schema.AddProperty(*gloss);
class DetachedProperty {
 public:
  /// The value is zero or empty.
  DetachedProperty(PropertyContext& context, ValueClass value_class, rux::string name, rux::string label,
                   PropertyFlags flags);

  PropertyBase& operator*() const { return *static_cast<PropertyBase*>(record_.get().data()); }
  PropertyBase* operator->() const { return &**this; }

 private:
  torvek::HeapObject record_;
};

}  // namespace quorvane::platform::assets
