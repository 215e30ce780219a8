/*
 * Merges the name-sorted groups of an asset into one walk without building a list. For each group,
 * passed_ counts the entries before the current element, so the candidate forwards is at that
 * index and the one backwards just below it. Step chooses among the candidates. First or Last must
 * be called before the other moves.
 */
#include "calyxon4/properties/property_enumeration.h"

namespace quorvane::platform::assets {

bool SortedMultiGroupMergeIterator::First() {
  passed_ = {};
  return Step(GroupId::kInstance, Direction::kForwards);
}

bool SortedMultiGroupMergeIterator::Last() {
  for (const GroupId id : kAllGroups) passed(id) = asset_->Group(id).size();
  return Step(GroupId::kInstance, Direction::kBackwards);
}

bool SortedMultiGroupMergeIterator::Next() {
  if (!current_) return false;
  // The current entry must be counted as passed, or Step would find it again.
  ++passed(*current_);
  return Step(*current_, Direction::kForwards);
}

bool SortedMultiGroupMergeIterator::Previous() { return current_ && Step(*current_, Direction::kBackwards); }

PropertyBase* SortedMultiGroupMergeIterator::Current() const {
  const PropertyGroup::Entry* entry = current_ ? Candidate(*current_, Direction::kForwards) : nullptr;
  return entry ? &entry->property() : nullptr;
}

const PropertyGroup::Entry* SortedMultiGroupMergeIterator::Candidate(GroupId id, Direction direction) const {
  const PropertyGroup& group = asset_->Group(id);
  const std::size_t count = passed_[static_cast<std::size_t>(id)];
  if (direction == Direction::kForwards) return count < group.size() ? &group[count] : nullptr;
  // The upper limit matters if the group has shrunk since its entries were counted.
  return count > 0 && count <= group.size() ? &group[count - 1] : nullptr;
}

bool SortedMultiGroupMergeIterator::Step(GroupId preferred, Direction direction) {
  const bool forwards = direction == Direction::kForwards;
  GroupId chosen = preferred;
  const PropertyGroup::Entry* nearest = Candidate(preferred, direction);
  for (const GroupId id : kAllGroups) {
    const PropertyGroup::Entry* entry = id == preferred ? nullptr : Candidate(id, direction);
    // The strict comparison lets the preferred group win a tie. If two groups have "b", the walk
    // meets it first in the group it is already in, then in the other.
    if (entry && (!nearest || (forwards ? entry->name < nearest->name : entry->name > nearest->name))) {
      nearest = entry;
      chosen = id;
    }
  }
  current_ = nearest ? std::optional(chosen) : std::nullopt;
  // The entry now reached no longer lies before the current element. From count 3 the move lands
  // on index 2, and with the count at 2 Current finds it there.
  if (nearest && !forwards) --passed(chosen);
  return nearest != nullptr;
}

}  // namespace quorvane::platform::assets
