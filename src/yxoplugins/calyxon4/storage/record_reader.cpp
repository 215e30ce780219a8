/*
 * Decodes a record into an asset by walking the asset's own group in order, since the bytes carry
 * neither names nor types. A field that is read or left out wrongly shifts everything after it, so
 * each branch must consume exactly what the writer put there. Connections are looked up by name,
 * and the assets found are handed to the caller through `connected_`.
 */
#include "calyxon4/storage/record_reader.h"

#include <algorithm>
#include <cstdint>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/texture_uri_value.h"
#include "calyxon4/storage/deserialized_definition.h"
#include "calyxon4/storage/property_texts.h"
#include "calyxon4/storage/record_fields.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/string.h"

namespace quorvane::platform::assets {

using rux::archive::load_string;
using rux::archive::load_u8;

bool RecordReader::Read(PropertyTableImp& asset, GroupId group) {
  if (group == GroupId::kInstance) {
    ReadInstanceRecord(asset);
  } else {
    ReadDefinitionIteratorRecord(asset);
  }
  return !in_.readable();
}

void RecordReader::ReadDefinitionIteratorRecord(PropertyTableImp& asset) {
  const PropertyGroup& properties = asset.Group(GroupId::kDefinitionIterator);
  for (const PropertyGroup::Entry& entry : properties) {
    // With a marker this record has no such field, so the name comes from the asset and no bytes
    // are consumed.
    if (dialect_.migration_marker && entry.name == kBaseSchemaProperty) {
      entry.property().SetData(asset.base_schema_name());
    } else {
      ReadField(entry, properties, GroupId::kDefinitionIterator);
    }
  }
}

void RecordReader::ReadInstanceRecord(PropertyTableImp& asset) {
  // The names of the schema and of the asset: the table of contents has given both.
  load_string(in_);
  load_string(in_);
  // Only an instance has a third text here, the name of its base.
  if (AssetInstance* instance = AsInstance(&asset)) {
    instance->SetDeferredAction(GetDefinitionOfDeserializationBuilder(asset, load_string(in_)));
  }

  const PropertyGroup& properties = asset.Group(GroupId::kInstance);
  bool base_schema_is_due = dialect_.migration_marker.has_value();
  const auto read = [&](const PropertyGroup::Entry& entry) {
    ReadField(entry, properties, GroupId::kInstance);
    if (base_schema_is_due && entry.name == *dialect_.migration_marker) {
      // If the name does not follow the marker, it stays due and is read further down, between the
      // properties that sort before "BaseSchema" and the rest.
      base_schema_is_due = !SkipText(asset.base_schema_name());
    }
  };
  const auto after_base_schema = properties.lower_bound(kBaseSchemaProperty);
  std::for_each(properties.begin(), after_base_schema, read);
  if (base_schema_is_due) load_string(in_);
  std::for_each(after_base_schema, properties.end(), read);
}

bool RecordReader::SkipText(std::string_view text) {
  const std::uint64_t start = in_.offset();
  // Checks the room first, so that a short record answers false instead of throwing: a text of 5
  // bytes needs 4 + 5 = 9. The length is compared before the string is loaded, and loading starts
  // again from the length.
  if (in_.size() - start >= sizeof(std::uint32_t) + text.size() &&
      rux::archive::load_u32(in_) == text.size()) {
    in_.seek(start);
    if (load_string(in_) == text) return true;
  }
  // Steps back, so that the bytes can still be read as the next field.
  in_.seek(start);
  return false;
}

void RecordReader::ReadField(const PropertyGroup::Entry& entry, const PropertyGroup& properties,
                             GroupId group) {
  if (!HasField(group, entry.name)) return;
  if (!dialect_.has_version_guid && entry.name == kVersionGuidProperty) return;

  PropertyBase& property = entry.property();
  const ValueForm form = ValueFormOf(property, group);
  // The flag byte is consumed for this form alone. If it is 0, the ordinary encoding follows and
  // is loaded below.
  if (form == ValueForm::kTextureUri && load_u8(in_) != 0) {
    ReadLibraryFileName(property);
  } else if (form != ValueForm::kNone) {
    property.data().load(in_, properties.heap(), properties.ext_heap());
    if (form != ValueForm::kPlain) NoteTextsAsRead(property);
  }
  if (HasConnectionBlock(property, group)) ReadAssetConnections(property);
}

void RecordReader::ReadLibraryFileName(PropertyBase& property) {
  const rux::string name = load_string(in_);
  if (auto* texture = property.As<TextureURIValue>()) return texture->ReadFileName(name);
  AssignTexts(property, {&name, 1});
  NoteTextsAsRead(property);
}

void RecordReader::ReadAssetConnections(PropertyBase& property) {
  // A zero byte is the whole block; the links and the enabled state copied from the schema then
  // stay.
  if (load_u8(in_) == 0) return;
  property.SetEnabled(load_u8(in_) != 0);
  property.ClearLinks();
  for (std::uint32_t left = rux::archive::load_u32(in_); left > 0; --left) {
    // The name is read even if no such asset is found, as the next one starts behind it. An
    // unknown name is dropped, and an asset linked twice is appended twice.
    if (PropertyTableImp* asset = FindAsset(assets_, load_string(in_))) {
      property.AppendLink(*asset);
      connected_.push_back(asset);
    }
  }
}

}  // namespace quorvane::platform::assets
