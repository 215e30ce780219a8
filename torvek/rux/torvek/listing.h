#pragma once

#include <type_traits>

#include "rux/common/iterator.h"

namespace torvek {

/// Walks a container and yields what `kPresent` makes of each element.
template <class Position, auto kPresent>
class ListingIterator {
 public:
  explicit ListingIterator(Position position) : position_(position) {}

  auto operator*() const { return kPresent(*position_); }
  void operator++() { ++position_; }
  void operator--() { --position_; }
  bool operator==(const ListingIterator&) const = default;

 private:
  Position position_;
};

/// The elements of `container`, in place, as what `kPresent` makes of them.
template <auto kPresent, class Container>
auto Listing(const Container& container) {
  using Iterator = ListingIterator<typename Container::const_iterator, kPresent>;
  using Element = std::invoke_result_t<decltype(kPresent), typename Container::const_reference>;
  return rux::range<Element>(Iterator(container.begin()), Iterator(container.end()));
}

}  // namespace torvek
