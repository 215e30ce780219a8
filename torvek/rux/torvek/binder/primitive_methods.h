#pragma once

#include <memory>

#include "rux/torvek/binder/builtin_traits.h"
#include "rux/torvek/binder/value_traits.h"
#include "rux/torvek/type_methods.h"

namespace torvek {

/// The behaviour of a type whose values are instances of the native type T:
///   TypeAssembler(&PrimitiveMethods<Cell>::instance()).setName("Cell").layout().adoptBy(space);
template <class T, class Traits = ValueTraits<T>>
class PrimitiveMethods final : public TypeMethods {
 public:
  /// Constant-initialised and never destroyed.
  static constexpr const PrimitiveMethods& instance() { return kInstance; }

  void construct(Object object, rux::heap& heap, rux::ext_heap& ext_heap) const override {
    if (object) Traits::construct(static_cast<T*>(object.data()), object.type(), heap, ext_heap);
  }

  void destruct(Object object) const override { std::destroy_at(&object.as<T>()); }

  void assign(ConstObject source, Object destination) const override {
    if (source.data() != destination.data()) Traits::assign(source.as<T>(), destination.as<T>());
  }

  void load(rux::archive::reader& reader, Object object, rux::heap& heap,
            rux::ext_heap& ext_heap) const override {
    Traits::load(reader, object.as<T>(), heap, ext_heap);
  }

  void save(rux::archive::writer& writer, ConstObject source) const override {
    Traits::save(writer, source.as<T>());
  }

  Layout layoutStart() const override {
    return {.size = sizeof(T), .alignment = alignof(T), .pod = Traits::kPod};
  }
  void layoutAddItem(TypeItem, Layout&) const override {}

  const TypeInfoHandle& typeInfoHandle() const override { return TypeInfo<T>::instance(); }

  const TypeComparator* comparator() const override {
    if constexpr (requires(const T& value) { Traits::compare(value, value); }) {
      static constexpr TypeComparator kComparator{
          [](ConstObject a, ConstObject b) { return Traits::compare(a.as<T>(), b.as<T>()); }};
      return &kComparator;
    } else {
      return nullptr;
    }
  }

 private:
  static const PrimitiveMethods kInstance;
};

template <class T, class Traits>
constinit const PrimitiveMethods<T, Traits> PrimitiveMethods<T, Traits>::kInstance{};

}  // namespace torvek
