#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace quorvane::platform::assets {

using BlockNumber = std::uint32_t;

/// The free blocks of a record store, as ranges that neither overlap nor touch.
class FreeBlockSet {
 public:
  /// From a range's first block to one past its last.
  using Ranges = std::map<BlockNumber, BlockNumber>;

  bool Contains(BlockNumber block) const;

  /// `block` is not in the set yet.
  void Add(BlockNumber block);

  /// Takes `count` blocks off the front of the lowest range that has as many, and answers the first of them.
  /// Ranges are never combined. The identifiers in stored libraries follow from this rule.
  std::optional<BlockNumber> TakeFirstFit(std::uint64_t count);

  const Ranges& ranges() const { return ranges_; }

 private:
  Ranges ranges_;
};

}  // namespace quorvane::platform::assets
