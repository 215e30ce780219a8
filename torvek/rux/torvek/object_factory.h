#pragma once

#include <string_view>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/torvek/namespace.h"
#include "rux/torvek/object.h"

namespace torvek {

/// Makes and destroys payloads on a pair of heaps. A payload is one allocation, and goes back to the heap it
/// came from. A failed creation leaves nothing behind.
class ObjectFactory {
 public:
  ObjectFactory(rux::heap& heap, rux::ext_heap& ext_heap) : heap_(&heap), ext_heap_(&ext_heap) {}

  rux::heap& heap() const { return *heap_; }
  rux::ext_heap& ext_heap() const { return *ext_heap_; }

  /// A new object with the start value of `type`, which must be laid out. The caller owns it.
  [[nodiscard]] Object create(Type type) const;
  /// A new copy of `source`. The caller owns it.
  [[nodiscard]] Object CloneObject(ConstObject source) const;

  /// The same, handed to Namespace::storeObject().
  Object create(Type type, Namespace space, const rux::string& name) const;
  Object clone(ConstObject source, Namespace space, const rux::string& name) const;

  /// Destructs the value unless it is plain data, and frees it.
  void destroy(Object object) const;
  /// Unlists whatever has that name, then destroys `object`.
  void remove(Object object, Namespace space, std::string_view name) const;

 private:
  rux::heap* heap_;
  rux::ext_heap* ext_heap_;
};

}  // namespace torvek
