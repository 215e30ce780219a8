#pragma once

#include <cstdint>

namespace qel {

struct IDesignPropertyUnits {
  /// The unit of a value. Libraries store the number, and may hold numbers that have no name here.
  enum teType : std::uint32_t {
    kNone = 0,
    kMeter = 8193,
    kKilometer = 8201,
    kDecimeter = 8204,
    kCentimeter = 8205,
    kMillimeter = 8206,
    kInch = 8214,
    kFoot = 8215,
    kYard = 8221,
    kMile = 8225,
  };
};

}  // namespace qel
