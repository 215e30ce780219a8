/*
 * Takes objects and namespaces out of a tree, handing each object to the factory to be destroyed.
 * Objects of a subtree go first, deepest namespaces before their parent, and only then is the
 * emptied namespace erased.
 */
#include "rux/torvek/root_context.h"

namespace torvek {

RootContext::RootContext(const rux::string& name, rux::heap& heap, rux::ext_heap& ext_heap)
    : name_(name), factory_(heap, ext_heap) {}

bool RootContext::removeObject(Namespace space, std::string_view name) {
  const Object object = space.takeObject(name);
  if (!object) return false;
  factory_.destroy(object);
  return true;
}

bool RootContext::removeChild(Namespace space, std::string_view name) {
  const Namespace child = space.findChild(name);
  if (!child) return false;
  // The name is copied because erase destroys the entry; in removeChildren the argument itself is
  // a view of that entry's key.
  const rux::string key = child.name();
  destroyObjects(child);
  space.imp()->children.erase(key);
  return true;
}

void RootContext::removeChildren(Namespace space) {
  const auto& children = space.imp()->children.entries();
  while (!children.empty()) removeChild(space, children.begin()->first);
}

void RootContext::clearNamespace(Namespace space) {
  removeChildren(space);
  destroyObjects(space);
}

void RootContext::destroyObjects(Namespace space) {
  for (const Namespace child : space.children()) destroyObjects(child);

  NamespaceImp::ObjectMap& objects = space.imp()->objects;
  while (!objects.empty()) {
    const Object object = objects.begin()->second;
    // The entry leaves the map before its object is destroyed, so no name leads to a
    // half-destroyed object.
    objects.erase(objects.begin());
    factory_.destroy(object);
  }
}

void RootContext::clear() {
  destroyObjects(root());
  root_.clear();
}

}  // namespace torvek
