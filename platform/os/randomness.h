#pragma once

#include <cstdint>
#include <span>

namespace quorvane::platform::os {

/// Fills `bytes` from the system's source of randomness. Throws std::system_error if there is none.
void FillRandom(std::span<std::uint8_t> bytes);

}  // namespace quorvane::platform::os
