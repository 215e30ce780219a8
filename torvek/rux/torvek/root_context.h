#pragma once

#include <memory>
#include <string_view>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/torvek/namespace.h"
#include "rux/torvek/object_factory.h"

namespace torvek {

/// Owns a tree of namespaces and the payload of every object listed in it.
///
/// An object is unlisted before it is destructed, and its destructor may remove or detach any other. A `name`
/// argument may be the name of the very entry that goes.
class RootContext {
 public:
  /// The heaps must outlive the context.
  RootContext(const rux::string& name, rux::heap& heap, rux::ext_heap& ext_heap);
  RootContext(const RootContext&) = delete;
  RootContext& operator=(const RootContext&) = delete;
  ~RootContext() { clear(); }

  const rux::string& name() const { return name_; }
  Namespace root() { return Namespace(&root_); }
  ObjectFactory objectFactory() const { return factory_; }

  /// As ObjectFactory::create(), destroy() and remove().
  [[nodiscard]] Object createObject(Type type) { return factory_.create(type); }
  Object createObject(Type type, Namespace space, const rux::string& name) {
    return factory_.create(type, space, name);
  }
  void destroyObject(Object object) { factory_.destroy(object); }
  void eraseObject(Object object, Namespace space, std::string_view name) {
    factory_.remove(object, space, name);
  }

  /// Unlists and destroys an object; false if there is none.
  bool removeObject(Namespace space, std::string_view name);
  /// Unlists an object and hands its payload to the caller, who must destroy it while its type still exists.
  /// No object if there is none.
  Object detachObject(Namespace space, std::string_view name) { return space.takeObject(name); }

  /// Destroys the objects of a child, then the child with all it owns; false if there is none.
  bool removeChild(Namespace space, std::string_view name);
  void removeChildren(Namespace space);
  /// Removes the children, then destroys the objects. Types and aliases stay.
  void clearNamespace(Namespace space);
  /// Destroys the objects of all descendants, then those of `space`, each in name order. Everything else
  /// stays.
  void destroyObjects(Namespace space);
  /// Destroys all objects, then all namespaces, types and aliases.
  void clear();

 private:
  rux::string name_;
  ObjectFactory factory_;
  NamespaceImp root_;
};

/// Owns a RootContext, and offers its operations.
class RootHolder {
 public:
  RootHolder(const rux::string& name, rux::heap& heap, rux::ext_heap& ext_heap)
      : context_(std::make_unique<RootContext>(name, heap, ext_heap)) {}
  RootHolder(const RootHolder&) = delete;
  RootHolder& operator=(const RootHolder&) = delete;
  /// Clears first, so that the destructors of objects may still come back through this holder.
  ~RootHolder() { context_->clear(); }

  RootContext* get() const { return context_.get(); }
  Namespace root() const { return get()->root(); }
  ObjectFactory objectFactory() const { return get()->objectFactory(); }

  [[nodiscard]] Object createObject(Type type) const { return get()->createObject(type); }
  Object createObject(Type type, Namespace space, const rux::string& name) const {
    return get()->createObject(type, space, name);
  }
  void destroyObject(Object object) const { get()->destroyObject(object); }
  void eraseObject(Object object, Namespace space, std::string_view name) const {
    get()->eraseObject(object, space, name);
  }
  bool removeObject(Namespace space, std::string_view name) const { return get()->removeObject(space, name); }
  Object detachObject(Namespace space, std::string_view name) const {
    return get()->detachObject(space, name);
  }
  bool removeChild(Namespace space, std::string_view name) const { return get()->removeChild(space, name); }
  void removeChildren(Namespace space) const { get()->removeChildren(space); }
  void clearNamespace(Namespace space) const { get()->clearNamespace(space); }
  void destroyObjects(Namespace space) const { get()->destroyObjects(space); }

 private:
  std::unique_ptr<RootContext> context_;
};

}  // namespace torvek
