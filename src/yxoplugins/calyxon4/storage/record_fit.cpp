/*
 * Finds the first property of an asset that records laid out by a given schema could not give
 * back. Each property is paired with the schema's declaration of the same name, then its value and
 * its connections are judged apart. The rules mirror the choices of RecordWriter::WriteFields(),
 * so a change to either needs a matching change to the other.
 */
#include "calyxon4/storage/record_fit.h"

#include <algorithm>

#include "calyxon4/storage/group_cursor.h"
#include "calyxon4/storage/property_texts.h"
#include "calyxon4/storage/record_fields.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

rux::buffer EncodingOf(const PropertyBase& property) {
  rux::buffer bytes;
  rux::archive::buffer_out out(bytes);
  property.data().save(out);
  return bytes;
}

bool HasValue(const PropertyBase& property, GroupId group) {
  return ValueFormOf(property, group) != ValueForm::kNone;
}

// Equal types are written as they are, and a property with only connections has no value to lose.
// Otherwise only texts convert: a list of two paths does not fit a single declared text, which
// would keep just the first, while a list of one does.
bool ValueFits(PropertyBase& own, GroupId group, PropertyBase& declared) {
  if (torvek::HaveSameType(own.data(), declared.data()) || !HasValue(own, group)) return true;
  return HoldsTexts(own) && HoldsTexts(declared) &&
         (declared.List<rux::string>() || TextsOf(own).size() <= 1);
}

/// Whether a property without a field is as the asset's own schema gives it.
bool HasItsDefault(const PropertyBase& own, GroupId group, const PropertyTableImp& asset) {
  if (!own.links().empty()) return false;
  if (!HasValue(own, group)) return true;
  // Without a schema there is nothing to compare with, so the value counts as changed.
  const PropertyBase* origin = asset.schema() ? asset.schema()->FindInGroup(group, own.name()) : nullptr;
  return origin && torvek::HaveSameType(own.data(), origin->data()) &&
         std::ranges::equal(EncodingOf(own), EncodingOf(*origin));
}

/// `declared` is the schema's property of that name in the same group, if it has one.
bool Fits(PropertyBase& own, GroupId group, PropertyBase* declared, const PropertyTableImp& asset,
          const PropertyTableImp& schema) {
  GroupId field_group = group;
  // The writer also looks in the asset's other group, but only when the field's own group lacks
  // the name. If the asset has the name in both groups, that other property fills the field, and
  // this one must pass as a default.
  if (!declared && !asset.FindInGroup(OtherStoredGroup(group), own.name())) {
    field_group = OtherStoredGroup(group);
    declared = schema.FindInGroup(field_group, own.name());
  }
  if (!HasField(field_group, own.name())) return true;
  if (!declared) return HasItsDefault(own, group, asset);
  // Connections in the other group are never stored, so they cannot make a property unfit.
  const bool needs_connection_block = group == GroupId::kInstance && !own.links().empty();
  return ValueFits(own, group, *declared) &&
         (!needs_connection_block || HasConnectionBlock(*declared, field_group));
}

}  // namespace

const PropertyBase* FindUnfitProperty(const PropertyTableImp& asset, const PropertyTableImp& schema) {
  for (const GroupId group : kStoredGroups) {
    GroupCursor declared_properties(schema.Group(group));
    for (const PropertyGroup::Entry& entry : asset.Group(group)) {
      if (!HasField(group, entry.name)) continue;
      if (!Fits(entry.property(), group, declared_properties.Find(entry.name), asset, schema)) {
        return &entry.property();
      }
    }
  }
  return nullptr;
}

}  // namespace quorvane::platform::assets
