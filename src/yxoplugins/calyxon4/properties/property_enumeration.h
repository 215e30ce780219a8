#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "calyxon4/properties/property_base.h"
#include "quorvane/platform/core/enumeration.h"

namespace quorvane::platform::assets {

/// Walks the groups of an asset as one list in name order. A name that two groups have is met twice, first in
/// the group of the element before it if that is one of them.
///
/// Each move answers whether it ended on an element. After one that did not, only First and Last move again.
class SortedMultiGroupMergeIterator {
 public:
  explicit SortedMultiGroupMergeIterator(const PropertyTableImp& asset) : asset_(&asset) {}

  bool First();
  bool Last();
  bool Next();
  bool Previous();

  /// Null unless on an element.
  PropertyBase* Current() const;

 private:
  enum class Direction { kForwards, kBackwards };

  /// The entry of a group that a move in that direction would meet first, or null.
  const PropertyGroup::Entry* Candidate(GroupId id, Direction direction) const;
  bool Step(GroupId preferred, Direction direction);
  std::size_t& passed(GroupId id) { return passed_[static_cast<std::size_t>(id)]; }

  const PropertyTableImp* asset_;
  /// For each group, how many of its entries lie before the current element.
  std::array<std::size_t, PropertyGroupCount()> passed_{};
  std::optional<GroupId> current_;
};

struct SelectPublic {
  bool operator()(const PropertyBase& property) const {
    return !public_only || property.Has(PropertyFlags::Public);
  }

  bool public_only;
};

/// The enumeration that the host gets. T is a pointer to IProperty, const or not.
template <class T>
class FilterIterator final : public core::IEnumeration<T> {
 public:
  FilterIterator(const PropertyTableImp& asset, SelectPublic selector) : inner_(asset), selector_(selector) {
    First();
  }

  T First() override { return inner_.First() && (Selected() || Next()) ? Current() : nullptr; }
  T Last() override { return inner_.Last() && (Selected() || Previous()) ? Current() : nullptr; }
  T Current() override { return inner_.Current(); }
  bool IsValid() override { return Current() != nullptr; }

  bool Next() override {
    while (inner_.Next()) {
      if (Selected()) return true;
    }
    return false;
  }

  bool Previous() override {
    while (inner_.Previous()) {
      if (Selected()) return true;
    }
    return false;
  }

 private:
  bool Selected() const { return selector_(*inner_.Current()); }

  SortedMultiGroupMergeIterator inner_;
  SelectPublic selector_;
};

}  // namespace quorvane::platform::assets
