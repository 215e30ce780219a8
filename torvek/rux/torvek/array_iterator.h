#pragma once

#include <cstddef>
#include <iterator>

#include "rux/torvek/object.h"

namespace torvek {

/// A position in an Array, which yields its element as an Object or a ConstObject.
template <class Element>
class ArrayIterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = Element;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Element;

  ArrayIterator() = default;
  ArrayIterator(Type type, std::byte* address, std::size_t stride)
      : type_(type), address_(address), stride_(static_cast<difference_type>(stride)) {}

  Type type() const { return type_; }
  Element operator*() const { return {type_, address_}; }

  ArrayIterator& operator+=(difference_type steps) {
    address_ += steps * stride_;
    return *this;
  }
  ArrayIterator& operator++() { return *this += 1; }
  ArrayIterator& operator--() { return *this += -1; }
  ArrayIterator operator++(int) { return ++*this + -1; }

  friend ArrayIterator operator+(ArrayIterator position, difference_type steps) { return position += steps; }
  friend difference_type operator-(const ArrayIterator& a, const ArrayIterator& b) {
    return (a.address_ - b.address_) / a.stride_;
  }
  friend bool operator==(const ArrayIterator& a, const ArrayIterator& b) { return a.address_ == b.address_; }

 private:
  Type type_;
  std::byte* address_ = nullptr;
  difference_type stride_ = 1;
};

}  // namespace torvek
