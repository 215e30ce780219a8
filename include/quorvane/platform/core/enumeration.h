#pragma once

namespace quorvane::platform::core {

/// A position in a list of pointers `T`, movable both ways. Whoever receives an enumeration deletes it; the
/// elements are borrowed.
template <class T>
class IEnumeration {
 public:
  virtual ~IEnumeration() = default;

  /// Moves to the first element and answers it; null when there is none.
  virtual T First() = 0;

  /// Moves to the last element and answers it; null when there is none.
  virtual T Last() = 0;

  /// The element at the position; null unless IsValid().
  virtual T Current() = 0;

  /// Moves one element on; false when there is none.
  virtual bool Next() = 0;

  /// Moves one element back; false when there is none.
  virtual bool Previous() = 0;

  /// Whether the position is on an element.
  virtual bool IsValid() = 0;
};

}  // namespace quorvane::platform::core
