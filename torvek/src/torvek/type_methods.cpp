/*
 * Supplies the default behaviour of types made up of items: each operation walks the items and
 * passes the work to the methods of the item's own type. Plain-data types take shortcuts when
 * destroyed or assigned. The layout functions build up size, alignment and the pod flag one item
 * at a time.
 */
#include "rux/torvek/type_methods.h"

#include <algorithm>
#include <cstring>

namespace torvek {
namespace {

class CompositeMethods final : public TypeMethods {};

constinit const CompositeMethods kCompositeMethods{};

// Destroys in reverse order of construction: a count of 3 handles items 2, 1 and 0. Items of pod
// type need no call.
void DestructFirstItems(Object object, std::uint64_t count) {
  while (count > 0) {
    const Object part = object.item(--count);
    if (!part.type().isPod()) part.type().methods()->destruct(part);
  }
}

}  // namespace

const TypeMethods& TypeMethods::composite() { return kCompositeMethods; }

void TypeMethods::construct(Object object, rux::heap& heap, rux::ext_heap& ext_heap) const {
  // Declared outside the try block so that the handler knows how far construction came. If item 2
  // throws, done is 2 and items 1 and 0 are destroyed; the failed item has to clean up after
  // itself.
  std::uint64_t done = 0;
  try {
    for (const std::uint64_t count = object.type().itemCount(); done < count; ++done) {
      const Object part = object.item(done);
      part.type().methods()->construct(part, heap, ext_heap);
    }
  } catch (...) {
    DestructFirstItems(object, done);
    throw;
  }
}

void TypeMethods::destruct(Object object) const {
  if (!object.type().isPod()) DestructFirstItems(object, object.type().itemCount());
}

void TypeMethods::assign(ConstObject source, Object destination) const {
  if (source.type().isPod()) {
    // memmove allows source and destination to overlap. The size is that of the source type, so
    // the destination must have at least as many bytes.
    std::memmove(destination.data(), source.data(), source.type().size());
    return;
  }
  for (std::uint64_t index = 0, count = source.type().itemCount(); index < count; ++index) {
    const Object part = destination.item(index);
    part.type().methods()->assign(source.item(index), part);
  }
}

void TypeMethods::load(rux::archive::reader& reader, Object object, rux::heap& heap,
                       rux::ext_heap& ext_heap) const {
  // No item count or names are stored, so loading must visit the items in the same order and
  // number as save() did.
  for (std::uint64_t index = 0, count = object.type().itemCount(); index < count; ++index) {
    const Object part = object.item(index);
    part.type().methods()->load(reader, part, heap, ext_heap);
  }
}

void TypeMethods::save(rux::archive::writer& writer, ConstObject source) const {
  for (std::uint64_t index = 0, count = source.type().itemCount(); index < count; ++index) {
    const ConstObject part = source.item(index);
    part.type().methods()->save(writer, part);
  }
}

Layout TypeMethods::layoutStart() const { return {}; }

void TypeMethods::layoutAddItem(TypeItem item, Layout& layout) const {
  // An unknown size is final for this pass: later items can't make it known again.
  if (layout.size == kUnknownSize) return;
  if (!item.isTypeLaidOut()) {
    layout.size = layout.running = layout.alignment = kUnknownSize;
    return;
  }
  const Type type = item.type();
  // Brings the item to a multiple of its alignment. At size 5 with alignment 4 this is (4 - 1) % 4
  // = 3; at size 8 the outer remainder turns 4 into 0. The alignment must not be zero.
  const std::uint64_t padding = (type.alignment() - layout.size % type.alignment()) % type.alignment();
  layout.size += padding + type.size();
  layout.running = layout.size;
  layout.alignment = std::max(layout.alignment, type.alignment());
  layout.pod = layout.pod && type.isPod();
}

const TypeInfoHandle& TypeMethods::typeInfoHandle() const { return TypeInfo<void>::instance(); }

const TypeComparator* TypeMethods::comparator() const { return nullptr; }

}  // namespace torvek
