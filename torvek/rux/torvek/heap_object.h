#pragma once

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/torvek/namespace.h"
#include "rux/torvek/object.h"
#include "rux/torvek/object_factory.h"
#include "rux/torvek/root_context.h"

namespace torvek {

/// Owns at most one payload, and knows the heaps to make another.
class HeapObject {
 public:
  /// Each creates an object of `type` at once.
  HeapObject(Type type, ObjectFactory factory) : factory_(factory), object_(factory.create(type)) {}
  HeapObject(Type type, const RootHolder& root) : HeapObject(type, root.objectFactory()) {}
  HeapObject(Type type, rux::heap& heap, rux::ext_heap& ext_heap)
      : HeapObject(type, ObjectFactory(heap, ext_heap)) {}

  HeapObject(HeapObject&& other) noexcept : factory_(other.factory_), object_(other.release()) {}
  HeapObject& operator=(HeapObject&& other) noexcept;
  ~HeapObject() { reset(); }

  void swap(HeapObject& other) noexcept;

  /// The object, which has no data if none is owned.
  Object get() const { return object_; }
  Type type() const { return object_.type(); }
  rux::heap& heap() const { return factory_.heap(); }
  rux::ext_heap& ext_heap() const { return factory_.ext_heap(); }

  /// Makes a new payload, then destroys the one held. After a failure the old one is still held.
  Object create(Type type);
  Object create() { return create(type()); }

  /// Destructs the payload, even plain data, and frees it.
  void reset();
  /// Hands the payload to the caller.
  Object release() noexcept;
  /// Hands the payload to Namespace::storeObject(). After a failure it is still held.
  Object adoptInto(Namespace space, const rux::string& name);

 private:
  ObjectFactory factory_;
  Object object_;
};

}  // namespace torvek
