#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "calyxon4/properties/property_group.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// What the source of a map entry names.
enum class MapKind : std::uint32_t {
  kInterface = 0,  ///< A property of the simple material.
  kConstant = 1,
  kOperator = 2,  ///< A block whose converter computes the value.
  kBindings = 3,  ///< A block that says which asset to connect.
};

/// Says where one property of a target, or one input of a converter, comes from.
struct MapEntry {
  rux::string source;
  rux::string destination;
  MapKind kind;
};

/// An "operator" element, which computes one value, or a "bindings" element, which fills an asset.
struct ImplementationBlock {
  /// The file's first entry for `destination`, or null.
  const MapEntry* FindEntry(std::string_view destination) const;

  rux::string name;
  rux::string function;  ///< The converter of an operator; the "target" of bindings.
  bool is_operator = false;
  /// By destination; those of one destination in the order of the file.
  std::multimap<rux::string, MapEntry, rux::name_less> entries;
};

/// One rules file: how the properties of the generic material follow from those of a simple one.
struct ImplementationRules {
  /// Null if there is none of that name.
  const ImplementationBlock* FindBlock(std::string_view name) const;

  /// No object if there is none of that name.
  torvek::ConstObject FindConstant(std::string_view name) const;

  PropertyGroup constants;  ///< Plain values, whose types belong to a type registry.
  std::map<rux::string, ImplementationBlock, rux::name_less> blocks;
};

}  // namespace quorvane::platform::assets
