/*
 * Keeps names with owned objects in one sorted vector and finds a name by binary search. The
 * factory clones each object that enters and must destroy each one that leaves, because an Entry
 * does not free its object. Set and Assign make their clones before they touch the list, so a
 * clone that fails leaves the group as it was.
 */
#include "calyxon4/properties/property_group.h"

#include <algorithm>
#include <utility>

#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {

PropertyGroup::PropertyGroup(const PropertyGroup& other) : PropertyGroup(other.heap(), other.ext_heap()) {
  Assign(other);
}

PropertyGroup& PropertyGroup::operator=(const PropertyGroup& other) {
  Assign(other);
  return *this;
}

PropertyGroup::const_iterator PropertyGroup::lower_bound(std::string_view name) const {
  return std::ranges::lower_bound(entries_, name, rux::name_less(), &Entry::name);
}

PropertyGroup::const_iterator PropertyGroup::upper_bound(std::string_view name) const {
  return std::ranges::upper_bound(entries_, name, rux::name_less(), &Entry::name);
}

const PropertyGroup::Entry* PropertyGroup::Find(std::string_view name) const {
  const auto position = lower_bound(name);
  return position != end() && position->name == name ? &*position : nullptr;
}

PropertyBase* PropertyGroup::FindProperty(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? &entry->property() : nullptr;
}

const PropertyGroup::Entry& PropertyGroup::Set(rux::string name, torvek::ConstObject object) {
  // Whatever `spare` ends up as goes: the copy if it cannot be entered, or the object that it replaces.
  torvek::Object spare = factory_.CloneObject(object);
  const rux::scope_exit destroy_spare([&] {
    if (spare) factory_.destroy(spare);
  });

  // The offset turns the const_iterator into one through which the entry can be changed. With
  // entries "a" and "c", the name "b" gets offset 1 and is inserted between them, which keeps the
  // order that the searches need.
  auto position = entries_.begin() + (lower_bound(name) - begin());
  if (position == end() || position->name != name) {
    position = entries_.insert(position, Entry{std::move(name), {}});
  }
  std::swap(position->object, spare);
  return *position;
}

void PropertyGroup::Remove(std::string_view name) {
  const auto position = lower_bound(name);
  if (position != end() && position->name == name) Erase(position);
}

PropertyGroup::const_iterator PropertyGroup::Erase(const_iterator position) {
  // The handle is copied first, since erasing moves later entries into this place.
  const torvek::Object object = position->object;
  const auto next = entries_.erase(position);
  factory_.destroy(object);
  return next;
}

void PropertyGroup::Clear() {
  for (const Entry& entry : std::exchange(entries_, {})) factory_.destroy(entry.object);
}

void PropertyGroup::Assign(const PropertyGroup& other) {
  if (&other == this) return;
  PropertyGroup copy(heap(), other.ext_heap());
  // With the room reserved, push_back need not reallocate, which could fail while a new clone
  // belongs to no entry yet.
  copy.entries_.reserve(other.size());
  for (const Entry& entry : other) {
    copy.entries_.push_back({entry.name, copy.factory_.CloneObject(entry.object)});
  }
  // Entries and factory change places together, so that the old objects are destroyed by the
  // factory that made them when `copy` goes out of scope.
  entries_.swap(copy.entries_);
  std::swap(factory_, copy.factory_);
}

}  // namespace quorvane::platform::assets
