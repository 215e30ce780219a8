#pragma once

#include <utility>

namespace rux {

/// Runs an action, which must not throw, when the scope is left by any way, unless dismissed before.
template <class Action>
class [[nodiscard]] scope_exit {
 public:
  explicit scope_exit(Action action) : action_(std::move(action)) {}
  scope_exit(const scope_exit&) = delete;
  scope_exit& operator=(const scope_exit&) = delete;
  ~scope_exit() {
    if (armed_) action_();
  }

  void dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace rux
