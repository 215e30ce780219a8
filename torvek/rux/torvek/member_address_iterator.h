#pragma once

#include <cstddef>
#include <cstdint>

#include "rux/torvek/type.h"

namespace torvek {

/// The item index that stands for the whole object.
inline constexpr std::uint64_t kWholeObject = ~std::uint64_t{0};

/// Walks the addresses of the items of a value that starts at `base`.
class MemberAddressIterator {
 public:
  MemberAddressIterator(Type type, const void* base, std::uint64_t index)
      : type_(type), base_(base), index_(index) {}

  /// The index must be below the item count, or kWholeObject, which gives the base.
  const void* operator*() const {
    return index_ == kWholeObject ? base_
                                  : static_cast<const std::byte*>(base_) + type_.item(index_).offset();
  }

  MemberAddressIterator& operator++() {
    ++index_;
    return *this;
  }

  bool operator==(const MemberAddressIterator&) const = default;

 private:
  Type type_;
  const void* base_;
  std::uint64_t index_;
};

}  // namespace torvek
