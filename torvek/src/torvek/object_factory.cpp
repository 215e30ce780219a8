/*
 * Creates, copies and destroys objects on the factory's heap, optionally entering them in a
 * namespace. Creation shares one helper that gives up its guard only after the last step has
 * succeeded.
 */
#include "rux/torvek/object_factory.h"

#include "rux/torvek/object_creation_guard.h"
#include "rux/torvek/type_methods.h"

namespace torvek {
namespace {

// A new object that is destroyed again if `finish` throws.
template <class Finish>
Object Create(const ObjectFactory& factory, Type type, Finish finish) {
  ObjectCreationGuard guard(type, factory.heap());
  finish(guard.construct(factory.ext_heap()));
  return {type, guard.release()};
}

}  // namespace

Object ObjectFactory::create(Type type) const {
  return Create(*this, type, [](Object) {});
}

// The copy is constructed first and then assigned to, so the type needs to support both.
Object ObjectFactory::CloneObject(ConstObject source) const {
  return Create(*this, source.type(), [&](Object copy) { copy.assign(source); });
}

Object ObjectFactory::create(Type type, Namespace space, const rux::string& name) const {
  return Create(*this, type, [&](Object object) { space.storeObject(name, object); });
}

Object ObjectFactory::clone(ConstObject source, Namespace space, const rux::string& name) const {
  return Create(*this, source.type(), [&](Object copy) {
    copy.assign(source);
    // Storing comes last, so a failed assignment never leaves the name pointing to a destroyed
    // object.
    space.storeObject(name, copy);
  });
}

void ObjectFactory::destroy(Object object) const {
  const Type type = object.type();
  if (!type.isPod()) type.methods()->destruct(object);
  heap().free(object.data(), type.size(), type.alignment());
}

// The name is removed first, so it never leads to a destroyed object. The caller must pass the
// object stored under that name, as the two are not compared.
void ObjectFactory::remove(Object object, Namespace space, std::string_view name) const {
  space.takeObject(name);
  destroy(object);
}

}  // namespace torvek
