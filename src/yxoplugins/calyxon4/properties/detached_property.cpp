#include "calyxon4/properties/detached_property.h"

#include <utility>

#include "calyxon4/properties/type_registry.h"

namespace quorvane::platform::assets {

DetachedProperty::DetachedProperty(PropertyContext& context, ValueClass value_class, rux::string name,
                                   rux::string label, PropertyFlags flags)
    : record_(context.TypeRegistry().RecordType(value_class), context.TypeRegistry().root()) {
  (*this)->Initialize(record_.type(), std::move(name), std::move(label), flags, context);
}

}  // namespace quorvane::platform::assets
