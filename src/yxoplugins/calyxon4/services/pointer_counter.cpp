#include "calyxon4/services/pointer_counter.h"

namespace quorvane::platform::core::memory {

void DefaultPointerCounterImp::releaseWeak() {
  if (--weak_count_ == 0) destroyCounter();
}

bool DefaultPointerCounterImp::tryAddUse() {
  std::uint64_t uses = use_count_;
  while (uses != kGone) {
    if (use_count_.compare_exchange_weak(uses, uses + 1)) return true;
  }
  return false;
}

void DefaultPointerCounterImp::releaseUse() {
  // The last use goes straight to kGone. At 0 in between, another thread could revive and free the counter.
  std::uint64_t uses = use_count_;
  while (!use_count_.compare_exchange_weak(uses, uses == 1 ? kGone : uses - 1)) {
  }
  if (uses != 1) return;
  destroyObject();
  releaseWeak();
}

std::uint64_t DefaultPointerCounterImp::useCount() const {
  const std::uint64_t uses = use_count_;
  return uses == kGone ? 0 : uses;
}

}  // namespace quorvane::platform::core::memory
