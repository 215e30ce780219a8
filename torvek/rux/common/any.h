#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

#include "rux/common/concepts.h"
#include "rux/common/exception.h"

namespace rux {

struct bad_any_cast : exception {};

/// One value of any copyable type, or none.
class any {
 public:
  any() = default;

  template <other_than<any> T>
  explicit any(T value) : content_(std::make_unique<holder<T>>(std::move(value))) {}

  any(const any& other) : content_(other.content_ ? other.content_->clone() : nullptr) {}
  any(any&&) noexcept = default;

  any& operator=(any other) noexcept {
    content_ = std::move(other.content_);
    return *this;
  }

  bool empty() const { return !content_; }

  /// The type of the value; void when there is none.
  const std::type_info& type() const { return content_ ? content_->type() : typeid(void); }

 private:
  struct placeholder {
    virtual ~placeholder() = default;
    virtual const std::type_info& type() const = 0;
    virtual std::unique_ptr<placeholder> clone() const = 0;
  };

  template <class T>
  struct holder final : placeholder {
    explicit holder(T value) : held(std::move(value)) {}
    const std::type_info& type() const override { return typeid(T); }
    std::unique_ptr<placeholder> clone() const override { return std::make_unique<holder>(held); }

    T held;
  };

  template <class T>
  friend const T* any_cast(const any* value);

  std::unique_ptr<placeholder> content_;
};

/// The value inside; null if `value` is null or holds no T.
template <class T>
const T* any_cast(const any* value) {
  if (!value || !value->content_ || value->type() != typeid(T)) return nullptr;
  return &static_cast<const any::holder<T>&>(*value->content_).held;
}

/// A copy of the value. Throws bad_any_cast if it is no T.
template <class T>
T any_cast(const any& value) {
  constexpr throw_site kWrongType{"torvek/rux/common/any", 194};
  const T* held = any_cast<T>(&value);
  if (!held) raise<bad_any_cast>(kWrongType);
  return *held;
}

}  // namespace rux
