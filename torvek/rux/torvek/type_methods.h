#pragma once

#include <cstdint>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/common/iarchive.h"
#include "rux/torvek/object.h"
#include "rux/torvek/type_info.h"

namespace torvek {

/// The state of a layout while items are added to it.
struct Layout {
  std::uint64_t size = 0;
  std::uint64_t running = 0;
  std::uint64_t alignment = 1;
  bool pod = true;
};

struct TypeComparator {
  /// -1 if `a` orders before `b`, 1 if after, else 0. Null counts as having no comparator.
  int (*compare)(ConstObject a, ConstObject b) = nullptr;
};

/// How the values of a type are laid out, made, copied and stored, in memory that someone else allocates.
/// This class itself is the behaviour of composites, which hands every operation on to the items;
/// PrimitiveMethods overrides it for native types.
///
/// Behaviour objects have no state, no owner and a trivial destructor, so they still work for a host that
/// shuts the library down from an exit handler.
class TypeMethods {
 public:
  /// The behaviour of composites.
  static const TypeMethods& composite();

  /// Makes a value in uninitialised bytes. After a failure there is nothing to destruct.
  virtual void construct(Object object, rux::heap& heap, rux::ext_heap& ext_heap) const;
  /// Releases what the value holds, but not its bytes.
  virtual void destruct(Object object) const;
  /// Copies onto a constructed value of the same type.
  virtual void assign(ConstObject source, Object destination) const;
  /// Overwrites a constructed value. Throws read_failed if the stream ends early.
  virtual void load(rux::archive::reader& reader, Object object, rux::heap& heap,
                    rux::ext_heap& ext_heap) const;
  /// A composite is the encodings of its items, with nothing before, between or after them.
  virtual void save(rux::archive::writer& writer, ConstObject source) const;

  /// The layout of a value without items.
  virtual Layout layoutStart() const;
  /// Makes `layout` end with `item`. An item without a laid-out type makes it unknown for good.
  virtual void layoutAddItem(TypeItem item, Layout& layout) const;

  virtual const TypeInfoHandle& typeInfoHandle() const;
  /// Null if values have no order, as composites have none.
  virtual const TypeComparator* comparator() const;

 protected:
  ~TypeMethods() = default;
};

}  // namespace torvek
