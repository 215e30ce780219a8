#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quorvane::platform::assets {

/// The base of the counted objects of the property model. A new object has count 0; its maker takes the first
/// reference.
class IntrusiveCounter {
 public:
  IntrusiveCounter() = default;
  IntrusiveCounter(const IntrusiveCounter&) = delete;
  IntrusiveCounter& operator=(const IntrusiveCounter&) = delete;
  virtual ~IntrusiveCounter() = default;

  void AddRef() { ++count_; }

  /// Answers the new count. A host's release too many of an object that outlives count 0 is ignored.
  std::uint64_t Release() {
    if (count_ == 0) return 0;
    if (--count_ > 0) return count_;
    Destroy();
    return 0;
  }

  std::uint64_t ref_count() const { return count_; }

 protected:
  /// Called when the count falls to zero.
  virtual void Destroy() { delete this; }

 private:
  std::uint64_t count_ = 0;
};

/// Holds one reference on an IntrusiveCounter. It may be moved as bytes.
template <class T>
class IntrusivePtr {
 public:
  IntrusivePtr() = default;
  IntrusivePtr(std::nullptr_t) {}

  /// Takes a reference of its own.
  explicit IntrusivePtr(T* object) : object_(object) {
    if (object_) counter().AddRef();
  }

  IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.object_) {}
  IntrusivePtr(IntrusivePtr&& other) noexcept : object_(other.Detach()) {}

  template <std::derived_from<T> Derived>
  IntrusivePtr(IntrusivePtr<Derived> other) : object_(other.Detach()) {}

  /// The old object loses its reference last, so it may be what keeps the new one alive.
  IntrusivePtr& operator=(IntrusivePtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  ~IntrusivePtr() {
    if (object_) counter().Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  /// Passes the reference on to the caller.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(object_, nullptr); }

  friend bool operator==(const IntrusivePtr&, const IntrusivePtr&) = default;

 private:
  IntrusiveCounter& counter() const { return *object_; }

  T* object_ = nullptr;
};

template <class T, class... Args>
IntrusivePtr<T> MakeCounted(Args&&... args) {
  return IntrusivePtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace quorvane::platform::assets
