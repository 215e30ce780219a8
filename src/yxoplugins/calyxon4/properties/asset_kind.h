#pragma once

#include <cstdint>

namespace quorvane::platform::assets {

/// The numbers are stored in a library's table of contents.
enum class AssetKind : std::uint32_t { kSchema = 0, kDefinition = 1, kInstance = 2 };

}  // namespace quorvane::platform::assets
