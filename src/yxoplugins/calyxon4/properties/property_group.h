#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "rux/common/ext_heap.h"
#include "rux/common/string.h"
#include "rux/torvek/object.h"
#include "rux/torvek/object_factory.h"

namespace quorvane::platform::assets {

class PropertyBase;

/// Owns typed objects and lists them by name, in the order of signed bytes. In an asset the objects are
/// property records, and their order is that of the values in its stored records.
///
/// An object never moves, and lives until its entry is removed or replaced. Entries do move: adding or
/// removing one ends all iterators. As with a namespace, `const` protects the list and not the objects in it.
class PropertyGroup {
 public:
  struct Entry {
    /// Only for a group of property records.
    PropertyBase& property() const { return *static_cast<PropertyBase*>(object.data()); }

    rux::string name;
    torvek::Object object;
  };

  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = const_iterator;

  PropertyGroup() : PropertyGroup(*rux::get_default_heap(), *rux::get_dummy_extern_heap()) {}
  PropertyGroup(rux::heap& heap, rux::ext_heap& ext_heap) : factory_(heap, ext_heap) {}
  PropertyGroup(const PropertyGroup& other);
  PropertyGroup(PropertyGroup&& other) noexcept = default;
  PropertyGroup& operator=(const PropertyGroup& other);
  ~PropertyGroup() { Clear(); }

  /// The entry of that name, or null.
  const Entry* Find(std::string_view name) const;

  /// The property of that name, or null. Only for a group of property records.
  PropertyBase* FindProperty(std::string_view name) const;

  /// Stores a copy of `object` under `name`, in place of what had that name. A failure changes nothing.
  const Entry& Set(rux::string name, torvek::ConstObject object);

  /// Destroys the object of that name, if there is one.
  void Remove(std::string_view name);

  /// Destroys the object at `position`, and answers the position of the next.
  const_iterator Erase(const_iterator position);

  void Clear();

  /// Becomes a deep copy of `other`, with its extern heap. The names are shared. A failure changes nothing.
  void Assign(const PropertyGroup& other);

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  const_iterator lower_bound(std::string_view name) const;
  const_iterator upper_bound(std::string_view name) const;

  /// `index` must be below size().
  const Entry& operator[](std::size_t index) const { return entries_[index]; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  rux::heap& heap() const { return factory_.heap(); }
  rux::ext_heap& ext_heap() const { return factory_.ext_heap(); }

 private:
  torvek::ObjectFactory factory_;
  std::vector<Entry> entries_;
};

}  // namespace quorvane::platform::assets
