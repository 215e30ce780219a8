#pragma once

#include <functional>

namespace torvek {

/// -1, 0 or 1 by `<`. Values that are unordered, such as a NaN and anything, give 0.
template <class T>
constexpr int ThreeWay(const T& a, const T& b) {
  constexpr std::less<T> kLess;
  if (kLess(a, b)) return -1;
  return kLess(b, a) ? 1 : 0;
}

/// What all handles share: one pointer to a record that somebody else owns. A null handle designates nothing
/// and may only be tested and compared.
template <class Imp>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr explicit Handle(Imp* imp) : imp_(imp) {}

  constexpr bool valid() const { return imp_ != nullptr; }
  constexpr explicit operator bool() const { return valid(); }
  constexpr Imp* imp() const { return imp_; }

  /// -1, 0 or 1 by the address of the record, null first.
  int compare(Handle other) const { return ThreeWay(imp_, other.imp_); }
  friend constexpr bool operator==(Handle, Handle) = default;

 private:
  Imp* imp_ = nullptr;
};

}  // namespace torvek
