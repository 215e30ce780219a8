#pragma once

#include <array>
#include <cstdint>

#include "quorvane/platform/core/string.h"

namespace quorvane::platform::core {

/// A random (version 4) UUID.
class QELUUID {
 public:
  /// Draws a new identifier from the system's randomness, so it also differs between processes.
  QELUUID();

  /// The 36 characters "314DE259-5443-4621-BFBD-1730C6CC9AE9", between '{' and '}' if `braces`.
  string::UTF8String uuid(bool braces) const;

 private:
  std::array<std::uint8_t, 16> bytes_;
};

}  // namespace quorvane::platform::core
