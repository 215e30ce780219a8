#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "rux/common/growth.h"
#include "rux/common/heap.h"
#include "rux/common/string.h"

namespace rux {

/// Growing text on a heap, zero-terminated at all times. Works with std::back_inserter.
template <class Char>
class basic_string_builder {
 public:
  using value_type = Char;
  using view_type = std::basic_string_view<Char>;

  explicit basic_string_builder(heap* owner = get_default_heap()) noexcept : heap_(owner) {}

  /// The copy takes just the room it needs, on the source's heap.
  basic_string_builder(const basic_string_builder& other) : heap_(other.heap_) {
    if (other.empty()) return;
    reallocate(other.size_ + 1);
    append(other.view());
  }
  basic_string_builder(basic_string_builder&& other) noexcept : heap_(other.heap_) { swap(other); }

  basic_string_builder& operator=(basic_string_builder other) noexcept {
    swap(other);
    return *this;
  }

  ~basic_string_builder() {
    if (data_) heap_->free(data_, capacity_ * sizeof(Char), alignof(Char));
  }

  /// Never null.
  const Char* c_str() const { return data_ ? data_ : &kTerminator; }
  const Char* begin() const { return c_str(); }
  const Char* end() const { return c_str() + size_; }
  Char& operator[](std::size_t index) { return data_[index]; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  view_type view() const { return {c_str(), size_}; }
  operator view_type() const { return view(); }

  /// The text as a string on the default heap.
  basic_string<Char> str() const { return basic_string<Char>(view()); }

  /// Inserts before `position`, which lies in [begin(), end()]. Only appended text may lie in this builder.
  basic_string_builder& insert(const Char* position, view_type text) {
    const auto offset = static_cast<std::size_t>(position - begin());
    if (size_ + text.size() >= capacity_) return insert_growing(offset, text);
    std::copy_backward(data_ + offset, data_ + size_, data_ + size_ + text.size());
    std::copy(text.begin(), text.end(), data_ + offset);
    set_size(size_ + text.size());
    return *this;
  }
  basic_string_builder& insert(const Char* position, Char unit) { return insert(position, {&unit, 1}); }

  basic_string_builder& append(view_type text) { return insert(end(), text); }

  void push_back(Char unit) {
    if (size_ + 1 < capacity_) {
      data_[size_] = unit;
      set_size(size_ + 1);
    } else {
      insert(end(), unit);
    }
  }

  basic_string_builder& operator<<(view_type text) { return append(text); }

  /// A null text appends nothing.
  basic_string_builder& operator<<(const Char* text) { return text ? append(text) : *this; }

  /// Takes characters only, so that a number is never appended as one.
  basic_string_builder& operator<<(std::same_as<Char> auto unit) {
    push_back(unit);
    return *this;
  }

  /// Keeps the room.
  void clear() {
    if (data_) set_size(0);
  }

  /// Moves the text into room for exactly `capacity` units, which must exceed size().
  void reallocate(std::size_t capacity) { basic_string_builder(heap_, capacity, view()).swap(*this); }

  /// The capacity to reallocate to for `needed` units.
  std::size_t grow_capacity(std::size_t needed) const {
    return needed < capacity_ ? capacity_ : grown_capacity(capacity_, needed);
  }

  void swap(basic_string_builder& other) noexcept {
    std::swap(heap_, other.heap_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(data_, other.data_);
  }

 private:
  static constexpr Char kTerminator = 0;

  basic_string_builder(heap* owner, std::size_t capacity, view_type text)
      : heap_(owner),
        capacity_(capacity),
        data_(static_cast<Char*>(owner->malloc(capacity * sizeof(Char), alignof(Char)))) {
    append_in_place(text);
  }

  basic_string_builder& insert_growing(std::size_t offset, view_type text) {
    const std::size_t capacity = grown_capacity(capacity_, size_ + text.size() + 1);
    basic_string_builder grown(heap_, capacity, view().substr(0, offset));
    grown.append_in_place(text);
    grown.append_in_place(view().substr(offset));
    swap(grown);
    return *this;
  }

  void append_in_place(view_type text) {
    std::copy(text.begin(), text.end(), data_ + size_);
    set_size(size_ + text.size());
  }

  void set_size(std::size_t size) {
    size_ = size;
    data_[size] = 0;
  }

  heap* heap_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  Char* data_ = nullptr;
};

using string_builder = basic_string_builder<char>;
using wstring_builder = basic_string_builder<char16_t>;

/// The decimal text of an integer, whatever the host's locale.
std::string ToStdString(std::integral auto value) { return std::to_string(value); }
void ToStdString(std::integral auto value, std::string& text) { text = ToStdString(value); }

}  // namespace rux
