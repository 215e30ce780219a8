#pragma once

#include <concepts>
#include <cstring>
#include <type_traits>

#include "rux/common/archive/binary.h"
#include "rux/common/archive/string.h"
#include "rux/common/buffer.h"
#include "rux/common/string.h"
#include "rux/torvek/array.h"
#include "rux/torvek/binder/value_traits.h"
#include "rux/torvek/values.h"

// The operations of the values behind the ".sys." types.
namespace torvek {

/// Plain data that starts as zero bytes, is stored as its memory image and is ordered by `<`.
template <class T>
struct PlainValueTraits {
  static constexpr bool kPod = true;

  static void construct(T* place, Type, rux::heap&, rux::ext_heap&) { std::memset(place, 0, sizeof(T)); }
  static void assign(const T& source, T& destination) { std::memcpy(&destination, &source, sizeof(T)); }
  static void load(rux::archive::reader& reader, T& value, rux::heap&, rux::ext_heap&) {
    value = rux::archive::load_value<T>(reader);
  }
  static void save(rux::archive::writer& writer, const T& value) { rux::archive::save_value(writer, value); }
  static int compare(const T& a, const T& b) { return ThreeWay(a, b); }
};

template <class T, class... Candidates>
concept OneOf = (std::same_as<T, Candidates> || ...);

template <class T>
concept PlainValue =
    std::is_arithmetic_v<T> || OneOf<T, Long, ULong, void*, Color3, Color4, Vector3, Vector4, Matrix44>;

template <PlainValue T>
struct ValueTraits<T> : PlainValueTraits<T> {};

/// Any byte but zero loads as true.
template <>
struct ValueTraits<bool> : PlainValueTraits<bool> {
  static void load(rux::archive::reader& reader, bool& value, rux::heap&, rux::ext_heap&) {
    value = rux::archive::load_u8(reader) != 0;
  }
  static void save(rux::archive::writer& writer, bool value) { rux::archive::save_u8(writer, value ? 1 : 0); }
};

/// Stored without the padding between its fields.
template <>
struct ValueTraits<UnitsValue> : PlainValueTraits<UnitsValue> {
  static void load(rux::archive::reader& reader, UnitsValue& value, rux::heap&, rux::ext_heap&) {
    torvek::load(reader, value);
  }
  static void save(rux::archive::writer& writer, const UnitsValue& value) { torvek::save(writer, value); }
};

/// Not stored: a loaded handle keeps its value.
template <>
struct ValueTraits<Type> : DefaultValueTraits<Type> {
  static int compare(Type a, Type b) { return a.compare(b); }
};

/// Starts on the default heap, whatever heap its object is on.
template <>
struct ValueTraits<rux::string> : DefaultValueTraits<rux::string> {
  static void load(rux::archive::reader& reader, rux::string& value, rux::heap&, rux::ext_heap&) {
    rux::archive::load_string(reader, value);
  }
  static void save(rux::archive::writer& writer, const rux::string& value) {
    rux::archive::save_string(writer, value);
  }
  static int compare(const rux::string& a, const rux::string& b) { return ThreeWay(a, b); }
};

/// Starts on the default heap. Stored as a 32-bit count and the bytes; ordered by unsigned bytes.
template <>
struct ValueTraits<rux::buffer> : DefaultValueTraits<rux::buffer> {
  static void load(rux::archive::reader& reader, rux::buffer& value, rux::heap&, rux::ext_heap&);
  static void save(rux::archive::writer& writer, const rux::buffer& value);
  static int compare(const rux::buffer& a, const rux::buffer& b);
};

/// The element type is the first argument of the array's own type.
template <>
struct ValueTraits<Array> : DefaultValueTraits<Array> {
  static void construct(Array* place, Type type, rux::heap& heap, rux::ext_heap& ext_heap) {
    std::construct_at(place, heap, ext_heap, Type(type.imp()->args.front().type));
  }
  static void load(rux::archive::reader& reader, Array& value, rux::heap& heap, rux::ext_heap& ext_heap) {
    torvek::load(reader, value, heap, ext_heap);
  }
  static void save(rux::archive::writer& writer, const Array& value) { torvek::save(writer, value); }
  static int compare(const Array& a, const Array& b) { return torvek::compare(a, b); }
};

}  // namespace torvek
