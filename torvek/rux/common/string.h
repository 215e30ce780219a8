#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/byte_order.h"
#include "rux/common/heap.h"

namespace rux {

/// Immutable text in one counted block, with its hash. Copies share the block; assignment copies the text
/// onto the destination's own heap. The object holds no pointer to itself, so it may be moved as bytes.
template <class Char>
class basic_string {
 public:
  using view_type = std::basic_string_view<Char>;

  basic_string() noexcept : heap_(get_default_heap()) {}
  explicit basic_string(heap* owner) noexcept : heap_(owner) {}
  basic_string(const Char* text, heap* owner = get_default_heap()) : basic_string(view_type(text), owner) {}
  explicit basic_string(view_type text, heap* owner = get_default_heap()) : basic_string(text, {}, owner) {}

  /// `head` followed by `tail`, in one allocation.
  basic_string(view_type head, view_type tail, heap* owner)
      : heap_(owner), block_(concat_block(head, tail, owner)) {}

  basic_string(const basic_string& other) noexcept : heap_(other.heap_), block_(other.block_) {
    if (block_) ++block_->refcount;
  }
  basic_string(basic_string&& other) noexcept
      : heap_(other.heap_), block_(std::exchange(other.block_, nullptr)) {}

  ~basic_string() { release(); }

  basic_string& operator=(const basic_string& other) {
    return block_ == other.block_ ? *this : assign(other.view());
  }
  basic_string& operator=(basic_string&& other) {
    if (heap_ != other.heap_) return assign(other.view());
    basic_string(std::move(other)).swap(*this);
    return *this;
  }
  basic_string& operator=(const Char* text) { return assign(text); }

  /// `text` may lie in this string.
  basic_string& assign(view_type text) {
    basic_string(text, heap_).swap(*this);
    return *this;
  }

  void swap(basic_string& other) noexcept {
    std::swap(heap_, other.heap_);
    std::swap(block_, other.block_);
  }

  /// Zero-terminated, never null.
  const Char* c_str() const { return block_ ? block_->text() : &kTerminator; }
  const Char* data() const { return c_str(); }
  const Char* begin() const { return c_str(); }
  const Char* end() const { return c_str() + size(); }
  std::size_t size() const { return block_ ? block_->length : 0; }
  bool empty() const { return !block_; }
  Char operator[](std::size_t index) const { return c_str()[index]; }

  view_type view() const { return {c_str(), size()}; }
  operator view_type() const { return view(); }

  heap* get_heap() const { return heap_; }

  /// Samples at most ten units, so texts of one pattern collide: maps filled from files use text_hash.
  std::uint64_t get_hash() const { return block_ ? block_->hash : kHashSeed; }

  bool equals(const Char* text) const { return view() == text; }

  friend bool operator==(const basic_string& a, const basic_string& b) {
    return a.block_ == b.block_ || (a.get_hash() == b.get_hash() && a.view() == b.view());
  }
  friend bool operator==(const basic_string& a, view_type b) { return a.view() == b; }
  friend bool operator==(const basic_string& a, const Char* b) { return a.equals(b); }

  /// By signed bytes, also against a view, whose own order is another.
  friend std::strong_ordering operator<=>(const basic_string& a, view_type b) {
    return quorvane::platform::core::CompareSignedBytes(a, b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const basic_string& a, const basic_string& b) {
    return a <=> b.view();
  }
  friend std::strong_ordering operator<=>(const basic_string& a, const Char* b) { return a <=> view_type(b); }

  /// A sum lies on the heap of its string operand; of two, on the left one's.
  friend basic_string operator+(const basic_string& a, const basic_string& b) { return {a, b, a.heap_}; }
  friend basic_string operator+(const basic_string& a, view_type b) { return {a, b, a.heap_}; }
  friend basic_string operator+(const basic_string& a, const Char* b) { return {a, b, a.heap_}; }
  friend basic_string operator+(view_type a, const basic_string& b) { return {a, b, b.heap_}; }
  friend basic_string operator+(const Char* a, const basic_string& b) { return {a, b, b.heap_}; }

 private:
  static constexpr Char kTerminator = 0;
  static constexpr std::uint64_t kHashSeed = 0x811c9dc5;
  static constexpr std::uint64_t kHashPrime = 16777619;
  static constexpr std::size_t kHashSamples = 10;
  static constexpr std::size_t kBlockOverhead = 32;  // the header and room for the terminator

  /// The text follows the header, and is never empty.
  struct block {
    std::size_t refcount;
    std::uint64_t hash;
    std::size_t length;

    Char* text() { return reinterpret_cast<Char*>(this + 1); }
  };

  static std::size_t block_size(std::size_t length) { return length * sizeof(Char) + kBlockOverhead; }

  static std::uint64_t hash(view_type text) {
    using unit = std::conditional_t<sizeof(Char) == 1, signed char, Char>;
    const std::size_t stride = text.size() / kHashSamples + 1;
    std::uint64_t value = kHashSeed;
    for (std::size_t i = 0; i < text.size(); i += stride) {
      value = (value * kHashPrime) ^ static_cast<std::uint64_t>(static_cast<unit>(text[i]));
    }
    return value;
  }

  static block* allocate(std::size_t length, heap* owner) {
    return new (owner->malloc(block_size(length), alignof(block))) block{1, 0, length};
  }

  static block* concat_block(view_type head, view_type tail, heap* owner) {
    const std::size_t length = head.size() + tail.size();
    if (length == 0) return nullptr;
    block* made = allocate(length, owner);
    *std::copy(tail.begin(), tail.end(), std::copy(head.begin(), head.end(), made->text())) = 0;
    made->hash = hash({made->text(), length});
    return made;
  }

  void release() noexcept {
    if (block_ && --block_->refcount == 0) heap_->free(block_, block_size(block_->length), alignof(block));
  }

  heap* heap_;
  block* block_ = nullptr;
};

/// UTF-8 by convention.
using string = basic_string<char>;

/// UTF-16.
using wstring = basic_string<char16_t>;

/// The empty strings, for whatever answers a reference. They are never destroyed.
const string& empty_string();
const wstring& empty_wstring();

/// `source` with each occurrence of `pattern`, from left to right, replaced. An empty pattern occurs nowhere.
string replace_all(std::string_view source, std::string_view pattern, std::string_view replacement);

std::ostream& operator<<(std::ostream& out, const string& text);

/// The order of rux::string, for ordered containers that are searched with any kind of text.
struct name_less {
  using is_transparent = void;
  constexpr bool operator()(std::string_view a, std::string_view b) const {
    return quorvane::platform::core::CompareSignedBytes(a, b) < 0;
  }
};

/// A hash over all bytes, for hashed containers; with std::equal_to<> they are searched with any kind of
/// text.
struct text_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace rux
