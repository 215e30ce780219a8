#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "rux/common/ext_heap.h"
#include "rux/common/iarchive.h"
#include "rux/torvek/type.h"

namespace torvek {

/// A typed value by reference, read-only. Owns nothing; without data it is no object.
class ConstObject {
 public:
  constexpr ConstObject() = default;
  constexpr ConstObject(Type type, const void* data) : type_(type), data_(data) {}

  Type type() const { return type_; }
  const void* data() const { return data_; }
  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }

  /// The value as the native type that it is known to have. object_cast() is the checked form.
  template <class T>
  const T& as() const {
    return *static_cast<const T*>(data_);
  }

  /// The part of a composite value that one of its items describes. `index` must be below the item count.
  ConstObject item(std::uint64_t index) const {
    const TypeItem part = type_.item(index);
    return {part.type(), static_cast<const std::byte*>(data_) + part.offset()};
  }

  /// Writes the value's encoding.
  void save(rux::archive::writer& writer) const;

 private:
  Type type_;
  const void* data_ = nullptr;
};

/// A typed value by reference. Owns nothing; without data it is no object.
class Object {
 public:
  constexpr Object() = default;
  constexpr Object(Type type, void* data) : type_(type), data_(data) {}
  constexpr operator ConstObject() const { return {type_, data_}; }

  Type type() const { return type_; }
  void* data() const { return data_; }
  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }

  /// The value as the native type that it is known to have. object_cast() is the checked form.
  template <class T>
  T& as() const {
    return *static_cast<T*>(data_);
  }

  /// The part of a composite value that one of its items describes. `index` must be below the item count.
  Object item(std::uint64_t index) const {
    const TypeItem part = type_.item(index);
    return {part.type(), static_cast<std::byte*>(data_) + part.offset()};
  }

  /// Copies the value of `source`, which must have this object's type.
  void assign(ConstObject source) const;
  /// assign() for objects whose types a file has chosen: false, with nothing changed, unless HaveSameType().
  [[nodiscard]] bool tryAssign(ConstObject source) const;

  /// Overwrites the value from its encoding. Throws read_failed if the stream ends early; the value is then
  /// partly loaded, and still sound.
  void load(rux::archive::reader& reader, rux::heap& heap, rux::ext_heap& ext_heap) const;
  /// Writes the value's encoding.
  void save(rux::archive::writer& writer) const { ConstObject(*this).save(writer); }

 private:
  Type type_;
  void* data_ = nullptr;
};

/// True if both are objects, of one and the same type record.
inline bool HaveSameType(ConstObject a, ConstObject b) { return a && b && a.type() == b.type(); }

/// -1, 0 or 1 for two values of the same type; nothing if that type has no order.
std::optional<int> CompareObjects(ConstObject a, ConstObject b);

}  // namespace torvek
