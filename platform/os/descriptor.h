#pragma once

#include <utility>

namespace quorvane::platform::os {

/// Owns a file descriptor, or none.
class Descriptor {
 public:
  /// Takes what open() answered; a negative `number` is none.
  explicit Descriptor(int number = -1) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}

  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }

  /// Leaves errno as it was, so that a failure's reason outlives the clean-up.
  ~Descriptor();

  int get() const { return number_; }
  explicit operator bool() const { return number_ >= 0; }

 private:
  int number_;
};

}  // namespace quorvane::platform::os
