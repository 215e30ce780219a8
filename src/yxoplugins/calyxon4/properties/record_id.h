#pragma once

#include <cstdint>

namespace quorvane::platform::assets {

/// Names a record of a record store by its first block.
enum class RecordId : std::uint32_t {};

inline constexpr RecordId kNoRecord{0xFFFFFFFF};

}  // namespace quorvane::platform::assets
