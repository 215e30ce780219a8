#pragma once

#include <cstdint>
#include <memory>

#include "calyxon4/properties/property_group.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Names a property by its group and its name.
struct PropertySymbolLink {
  /// A number that no copy takes over.
  struct Position {
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

    Position() = default;
    Position(const Position&) {}
    Position& operator=(const Position&) {
      index = kUnknown;
      return *this;
    }

    std::uint32_t index = kUnknown;
  };

  rux::string name;
  std::shared_ptr<PropertyGroup> group;
  std::uint32_t value = 0;
  Position position;
};

}  // namespace quorvane::platform::assets
