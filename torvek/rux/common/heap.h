#pragma once

#include <cstddef>

namespace rux {

/// An allocator. Strings, buffers and typed objects remember the heap they came from and free through it.
class heap {
 public:
  /// Memory for `size` bytes, aligned to at least 8.
  virtual void* malloc(std::size_t size, std::size_t alignment, std::size_t hint = 0) = 0;

  /// Takes memory back, with the size and alignment that it was asked for.
  virtual void free(void* memory, std::size_t size, std::size_t alignment) = 0;

  /// The region that the heap allocates from, if it has one of its own.
  virtual void* arena() { return nullptr; }

  /// Heaps of one dynamic type are equal.
  virtual bool equals(const heap& other) const;

  virtual ~heap() = default;
};

/// The global allocator as a heap. Throws std::bad_alloc when memory runs out.
class plain_heap final : public heap {
 public:
  void* malloc(std::size_t size, std::size_t alignment, std::size_t hint = 0) override;
  void free(void* memory, std::size_t size, std::size_t alignment) override;
};

/// The plain heap that is the default from the start. Never destroyed.
heap* get_plain_heap();

namespace detail {
extern constinit heap* default_heap;
}

/// Makes the plain heap the default if none is set.
void ensure_default_heap();

/// The heap of everything that is not given one. Never null.
inline heap* get_default_heap() {
  if (!detail::default_heap) [[unlikely]] {
    ensure_default_heap();
  }
  return detail::default_heap;
}

/// The default heap as it is set, possibly null.
heap* default_heap_pointer();

/// `replacement` is borrowed, and must outlive whatever is allocated while it is the default.
void set_default_heap(heap* replacement);

/// Answers the previous default.
heap* exchange_default_heap(heap* replacement);

/// Sets `desired` only if `expected` is the default, and answers whether it was.
bool compare_exchange_default_heap(heap* expected, heap* desired);

}  // namespace rux
