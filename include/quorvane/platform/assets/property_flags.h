#pragma once

#include <cstdint>

namespace quorvane::platform::assets {

/// What a schema says about a property besides its type. The numbers are stored in files.
enum class PropertyFlags : std::uint32_t {
  None = 0,
  /// Listed by the public-only enumeration; changes of its value reach the asset's observers.
  Public = 0x1,
  /// One value shared by a schema and all its assets, and never stored with an asset. Setters still work.
  ReadOnly = 0x2,
  /// The value is a list.
  AllowMultipleValues = 0x4,
  /// Stored with the part of an asset that a definition iterator shows.
  DefinitionIteratorData = 0x8,
  /// The texts are message keys, which `GetLocalized` translates.
  Local = 0x10,
  /// Holds at most one connected asset.
  SingleConnection = 0x20,
  /// Holds one connected asset of each asset type.
  MultipleConnections = 0x40,
  /// A URI that names a user-interface definition.
  UIDefinition = 0x80,
  /// A URI that names an implementation.
  Implementation = 0x100,
  /// A list of paths to one texture image.
  TextureURI = 0x200,
  /// A scalar whose unit has to be a unit of length.
  Distance = 0x400,
  /// Describes the asset instead of its look.
  Metadata = 0x800,
};

constexpr PropertyFlags operator|(PropertyFlags a, PropertyFlags b) {
  return static_cast<PropertyFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr PropertyFlags operator&(PropertyFlags a, PropertyFlags b) {
  return static_cast<PropertyFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr PropertyFlags operator~(PropertyFlags flags) {
  return static_cast<PropertyFlags>(~static_cast<std::uint32_t>(flags));
}
constexpr PropertyFlags& operator|=(PropertyFlags& a, PropertyFlags b) { return a = a | b; }
constexpr PropertyFlags& operator&=(PropertyFlags& a, PropertyFlags b) { return a = a & b; }

/// Whether `flags` contains at least one of `wanted`.
constexpr bool HasAny(PropertyFlags flags, PropertyFlags wanted) {
  return (flags & wanted) != PropertyFlags::None;
}

/// Whether `flags` contains every one of `wanted`.
constexpr bool HasAll(PropertyFlags flags, PropertyFlags wanted) { return (flags & wanted) == wanted; }

}  // namespace quorvane::platform::assets
