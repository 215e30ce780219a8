#pragma once

#include <typeinfo>

namespace torvek {

/// The identity of the native type behind the values of a Type.
class TypeInfoHandle {
 public:
  virtual bool isSameType(const TypeInfoHandle& other) const = 0;

 protected:
  ~TypeInfoHandle() = default;
};

/// The identity of T. TypeInfo<void> stands for no native type.
template <class T>
class TypeInfo final : public TypeInfoHandle {
 public:
  /// Constant-initialised and never destroyed.
  static const TypeInfo& instance() {
    static constexpr TypeInfo kInstance{};
    return kInstance;
  }

  bool isSameType(const TypeInfoHandle& other) const override {
    return &other == this || typeid(other) == typeid(TypeInfo);
  }
};

}  // namespace torvek
