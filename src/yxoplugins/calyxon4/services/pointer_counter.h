#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "quorvane/platform/core/counted_pointer.h"

namespace quorvane::platform::core::memory {

/// The counting of an IPointerCounter. It is allocated with new, and starts with no holder of either kind.
class DefaultPointerCounterImp : public IPointerCounter {
 public:
  void addWeak() override { ++weak_count_; }
  void releaseWeak() override;
  std::uint64_t weakCount() const override { return weak_count_; }
  bool tryAddUse() override;
  void releaseUse() override;
  std::uint64_t useCount() const override;

 private:
  /// The use count once the object is destroyed. It never changes again.
  static constexpr std::uint64_t kGone = std::numeric_limits<std::uint64_t>::max();

  void destroyCounter() override { delete this; }

  std::atomic<std::uint64_t> weak_count_ = 0;
  std::atomic<std::uint64_t> use_count_ = 0;
};

/// The counter that owns a `T`.
template <class T>
class CounterImp final : public DefaultPointerCounterImp {
 public:
  explicit CounterImp(std::unique_ptr<T> object) : object_(std::move(object)) {}

 private:
  void destroyObject() override { object_.reset(); }

  std::unique_ptr<T> object_;
};

/// The first pointer to `object`, under a new counter; empty if `object` is null.
///   stream = MakeCounted<IDataReadStream>(std::make_unique<OwnReadArchiveStream>(std::move(archive)));
template <class T>
CountedPointer<T> MakeCounted(std::unique_ptr<T> object) {
  T* const borrowed = object.get();
  if (!borrowed) return {};
  IPointerCounter* const counter = new CounterImp<T>(std::move(object));
  counter->addWeak();  // The hold that all uses share.
  return {borrowed, counter};
}

}  // namespace quorvane::platform::core::memory
