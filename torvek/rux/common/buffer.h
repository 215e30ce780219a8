#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "rux/common/bytes.h"
#include "rux/common/heap.h"

namespace rux {

/// Growing bytes on a heap. It converts to byte_span and const_byte_span, and may itself be moved as bytes.
/// Whatever grows it throws std::length_error or std::bad_alloc with the content unchanged.
class buffer {
 public:
  explicit buffer(heap* owner = get_default_heap()) noexcept : heap_(owner) {}

  /// Takes just the room it needs.
  explicit buffer(const_byte_span bytes, heap* owner = get_default_heap());

  buffer(const buffer& other) : buffer(other, other.heap_) {}
  buffer(buffer&& other) noexcept : heap_(other.heap_) { swap(other); }

  /// The target takes the source's heap.
  buffer& operator=(buffer other) noexcept {
    swap(other);
    return *this;
  }

  ~buffer() {
    if (data_) heap_->free(data_, capacity_, kAlignment);
  }

  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::uint8_t* begin() { return data_; }
  const std::uint8_t* begin() const { return data_; }
  std::uint8_t* end() { return data_ + size_; }
  const std::uint8_t* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  heap* get_heap() const { return heap_; }

  /// New bytes are zero. Grows ahead of need: already when `size` reaches the capacity.
  void resize(std::size_t size);

  /// As resize, but grows only when `size` exceeds the capacity.
  void set_size(std::size_t size);

  /// Makes room for exactly `capacity` bytes if there is less. To grow repeatedly, resize or append.
  void reserve(std::size_t capacity);

  /// Inserts before `offset`, which is at most size(). `bytes` must not lie in this buffer.
  void insert(std::size_t offset, const_byte_span bytes);
  void append(const_byte_span bytes) { insert(size_, bytes); }

  /// Keeps the room.
  void clear() { size_ = 0; }

  void swap(buffer& other) noexcept {
    std::swap(heap_, other.heap_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(data_, other.data_);
  }

 private:
  static constexpr std::size_t kAlignment = 1;

  void grow_to_hold(std::size_t size);

  heap* heap_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::uint8_t* data_ = nullptr;
};

}  // namespace rux
