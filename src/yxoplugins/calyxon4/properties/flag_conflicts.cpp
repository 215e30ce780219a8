#include "calyxon4/properties/flag_conflicts.h"

#include <algorithm>
#include <initializer_list>

#include "calyxon4/properties/property_base.h"

namespace quorvane::platform::assets {

namespace {

using Flags = PropertyFlags;
using Type = PropertyValueType;

constexpr Flags kKnownFlags{0xFFF};
constexpr Flags kUriFlags = Flags::UIDefinition | Flags::Implementation | Flags::TextureURI;

bool IsOneOf(Type type, std::initializer_list<Type> types) {
  return std::ranges::find(types, type) != types.end();
}

bool HasList(Type type) {
  return IsOneOf(type, {Type::String, Type::Uri, Type::Integer, Type::Scalar, Type::Color, Type::Choice});
}

}  // namespace

std::uint32_t CheckFlagConflicts(PropertyFlags flags) {
  std::uint32_t conflicts = 0;
  if (HasAny(flags, ~kKnownFlags)) conflicts |= kUnknownFlagConflict;
  if (HasAll(flags, Flags::ReadOnly | Flags::DefinitionIteratorData)) conflicts |= kGroupConflict;
  if (HasAll(flags, PropertyBase::kConnectionFlags)) conflicts |= kConnectionConflict;
  return conflicts;
}

std::uint32_t CheckPropertyFlagConflicts(PropertyValueType type, PropertyFlags flags) {
  std::uint32_t conflicts = CheckFlagConflicts(flags);
  if (IsOneOf(type, {Type::Texture, Type::Reference}) && !HasAny(flags, PropertyBase::kConnectionFlags)) {
    conflicts |= kConnectionConflict;
  }
  if (HasAny(flags, Flags::AllowMultipleValues) && !HasList(type)) conflicts |= kMultipleValuesConflict;
  if (HasAny(flags, Flags::Distance) && type != Type::Scalar) conflicts |= kDistanceConflict;
  if (HasAny(flags, kUriFlags) && type != Type::Uri) conflicts |= kUriConflict;
  return conflicts;
}

}  // namespace quorvane::platform::assets
