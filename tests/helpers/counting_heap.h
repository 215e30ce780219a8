#pragma once

#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include <gtest/gtest.h>

#include "rux/common/heap.h"

namespace test {

/// A heap that hands out dirty memory, and fails the test on a free that does not match its allocation
/// and on whatever is still allocated at its end.
class CountingHeap final : public rux::heap {
 public:
  ~CountingHeap() override { EXPECT_EQ(live(), 0u) << "blocks were never freed"; }

  void* malloc(std::size_t size, std::size_t alignment, std::size_t /*hint*/) override {
    if (allocations_ == failing_allocation_) {
      failing_allocation_ = kNever;
      throw std::bad_alloc();
    }
    void* memory = std::memset(::operator new(size), 0xCD, size);
    blocks_[memory] = {size, alignment};
    ++allocations_;
    return memory;
  }

  void free(void* memory, std::size_t size, std::size_t alignment) override {
    const auto block = blocks_.extract(memory);
    ASSERT_TRUE(block) << "freed through the wrong heap";
    EXPECT_EQ(block.mapped(), std::pair(size, alignment));
    ::operator delete(memory);
  }

  std::size_t live() const { return blocks_.size(); }
  std::size_t allocations() const { return allocations_; }

  /// After `count` more allocations, one throws std::bad_alloc.
  void FailAfter(std::size_t count) { failing_allocation_ = allocations_ + count; }

 private:
  static constexpr std::size_t kNever = -1;

  std::map<void*, std::pair<std::size_t, std::size_t>> blocks_;
  std::size_t allocations_ = 0;
  std::size_t failing_allocation_ = kNever;
};

/// Makes a heap the default for the object's lifetime.
class ScopedDefaultHeap {
 public:
  explicit ScopedDefaultHeap(rux::heap& heap) : previous_(rux::exchange_default_heap(&heap)) {}
  ScopedDefaultHeap(const ScopedDefaultHeap&) = delete;
  ScopedDefaultHeap& operator=(const ScopedDefaultHeap&) = delete;
  ~ScopedDefaultHeap() { rux::set_default_heap(previous_); }

 private:
  rux::heap* previous_;
};

}  // namespace test
