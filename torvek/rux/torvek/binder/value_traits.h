#pragma once

#include <memory>

#include "rux/common/ext_heap.h"
#include "rux/common/heap.h"
#include "rux/common/iarchive.h"
#include "rux/torvek/type.h"

namespace torvek {

/// What the type system does with a native class unless told otherwise: it uses the default constructor and
/// the assignment operator, stores nothing in streams and knows no order. Traits derive from this and hide
/// what differs; they give the class an order by adding `static int compare(const T&, const T&)`.
///
/// Arrays move their elements as bytes, so a class used in one must not point into itself.
template <class T>
struct DefaultValueTraits {
  static constexpr bool kPod = false;

  static void construct(T* place, Type, rux::heap&, rux::ext_heap&) { std::construct_at(place); }
  static void assign(const T& source, T& destination) { destination = source; }
  static void load(rux::archive::reader&, T&, rux::heap&, rux::ext_heap&) {}
  static void save(rux::archive::writer&, const T&) {}
};

/// The operations of T as plain functions. Specialise it, or hand other traits to PrimitiveMethods.
template <class T>
struct ValueTraits : DefaultValueTraits<T> {};

}  // namespace torvek
