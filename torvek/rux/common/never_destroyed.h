#pragma once

#include <utility>

namespace rux {

/// Holds a static object whose destructor never runs, so that it still serves a host's exit handlers.
template <class T>
class never_destroyed {
 public:
  template <class... Args>
  constexpr explicit never_destroyed(Args&&... args) : value_(std::forward<Args>(args)...) {}
  never_destroyed(const never_destroyed&) = delete;
  never_destroyed& operator=(const never_destroyed&) = delete;
  constexpr ~never_destroyed() {}

  constexpr T& operator*() { return value_; }
  constexpr T* operator->() { return &value_; }

 private:
  union {
    T value_;
  };
};

}  // namespace rux
