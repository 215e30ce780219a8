#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/properties/group_id.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/services/text.h"

// A record holds no names and no types: only one field for each property of a schema's group, in the order of
// that group. This says what a field consists of, for the reader and the writer alike.
namespace quorvane::platform::assets {

/// Two copies of one schema may disagree on which record holds a property.
constexpr GroupId OtherStoredGroup(GroupId group) {
  return group == GroupId::kInstance ? GroupId::kDefinitionIterator : GroupId::kInstance;
}

/// Whether the record of `group` has a field for the property `name`.
constexpr bool HasField(GroupId group, std::string_view name) {
  return group != GroupId::kInstance || !IsMapChannelName(name);
}

enum class ValueForm {
  kNone,        ///< The property has only connections.
  kPlain,       ///< The encoding of its data.
  kUri,         ///< The same, once the files that it names are embedded.
  kTextureUri,  ///< A flag byte; then a file name of the texture library if it is set, else as kUri.
};

inline ValueForm ValueFormOf(const PropertyBase& property, GroupId group) {
  switch (property.GetType()) {
    case PropertyValueType::Reference:
    case PropertyValueType::Texture: return ValueForm::kNone;
    case PropertyValueType::Uri:
      return group == GroupId::kInstance && property.Has(PropertyFlags::TextureURI) ? ValueForm::kTextureUri
                                                                                    : ValueForm::kUri;
    default: return ValueForm::kPlain;
  }
}

/// Whether the names of the connected assets follow the value.
inline bool HasConnectionBlock(const PropertyBase& property, GroupId group) {
  return group == GroupId::kInstance && property.IsConnectable();
}

/// The fault of an asset that IsDamaged() which tells the most: kDamaged if a record could not be read in
/// full, else kShared. Nothing for a sound asset.
inline std::optional<RecordState> DamageOf(const PropertyTableImp& asset) {
  std::optional<RecordState> damage;
  for (const GroupId id : kStoredGroups) {
    const RecordState state = asset.record_state(id);
    if (state == RecordState::kDamaged) return state;
    if (IsDamaged(state)) damage = state;
  }
  return damage;
}

/// Whether one of the asset's records did not decode exactly, so that the library holds more than the asset,
/// or may be another asset's too; or the asset is a copy of one like that, with the same fault.
inline bool IsDamaged(const PropertyTableImp& asset) { return DamageOf(asset).has_value(); }

}  // namespace quorvane::platform::assets
