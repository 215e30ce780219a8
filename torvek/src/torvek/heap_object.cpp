/*
 * Owns one object together with the factory that destroys it.
 */
#include "rux/torvek/heap_object.h"

#include <utility>

#include "rux/torvek/type_methods.h"

namespace torvek {

HeapObject& HeapObject::operator=(HeapObject&& other) noexcept {
  HeapObject(std::move(other)).swap(*this);
  return *this;
}

void HeapObject::swap(HeapObject& other) noexcept {
  std::swap(factory_, other.factory_);
  std::swap(object_, other.object_);
}

// The new object is made before the old one goes, so a failure keeps the old one.
Object HeapObject::create(Type type) {
  *this = HeapObject(type, factory_);
  return object_;
}

void HeapObject::reset() {
  // Emptied first, so a destructor that comes back here finds nothing to destroy twice.
  const Object object = release();
  if (!object) return;
  // The factory destructs everything else.
  if (object.type().isPod()) object.type().methods()->destruct(object);
  factory_.destroy(object);
}

Object HeapObject::release() noexcept { return std::exchange(object_, Object(type(), nullptr)); }

Object HeapObject::adoptInto(Namespace space, const rux::string& name) {
  // Stored before it is released: if storing throws, this holder still owns the object.
  space.storeObject(name, object_);
  return release();
}

}  // namespace torvek
