/*
 * Keeps free blocks as a map from range start to range end, merging neighbours on insertion and
 * cutting blocks off the front of the lowest range that is large enough.
 */
#include "calyxon4/storage/free_block_set.h"

#include <algorithm>
#include <iterator>

namespace quorvane::platform::assets {

bool FreeBlockSet::Contains(BlockNumber block) const {
  const auto above = ranges_.upper_bound(block);
  // Only the last range that starts at or before `block` can hold it.
  return above != ranges_.begin() && block < std::prev(above)->second;
}

void FreeBlockSet::Add(BlockNumber block) {
  const auto above = ranges_.upper_bound(block);
  const bool joins_below = above != ranges_.begin() && std::prev(above)->second == block;
  const auto range = joins_below ? std::prev(above) : ranges_.emplace_hint(above, block, block);
  ++range->second;
  // With ranges 3 to 5 and 6 to 8, ends excluded, adding 5 makes 3 to 6, which now touches the
  // next and becomes 3 to 8.
  if (above != ranges_.end() && above->first == range->second) {
    range->second = above->second;
    ranges_.erase(above);
  }
}

std::optional<BlockNumber> FreeBlockSet::TakeFirstFit(std::uint64_t count) {
  const auto fits = [count](const Ranges::value_type& range) { return range.second - range.first >= count; };
  const auto range = std::ranges::find_if(ranges_, fits);
  if (range == ranges_.end()) return std::nullopt;

  const auto [first, end] = *range;
  const auto rest = static_cast<BlockNumber>(first + count);
  // Taking 2 from 3 to 8 answers 3 and leaves 5 to 8; an exact fit leaves nothing.
  if (rest < end) ranges_.emplace_hint(std::next(range), rest, end);
  ranges_.erase(range);
  return first;
}

}  // namespace quorvane::platform::assets
