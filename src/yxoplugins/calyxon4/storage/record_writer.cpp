/*
 * Encodes an asset as two records whose layout comes from the library's copy of the schema: the
 * schema's order and types decide the fields, and the asset only supplies values. Both records are
 * complete in their buffers before the first one goes to the stores, so an encoding that throws
 * replaces neither. RecordReader walks the same layout, so any change to it has to be made on both
 * sides.
 */
#include "calyxon4/storage/record_writer.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/storage/group_cursor.h"
#include "calyxon4/storage/property_texts.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/string.h"

namespace quorvane::platform::assets {
namespace {

using rux::archive::save_string;
using rux::archive::save_u8;

/// `property` is null if the asset lacks it.
void WriteAssetConnections(const PropertyBase* property, rux::archive::writer& out) {
  // Without links the block is a single 0 byte. With two links it is a 1, the enabled byte, the
  // count 2 and two names.
  const auto links = property ? property->links() : std::span<const AssetSymbolLink>();
  save_u8(out, !links.empty());
  if (links.empty()) return;
  save_u8(out, property->IsEnabled());
  rux::archive::save_u32(out, static_cast<std::uint32_t>(links.size()));
  for (const AssetSymbolLink& link : links) save_string(out, link.asset->name());
}

}  // namespace

void RecordWriter::WriteAsset(PropertyTableImp& asset, const PropertyTableImp& schema) {
  // The buffers are members used again for each asset, so the bytes of the previous one must go
  // first.
  definition_iterator_record_.truncate(0);
  WriteFields(asset, schema, GroupId::kDefinitionIterator, definition_iterator_record_);

  instance_record_.truncate(0);
  save_string(instance_record_, schema.name());
  save_string(instance_record_, asset.name());
  if (usage_ == LibraryUsage::kSerialize) {
    // An asset without a base still gets an empty text, which keeps the later fields in place.
    save_string(instance_record_, asset.GetBase() ? asset.GetBase()->name() : rux::empty_string());
  }
  WriteFields(asset, schema, GroupId::kInstance, instance_record_);

  stores_.Write(asset, GroupId::kDefinitionIterator, definition_iterator_record_.content());
  stores_.Write(asset, GroupId::kInstance, instance_record_.content());
  // Set last, so that the asset takes the new schema name only once both records are written.
  asset.set_base_schema_name(schema.name());
}

void RecordWriter::WriteFields(PropertyTableImp& asset, const PropertyTableImp& schema, GroupId group,
                               rux::archive::writer& out) {
  GroupCursor own_properties(asset.Group(group));
  for (const PropertyGroup::Entry& entry : schema.Group(group)) {
    if (!HasField(group, entry.name)) continue;
    PropertyBase& declared = entry.property();
    PropertyBase* own = own_properties.Find(entry.name);
    // The asset may have been made from a schema that keeps this property in the other group.
    if (!own) own = asset.FindInGroup(OtherStoredGroup(group), entry.name);

    // The form follows the declaration and not the asset's property, because a reader knows only
    // the schema.
    const ValueForm form = ValueFormOf(declared, group);
    if (own && torvek::HaveSameType(own->data(), declared.data())) {
      WriteValue(*own, form, asset.name(), out);
    } else if (own && HoldsTexts(*own) && HoldsTexts(declared)) {
      WriteTextsAs(entry, *own, form, asset.name(), out);
    } else {
      // A missing or inconvertible property still needs its field, so the schema's value fills it,
      // with the schema as its owner.
      WriteValue(declared, form, schema.name(), out);
    }
    if (HasConnectionBlock(declared, group)) WriteAssetConnections(own, out);
  }
}

// Older schemas declare one URI where newer ones of the same identifier have a texture's list of paths.
void RecordWriter::WriteTextsAs(const PropertyGroup::Entry& declared, PropertyBase& value, ValueForm form,
                                const rux::string& owner_name, rux::archive::writer& out) {
  // Converts in a scratch group, so that the asset's own property keeps its type.
  PropertyGroup scratch;
  PropertyBase& converted = scratch.Set(declared.name, declared.object).property();
  const std::span<rux::string> texts = TextsOf(value);
  AssignTexts(converted, texts);
  CopyTextsFromFile(value, converted);
  WriteValue(converted, form, owner_name, out);
  // The asset must go on referring to what was embedded, as the local file may be gone by the next commit.
  const std::span<rux::string> written = TextsOf(converted);
  // Only texts that exist on both sides are copied back. Three paths written as one text update
  // the first alone, and an empty list takes nothing, as min(1, 0) is 0.
  std::copy_n(written.begin(), std::min(written.size(), texts.size()), texts.begin());
}

void RecordWriter::WriteValue(PropertyBase& value, ValueForm form, const rux::string& owner_name,
                              rux::archive::writer& out) {
  // kNone puts out no placeholder, so a connection block may follow the previous field directly.
  switch (form) {
    case ValueForm::kNone: return;
    case ValueForm::kPlain: return value.data().save(out);
    case ValueForm::kUri: return embedder_.EmbedAndSaveValue(value, owner_name, out);
    case ValueForm::kTextureUri: return embedder_.WriteResourceValue(value, owner_name, out);
  }
}

}  // namespace quorvane::platform::assets
