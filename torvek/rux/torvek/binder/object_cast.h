#pragma once

#include "rux/torvek/object.h"
#include "rux/torvek/type_methods.h"

namespace torvek {

/// True if the values of `type` are instances of exactly T; false for the null type.
template <class T>
bool IsNativeType(Type type) {
  return type && TypeInfo<T>::instance().isSameType(type.methods()->typeInfoHandle());
}

/// The value if it is exactly a T; null for any other, and for no object.
template <class T>
T* object_cast(Object object) {
  return IsNativeType<T>(object.type()) ? static_cast<T*>(object.data()) : nullptr;
}

template <class T>
const T* object_cast(ConstObject object) {
  return IsNativeType<T>(object.type()) ? static_cast<const T*>(object.data()) : nullptr;
}

}  // namespace torvek
