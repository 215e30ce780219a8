/*
 * Implements an array whose element type is known only at run time. A valid array points to a
 * record with its heaps, stride, count and block. Empty arrays of one type and pair of heaps can
 * share a record kept by the type, and the first allocation gives an array its own. Elements are
 * constructed, assigned and destructed through the type's methods, but a growing block is moved as
 * raw bytes.
 */
#include "rux/torvek/array.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "rux/common/archive/binary.h"
#include "rux/common/exception.h"
#include "rux/common/growth.h"
#include "rux/common/scope_exit.h"

namespace torvek {
namespace {

constexpr rux::throw_site kCountBeyondStream{"torvek/src/torvek/array", 397};

// The payload is asked for as bytes; every heap aligns well enough for any element.
constexpr std::size_t kPayloadAlignment = 1;

// The size of a composite has no padding at its end, but the next element must be aligned all the same.
std::size_t StrideOf(Type type) {
  const std::size_t alignment = std::max<std::size_t>(type.alignment(), 1);
  // Rounds up to the alignment: size 12 with alignment 8 gives (12 + 7) / 8 * 8 = 16. An empty
  // type still gets 1, so that its elements have distinct addresses.
  return std::max<std::size_t>((type.size() + alignment - 1) / alignment * alignment, 1);
}

// Heaps are matched by address. Arrays keep the returned pointer, so a record must stay in place
// once it is listed.
ArrayImp* SharedEmptyImp(Type type, rux::heap& heap, rux::ext_heap& ext_heap) {
  auto& known = type.imp()->empty_arrays;
  for (ArrayImp& imp : known) {
    if (imp.heap == &heap && imp.ext_heap == &ext_heap) return &imp;
  }
  known.push_front({.type = type.imp(), .heap = &heap, .ext_heap = &ext_heap, .stride = StrideOf(type)});
  return &known.front();
}

}  // namespace

Array::Array(rux::heap& heap, rux::ext_heap& ext_heap, Type element_type)
    : imp_(element_type ? SharedEmptyImp(element_type, heap, ext_heap) : nullptr) {}

// Delegating to Array() first means that the destructor runs if copying throws, and frees what was
// copied so far.
Array::Array(const Array& other) : Array() {
  if (!other.valid()) return;
  imp_ = SharedEmptyImp(other.type(), other.heap(), other.ext_heap());
  if (other.empty()) return;

  if (type().isPod()) {
    const std::size_t bytes = bytesFor(other.size());
    reallocate(bytes);
    std::memcpy(imp_->data, other.imp_->data, bytes);
    imp_->count = other.size();
  } else {
    growFor(other.size());
    for (const ConstObject value : other) push_back(value);
  }
}

Array& Array::operator=(const Array& other) {
  // Distinct arrays have the same state only while both are empty and alike.
  if (imp_ != other.imp_) Array(other).swap(*this);
  return *this;
}

Array& Array::operator=(Array&& other) noexcept {
  Array(std::move(other)).swap(*this);
  return *this;
}

// A shared record belongs to the type and is left alone. The own record is deleted last, since
// heap() and the block's size are still read from it.
Array::~Array() {
  if (!ownsImp()) return;
  clear();
  const std::unique_ptr<ArrayImp> owned(imp_);
  heap().free(owned->data, owned->capacity, kPayloadAlignment);
}

void Array::push_back(ConstObject value) { append(value, 0); }

void Array::insert(iterator position, ConstObject value) {
  // Taken as an index because append may move the block and leave position dangling.
  const auto index = static_cast<std::size_t>(position - begin());
  append(value, 1);
  std::byte* const last = imp_->data + bytesFor(size() - 1);
  // Brings the new last element to its place by moving bytes: inserting x at 1 into a, b, c goes
  // from a, b, c, x to a, x, b, c. No assignment runs, so elements must bear being moved this way.
  std::rotate(imp_->data + bytesFor(index), last, last + imp_->stride);
}

// On an empty array the count wraps to the largest value, which truncate ignores.
void Array::pop_back() { truncate(size() - 1); }

// Shifts later elements down by assignment, then destroys the last one. The block stays put, so
// position now refers to the element that followed.
Array::iterator Array::erase(iterator position) {
  for (auto index = static_cast<std::size_t>(position - begin()); index + 1 < size(); ++index) {
    element(index).assign(element(index + 1));
  }
  pop_back();
  return empty() ? end() : position;
}

void Array::resize(std::size_t count) {
  if (count <= size()) return truncate(count);
  growFor(count);
  const TypeMethods& methods = *type().methods();
  // The count rises only after construct returns, so if it throws, the array holds just the
  // finished elements.
  for (; imp_->count < count; ++imp_->count) methods.construct(element(imp_->count), heap(), ext_heap());
}

std::size_t Array::bytesFor(std::size_t count) const {
  std::size_t bytes = 0;
  // A wrapped product would pass for a small size and give a block too short for the elements.
  if (__builtin_mul_overflow(count, imp_->stride, &bytes)) throw std::length_error("array too long");
  return bytes;
}

// Capacities are in bytes, not elements.
void Array::growFor(std::size_t count, std::size_t spare_bytes) {
  const std::size_t bytes = bytesFor(count);
  if (bytes > imp_->capacity) reallocate(rux::grown_capacity(imp_->capacity, bytes + spare_bytes));
}

// The new record and block are obtained before anything changes, so a failed allocation leaves the
// array intact. The capacity must cover the elements in use.
void Array::reallocate(std::size_t capacity) {
  std::unique_ptr<ArrayImp> own_imp = ownsImp() ? nullptr : std::make_unique<ArrayImp>(*imp_);
  auto* const block = static_cast<std::byte*>(heap().malloc(capacity, kPayloadAlignment, 0));
  if (own_imp) {
    imp_ = own_imp.release();
  } else {
    std::memcpy(block, imp_->data, imp_->count * imp_->stride);
    heap().free(imp_->data, imp_->capacity, kPayloadAlignment);
  }
  imp_->data = block;
  imp_->capacity = capacity;
}

void Array::append(ConstObject value, std::size_t spare_bytes) {
  const auto* const address = static_cast<const std::byte*>(value.data());
  // The value may lie in this array's own block, which growing frees. Its offset is kept to find
  // it in the new block. std::less orders even unrelated pointers, for which a plain < has no
  // specified result.
  const bool is_element =
      !std::less<>()(address, imp_->data) && std::less<>()(address, imp_->data + bytesFor(size()));
  const std::ptrdiff_t offset = is_element ? address - imp_->data : 0;
  growFor(size() + 1, spare_bytes);
  if (is_element) value = {value.type(), imp_->data + offset};

  const Object added = element(size());
  if (!type().isPod()) type().methods()->construct(added, heap(), ext_heap());
  // Counted before the assignment, so that pop_back removes this very element if assign throws.
  ++imp_->count;
  rux::scope_exit undo([this] { pop_back(); });
  added.assign(value);
  undo.dismiss();
}

void Array::truncate(std::size_t count) {
  if (count >= size()) return;
  if (type().isPod()) imp_->count = count;
  // An element leaves the array before its destructor runs, which may well come back to look at the array.
  while (size() > count) type().methods()->destruct(element(--imp_->count));
}

// Compares element by element, then by length, so 1, 2 comes before 1, 2, 3. Elements without an
// order count as equal.
int compare(const Array& a, const Array& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t index = 0; index < common; ++index) {
    if (const int order = CompareObjects(a[index], b[index]).value_or(0)) return order;
  }
  return ThreeWay(a.size(), b.size());
}

rux::archive::writer& save(rux::archive::writer& writer, const Array& array) {
  rux::archive::save_count(writer, array.size());
  for (const ConstObject value : array) value.save(writer);
  return writer;
}

rux::archive::reader& load(rux::archive::reader& reader, Array& array, rux::heap& heap,
                           rux::ext_heap& ext_heap) {
  const std::uint32_t count = rux::archive::load_u32(reader);
  // Every element is taken to need a byte, which bounds what a damaged count can make us allocate.
  if (rux::archive::has_fewer_than(reader, count)) rux::raise<rux::archive::read_failed>(kCountBeyondStream);
  // Elements already present are kept and loaded over.
  array.resize(count);
  for (const Object value : array) value.load(reader, heap, ext_heap);
  return reader;
}

}  // namespace torvek
