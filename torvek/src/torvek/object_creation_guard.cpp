/*
 * Guards an object's memory while it is being made.
 */
#include "rux/torvek/object_creation_guard.h"

#include "rux/torvek/type_methods.h"

namespace torvek {

void ObjectCreationGuard::allocate() {
  if (hasData()) discard();
  data_ = heap_.malloc(type_.size(), type_.alignment(), 0);
}

Object ObjectCreationGuard::construct(rux::ext_heap& ext_heap) {
  const Object object(type_, data_);
  type_.methods()->construct(object, heap_, ext_heap);
  // Set only once construct has returned, so after a throw discard frees the memory without
  // running the destructor.
  setConstructed();
  return object;
}

void ObjectCreationGuard::discard() {
  if (constructed()) type_.methods()->destruct({type_, data_});
  heap_.free(release(), type_.size(), type_.alignment());
}

}  // namespace torvek
