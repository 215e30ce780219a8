/*
 * Counts the destructions of a small object to check when shared pointers and their counter let go
 * of it, first step by step and then with two threads competing for the last use.
 */
#include "calyxon4/services/pointer_counter.h"

#include <thread>

#include <gtest/gtest.h>

namespace quorvane::platform::core::memory {
namespace {

struct Mortal {
  explicit Mortal(std::atomic<int>& count) : deaths(count) {}
  // Either thread of the racing test may run this, hence the atomic count.
  ~Mortal() { ++deaths; }
  std::atomic<int>& deaths;
};

class PointerCounter : public testing::Test {
 protected:
  CountedPointer<Mortal> Make() { return MakeCounted(std::make_unique<Mortal>(deaths_)); }

  std::atomic<int> deaths_ = 0;
};

TEST_F(PointerCounter, TheObjectGoesWithItsLastPointer) {
  CountedPointer<Mortal> first = Make();
  CountedPointer<Mortal> second = first;
  // Assigning a pointer to the same object must leave the count at 2.
  second = first;
  EXPECT_EQ(first.counter()->useCount(), 2u);
  EXPECT_EQ(first.counter()->weakCount(), 1u);

  first.release();
  EXPECT_FALSE(first);
  EXPECT_EQ(deaths_, 0);
  second = Make();
  EXPECT_EQ(deaths_, 1);
  EXPECT_FALSE(MakeCounted<Mortal>(nullptr).counter());
}

TEST_F(PointerCounter, AWeakHolderCannotReviveTheObject) {
  CountedPointer<Mortal> pointer = Make();
  IPointerCounter* const counter = pointer.counter();
  // Keeps the counter itself alive after the object is gone, so the calls below may still use it
  // until releaseWeak.
  counter->addWeak();
  pointer.release();

  EXPECT_EQ(deaths_, 1);
  EXPECT_FALSE(counter->tryAddUse());
  EXPECT_EQ(counter->useCount(), 0u);
  counter->releaseWeak();
}

TEST_F(PointerCounter, RacingHoldersDestroyTheObjectOnce) {
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    CountedPointer<Mortal> pointer = Make();
    IPointerCounter* const counter = pointer.counter();
    counter->addWeak();
    std::atomic<bool> racing = false;
    // Declared after the pointer and the flag, so it is joined before they go and before the next
    // round starts.
    const std::jthread weak_holder([&] {
      racing = true;
      while (counter->tryAddUse()) counter->releaseUse();
      counter->releaseWeak();
    });
    while (!racing) std::this_thread::yield();
    // The other thread may hold a use at this moment, so either side can be the last one.
    pointer.release();
  }
  EXPECT_EQ(deaths_, kRounds);
}

}  // namespace
}  // namespace quorvane::platform::core::memory
