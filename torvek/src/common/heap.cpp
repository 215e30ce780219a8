/*
 * Holds the process's default heap pointer and the plain heap, built on operator new, that it
 * points to from the start.
 */
#include "rux/common/heap.h"

#include <new>
#include <typeinfo>
#include <utility>

#include "rux/common/never_destroyed.h"

namespace rux {
namespace {

// Constant initialization makes this usable by the initializers of other statics, and with no
// destruction, memory can still be freed during exit.
constinit never_destroyed<plain_heap> the_plain_heap;

}  // namespace

constinit heap* detail::default_heap = &*the_plain_heap;

// Heaps are equal by dynamic type, not by address.
bool heap::equals(const heap& other) const { return typeid(*this) == typeid(other); }

void* plain_heap::malloc(std::size_t size, std::size_t /*alignment*/, std::size_t /*hint*/) {
  return ::operator new(size);
}

void plain_heap::free(void* memory, std::size_t /*size*/, std::size_t /*alignment*/) {
  ::operator delete(memory);
}

heap* get_plain_heap() { return &*the_plain_heap; }

// Does nothing unless the default pointer has been set to null.
void ensure_default_heap() { compare_exchange_default_heap(nullptr, get_plain_heap()); }

heap* default_heap_pointer() { return detail::default_heap; }

void set_default_heap(heap* replacement) { detail::default_heap = replacement; }

heap* exchange_default_heap(heap* replacement) { return std::exchange(detail::default_heap, replacement); }

bool compare_exchange_default_heap(heap* expected, heap* desired) {
  if (detail::default_heap != expected) return false;
  detail::default_heap = desired;
  return true;
}

}  // namespace rux
