#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/common/iarchive.h"
#include "rux/torvek/array_imp.h"
#include "rux/torvek/array_iterator.h"
#include "rux/torvek/binder/object_cast.h"
#include "rux/torvek/object.h"

namespace torvek {

/// A growable sequence of values of one type, in one block. Growth and insertion move the elements as bytes,
/// and end the objects, spans and iterators handed out before. The element type and the heaps must outlive
/// the array.
///
/// An invalid array (default-constructed, moved from, or without element type) is empty and must not be given
/// elements other than by assignment.
class Array {
 public:
  using iterator = ArrayIterator<Object>;
  using const_iterator = ArrayIterator<ConstObject>;

  Array() = default;
  /// Allocates nothing.
  Array(rux::heap& heap, rux::ext_heap& ext_heap, Type element_type);
  /// Copying and assignment also take over the element type and the heaps. A failed assignment changes
  /// nothing.
  Array(const Array& other);
  Array& operator=(const Array& other);
  Array(Array&& other) noexcept { swap(other); }
  Array& operator=(Array&& other) noexcept;
  ~Array();

  void swap(Array& other) noexcept { std::swap(imp_, other.imp_); }
  bool valid() const { return imp_ != nullptr; }

  /// The type of the elements.
  Type type() const { return Type(imp_ ? imp_->type : nullptr); }
  rux::heap& heap() const { return *imp_->heap; }
  rux::ext_heap& ext_heap() const { return *imp_->ext_heap; }

  std::size_t size() const { return imp_ ? imp_->count : 0; }
  std::size_t capacity() const { return imp_ ? imp_->capacity / imp_->stride : 0; }
  bool empty() const { return size() == 0; }

  /// Both are default iterators while the array is empty.
  iterator begin() { return empty() ? iterator() : iterator(type(), imp_->data, imp_->stride); }
  iterator end() { return begin() + static_cast<std::ptrdiff_t>(size()); }
  const_iterator begin() const {
    return empty() ? const_iterator() : const_iterator(type(), imp_->data, imp_->stride);
  }
  const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(size()); }

  /// `index` must be below size().
  Object operator[](std::size_t index) { return element(index); }
  ConstObject operator[](std::size_t index) const { return element(index); }
  ConstObject at(std::size_t index) const { return element(index); }
  /// No object if the array is empty.
  Object front() { return *begin(); }
  ConstObject front() const { return *begin(); }
  /// The array must not be empty.
  Object back() { return element(size() - 1); }
  ConstObject back() const { return element(size() - 1); }

  /// The elements if they are exactly T, else none.
  template <class T>
  std::span<T> elements() {
    return IsNativeType<T>(type()) ? std::span<T>(static_cast<T*>(front().data()), size()) : std::span<T>();
  }
  template <class T>
  std::span<const T> elements() const {
    return IsNativeType<T>(type()) ? std::span(static_cast<const T*>(front().data()), size())
                                   : std::span<const T>();
  }

  /// Add a copy of `value`, which must have the element type and may be an element. A failure adds nothing.
  void push_back(ConstObject value);
  void insert(iterator position, ConstObject value);
  /// The array must not be empty.
  void pop_back();
  /// Assigns every following element to its predecessor. Answers the position of the next element, or end().
  iterator erase(iterator position);
  /// New elements have their type's start value. Throws std::length_error, with nothing changed, if `count`
  /// elements cannot be addressed.
  void resize(std::size_t count);
  /// Destructs the elements, last first. The capacity stays.
  void clear() { truncate(0); }

 private:
  Object element(std::size_t index) const { return {Type(imp_->type), imp_->data + index * imp_->stride}; }
  bool ownsImp() const { return imp_ && imp_->capacity != 0; }
  std::size_t bytesFor(std::size_t count) const;
  void growFor(std::size_t count, std::size_t spare_bytes = 0);
  void reallocate(std::size_t capacity);
  void append(ConstObject value, std::size_t spare_bytes);
  void truncate(std::size_t count);

  ArrayImp* imp_ = nullptr;
};

/// -1, 0 or 1 for arrays of one element type: the first difference decides, and a proper prefix comes first.
/// Elements without an order count as equal.
int compare(const Array& a, const Array& b);

/// A 32-bit count, then the elements. Throws std::length_error, with nothing written, if the count does not
/// fit.
rux::archive::writer& save(rux::archive::writer& writer, const Array& array);

/// Throws read_failed if the stream ends early: before any change if the reader has random access and fewer
/// bytes left than the count.
rux::archive::reader& load(rux::archive::reader& reader, Array& array, rux::heap& heap,
                           rux::ext_heap& ext_heap);

}  // namespace torvek
