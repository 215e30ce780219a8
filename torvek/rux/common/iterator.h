#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "rux/common/concepts.h"

namespace rux {

template <class T>
struct const_itr_traits {
  using value_type = T;
  using reference = const T&;
  using pointer = const T*;
};

/// The room inside an IteratorT. A concrete iterator that fits is copied without allocating.
struct iterator_storage {
  alignas(void*) std::byte bytes[40];
};

/// What an IteratorT needs of the iterator it hides.
template <class Traits>
class IteratorImpBase {
 public:
  virtual typename Traits::pointer deref() const = 0;
  virtual void increment() = 0;
  virtual void decrement() = 0;

  /// A copy, in `storage` if it fits. It is ended by destroy().
  virtual IteratorImpBase* clone(iterator_storage& storage) const = 0;
  virtual void destroy() noexcept = 0;

  /// `other` has the same dynamic type.
  virtual bool equals(const IteratorImpBase& other) const = 0;
  virtual void swap(IteratorImpBase& other) = 0;

 protected:
  ~IteratorImpBase() = default;
};

/// Hides an `Imp`: anything copyable with *, ++ and ==, and with -- if it can step back. Its * may answer
/// a reference to the element or a new value.
template <class Traits, class Imp>
class IteratorImp final : public IteratorImpBase<Traits> {
  using Base = IteratorImpBase<Traits>;
  using Value = typename Traits::value_type;
  using Result = decltype(*std::declval<const Imp&>());

 public:
  static Base* create(const Imp& position, iterator_storage& storage) {
    if constexpr (fits()) {
      return new (storage.bytes) IteratorImp(position);
    } else {
      return new IteratorImp(position);
    }
  }

  typename Traits::pointer deref() const override {
    if constexpr (kRefersToElement) {
      return std::addressof(*position_);
    } else {
      return std::addressof(made_.emplace(*position_));
    }
  }

  void increment() override { ++position_; }

  void decrement() override {
    if constexpr (requires(Imp & position) { --position; }) --position_;
  }

  Base* clone(iterator_storage& storage) const override { return create(position_, storage); }

  void destroy() noexcept override {
    if constexpr (fits()) {
      this->~IteratorImp();
    } else {
      delete this;
    }
  }

  bool equals(const Base& other) const override {
    return position_ == static_cast<const IteratorImp&>(other).position_;
  }

  void swap(Base& other) override { std::swap(position_, static_cast<IteratorImp&>(other).position_); }

 private:
  struct nothing {};

  static constexpr bool kRefersToElement =
      std::is_lvalue_reference_v<Result> && std::is_same_v<std::remove_cvref_t<Result>, Value>;

  static constexpr bool fits() {
    static_assert(alignof(IteratorImp) <= alignof(iterator_storage));
    return sizeof(IteratorImp) <= sizeof(iterator_storage);
  }

  explicit IteratorImp(const Imp& position) : position_(position) {}

  Imp position_;
  [[no_unique_address]] mutable std::conditional_t<kRefersToElement, nothing, std::optional<Value>> made_;
};

/// An iterator over any listing. It must not outlive the container, and an element may live in the iterator:
/// copy it to keep it beyond the next use of that iterator. Forward-only listings ignore `--`.
template <class Traits>
class IteratorT {
 public:
  using iterator_category = std::input_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = typename Traits::value_type;
  using reference = typename Traits::reference;
  using pointer = typename Traits::pointer;

  /// Equal only to other empty iterators.
  IteratorT() = default;

  template <other_than<IteratorT> Imp>
  explicit IteratorT(const Imp& position) : imp_(IteratorImp<Traits, Imp>::create(position, storage_)) {}

  IteratorT(const IteratorT& other) { become(other); }

  IteratorT& operator=(const IteratorT& other) {
    if (this != &other) become(other);
    return *this;
  }

  ~IteratorT() { reset(); }

  reference operator*() const { return *imp_->deref(); }
  pointer operator->() const { return imp_->deref(); }

  IteratorT& operator++() {
    imp_->increment();
    return *this;
  }
  IteratorT operator++(int) {
    IteratorT before(*this);
    ++*this;
    return before;
  }
  IteratorT& operator--() {
    imp_->decrement();
    return *this;
  }

  /// Iterators over different kinds of listing are unequal.
  friend bool operator==(const IteratorT& a, const IteratorT& b) {
    return a.imp_ == b.imp_ || (a.same_kind(b) && a.imp_->equals(*b.imp_));
  }

  friend void swap(IteratorT& a, IteratorT& b) {
    if (a.same_kind(b)) return a.imp_->swap(*b.imp_);
    const IteratorT held(a);
    a = b;
    b = held;
  }

 private:
  bool same_kind(const IteratorT& other) const {
    return imp_ && other.imp_ && typeid(*imp_) == typeid(*other.imp_);
  }

  void reset() noexcept {
    if (imp_) std::exchange(imp_, nullptr)->destroy();
  }

  void become(const IteratorT& other) {
    reset();
    if (other.imp_) imp_ = other.imp_->clone(storage_);
  }

  iterator_storage storage_;
  IteratorImpBase<Traits>* imp_ = nullptr;
};

/// A listing of T, whatever container it comes from.
template <class T>
class range {
 public:
  using value_type = T;
  using iterator = IteratorT<const_itr_traits<T>>;
  using const_iterator = iterator;

  range() = default;

  template <class Imp>
  range(const Imp& first, const Imp& last) : begin_(first), end_(last) {}

  iterator begin() const { return begin_; }
  iterator end() const { return end_; }
  bool empty() const { return begin_ == end_; }

 private:
  iterator begin_;
  iterator end_;
};

}  // namespace rux
