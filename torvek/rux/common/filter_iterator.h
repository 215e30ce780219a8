#pragma once

#include <utility>

namespace rux {

/// Walks [first, last), passing over the elements that `Predicate` rejects. It can be put into a rux::range.
template <class Iterator, class Predicate>
class filter_iterator {
 public:
  filter_iterator(Iterator first, Iterator last, Predicate accepts)
      : current_(std::move(first)), last_(std::move(last)), accepts_(std::move(accepts)) {
    skip_rejected();
  }

  decltype(auto) operator*() const { return *current_; }

  filter_iterator& operator++() {
    ++current_;
    skip_rejected();
    return *this;
  }

  friend bool operator==(const filter_iterator& a, const filter_iterator& b) {
    return a.current_ == b.current_;
  }

 private:
  void skip_rejected() {
    while (current_ != last_ && !accepts_(*current_)) ++current_;
  }

  Iterator current_;
  Iterator last_;
  Predicate accepts_;
};

}  // namespace rux
