/*
 * Passes operations on untyped objects to the methods of their type.
 */
#include "rux/torvek/object.h"

#include "rux/torvek/type_methods.h"

namespace torvek {

void ConstObject::save(rux::archive::writer& writer) const { type_.methods()->save(writer, *this); }

void Object::assign(ConstObject source) const { type_.methods()->assign(source, *this); }

// Types are compared before anything is written, so a refused source leaves this object as it was.
bool Object::tryAssign(ConstObject source) const {
  if (!HaveSameType(source, *this)) return false;
  assign(source);
  return true;
}

void Object::load(rux::archive::reader& reader, rux::heap& heap, rux::ext_heap& ext_heap) const {
  type_.methods()->load(reader, *this, heap, ext_heap);
}

// The comparator comes from a alone, so b must have the same type. Without a comparison function
// the result is nullopt, which differs from equal.
std::optional<int> CompareObjects(ConstObject a, ConstObject b) {
  const TypeComparator* comparator = a.type().methods()->comparator();
  if (!comparator || !comparator->compare) return std::nullopt;
  return comparator->compare(a, b);
}

}  // namespace torvek
