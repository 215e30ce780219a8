/*
 * Fills the buffer piece by piece: getrandom() may deliver fewer bytes than asked, so each round
 * asks only for the part still unfilled.
 */
#include "platform/os/randomness.h"

#include <sys/random.h>

#include "platform/os/system_call.h"
#include "platform/os/system_failure.h"

namespace quorvane::platform::os {

void FillRandom(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = Uninterrupted([&] { return ::getrandom(bytes.data(), bytes.size(), 0); });
    if (count < 0) throw SystemFailure("getrandom");
    bytes = bytes.subspan(count);
  }
}

}  // namespace quorvane::platform::os
