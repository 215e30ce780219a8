#pragma once

#include <cstddef>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"

namespace torvek {

struct TypeImp;

/// The state behind an Array. While it has no capacity, an array borrows one that its element type keeps for
/// all such arrays; from its first growth it owns one. Nearly every property has an array that stays empty
/// for ever, and so pays nothing for it.
struct ArrayImp {
  const TypeImp* type;
  rux::heap* heap;
  rux::ext_heap* ext_heap;
  std::size_t stride;        ///< Bytes from one element to the next.
  std::size_t count = 0;     ///< Elements.
  std::size_t capacity = 0;  ///< Bytes.
  std::byte* data = nullptr;
};

}  // namespace torvek
