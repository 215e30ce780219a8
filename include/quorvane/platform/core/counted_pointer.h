#pragma once

#include <cstdint>
#include <utility>

#include "quorvane/platform/core/export.h"

namespace quorvane::platform::core::memory {

/// Counts the holders of one object. Uses keep the object alive; weak holds keep only the counter alive, and
/// all uses together count as one weak hold. The counts may be changed from several threads at once.
class CALYXON_API IPointerCounter {
 public:
  /// Adds a weak hold.
  virtual void addWeak() = 0;

  /// Gives up a weak hold. The last one destroys the counter.
  virtual void releaseWeak() = 0;

  /// The number of weak holds.
  virtual std::uint64_t weakCount() const = 0;

  /// Adds a use, or answers false if the object is gone.
  virtual bool tryAddUse() = 0;

  /// Gives up a use. The last one destroys the object.
  virtual void releaseUse() = 0;

  /// The number of uses; 0 once the object is gone.
  virtual std::uint64_t useCount() const = 0;

  virtual ~IPointerCounter() = default;

 protected:
  virtual void destroyCounter() = 0;
  virtual void destroyObject() = 0;
};

/// Shares the ownership of an object: it goes with the last pointer to it.
template <class T>
class CountedPointer {
 public:
  /// The empty pointer.
  CountedPointer() = default;

  /// Adds a use to `counter`, which counts `object`. Empty if `counter` is null or its object is gone.
  CountedPointer(T* object, IPointerCounter* counter) {
    if (counter && counter->tryAddUse()) {
      object_ = object;
      counter_ = counter;
    }
  }

  CountedPointer(const CountedPointer& other) : CountedPointer(other.object_, other.counter_) {}
  CountedPointer(CountedPointer&& other) noexcept { swap(other); }

  CountedPointer& operator=(CountedPointer other) noexcept {
    swap(other);
    return *this;
  }

  ~CountedPointer() { release(); }

  /// Gives up this pointer's use and leaves it empty.
  void release() {
    object_ = nullptr;
    if (IPointerCounter* counter = std::exchange(counter_, nullptr)) counter->releaseUse();
  }

  /// Exchanges the objects of two pointers.
  void swap(CountedPointer& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(counter_, other.counter_);
  }

  /// The object, borrowed; null when empty.
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  /// The object's counter, borrowed; null when empty.
  IPointerCounter* counter() const { return counter_; }

 private:
  T* object_ = nullptr;
  IPointerCounter* counter_ = nullptr;
};

}  // namespace quorvane::platform::core::memory
