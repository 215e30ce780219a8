#pragma once

#include <cstdint>

#include "rux/common/heap.h"

namespace rux {

/// The offsets [first, second) in an extern heap; {-1, -1} is no range.
struct offset_range {
  std::int64_t first = -1;
  std::int64_t second = -1;

  constexpr std::int64_t length() const { return second - first; }
  constexpr bool valid() const { return first >= 0 && first < second; }
  constexpr void reset() { *this = {}; }
};

/// The heap that typed objects are given beside their own, for data kept outside the address space.
class ext_heap : public heap {
 public:
  /// Room for `size` bytes, or no range.
  virtual offset_range allocate_range(std::size_t size) = 0;
  virtual void free_range(offset_range range) = 0;
};

/// The extern heap that everything receives: it has no room and frees nothing. Never destroyed.
ext_heap* get_dummy_extern_heap();

}  // namespace rux
