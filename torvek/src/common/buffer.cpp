#include "rux/common/buffer.h"

#include <algorithm>

#include "rux/common/growth.h"

namespace rux {

buffer::buffer(const_byte_span bytes, heap* owner) : heap_(owner) {
  reserve(bytes.size());
  append(bytes);
}

void buffer::resize(std::size_t size) {
  if (size >= capacity_) reserve(grown_capacity(capacity_, size));
  set_size(size);
}

void buffer::set_size(std::size_t size) {
  grow_to_hold(size);
  // Buffers end up in files, which must never receive what the heap held before.
  if (size > size_) std::fill(data_ + size_, data_ + size, std::uint8_t{0});
  size_ = size;
}

void buffer::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  buffer larger(heap_);
  larger.data_ = static_cast<std::uint8_t*>(heap_->malloc(capacity, kAlignment));
  larger.capacity_ = capacity;
  larger.size_ = size_;
  std::copy(begin(), end(), larger.data_);
  swap(larger);
}

void buffer::insert(std::size_t offset, const_byte_span bytes) {
  grow_to_hold(size_ + bytes.size());
  std::copy_backward(data_ + offset, end(), end() + bytes.size());
  std::copy(bytes.begin(), bytes.end(), data_ + offset);
  size_ += bytes.size();
}

void buffer::grow_to_hold(std::size_t size) {
  if (size > capacity_) reserve(grown_capacity(capacity_, size));
}

}  // namespace rux
