#include "platform/os/randomness.h"

#include <sys/random.h>

#include <system_error>

#include "platform/os/system_call.h"

namespace quorvane::platform::os {

void FillRandom(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = Uninterrupted([&] { return ::getrandom(bytes.data(), bytes.size(), 0); });
    if (count < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
    bytes = bytes.subspan(count);
  }
}

}  // namespace quorvane::platform::os
