#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "rux/common/iterator.h"
#include "rux/torvek/member_address_iterator.h"
#include "rux/torvek/object.h"

namespace torvek {

/// A position in an Object or ConstObject: one of its items, the end of them, or the whole. It is its own
/// iterator.
template <class Whole>
class BasicSubObject {
 public:
  using Pointer = decltype(std::declval<Whole>().data());

  /// Not valid.
  BasicSubObject() = default;
  BasicSubObject(Type whole_type, Pointer base, std::uint64_t index)
      : whole_(whole_type, base), index_(index) {}

  static BasicSubObject whole(Whole object) { return at(object, kWholeObject); }
  static BasicSubObject at(Whole object, std::uint64_t index) {
    return {object.type(), object.data(), index};
  }

  Type wholeType() const { return whole_.type(); }
  Pointer base() const { return whole_.data(); }
  std::uint64_t index() const { return index_; }

  bool isWhole() const { return index_ == kWholeObject; }
  /// False without an object, and at the end.
  bool valid() const { return whole_.valid() && (isWhole() || index_ < wholeType().itemCount()); }

  /// Null unless valid.
  Type type() const {
    if (!valid()) return {};
    return isWhole() ? wholeType() : wholeType().item(index_).type();
  }

  /// At the end, the address just past the whole object.
  Pointer data() const {
    if (!whole_.valid()) return nullptr;
    return const_cast<Pointer>(valid() ? *MemberAddressIterator(wholeType(), base(), index_)
                                       : static_cast<const std::byte*>(base()) + wholeType().size());
  }

  Whole asObject() const { return {type(), data()}; }

  /// The whole object's first member of that name; not valid if there is none. Never a base.
  BasicSubObject member(std::string_view name) const {
    const TypeItem item = whole_.valid() ? wholeType().findItem(name) : TypeItem();
    return item ? at(whole_, item.index()) : BasicSubObject();
  }

  const BasicSubObject& operator*() const { return *this; }
  BasicSubObject& operator++() { return *this = at(whole_, index_ + 1); }
  BasicSubObject& operator--() { return *this = at(whole_, index_ - 1); }
  BasicSubObject operator++(int) { return std::exchange(*this, at(whole_, index_ + 1)); }
  BasicSubObject operator--(int) { return std::exchange(*this, at(whole_, index_ - 1)); }

  /// -1, 0 or 1: by base address, then by index.
  friend int compare(const BasicSubObject& a, const BasicSubObject& b) {
    return a.base() == b.base() ? ThreeWay(a.index_, b.index_) : ThreeWay(a.base(), b.base());
  }
  friend bool operator==(const BasicSubObject& a, const BasicSubObject& b) { return compare(a, b) == 0; }

 private:
  Whole whole_;
  std::uint64_t index_ = 0;
};

using SubObject = BasicSubObject<Object>;
using ConstSubObject = BasicSubObject<ConstObject>;
using SubObjIterator = SubObject;
using ConstSubObjIterator = ConstSubObject;

/// Every item of an Object or ConstObject, the bases first.
template <class Whole>
rux::range<BasicSubObject<Whole>> subObjects(Whole object) {
  return {BasicSubObject<Whole>::at(object, 0), BasicSubObject<Whole>::at(object, object.type().itemCount())};
}

}  // namespace torvek
