/*
 * Answers a host's questions about the preset at the iterator's current position. GetName() needs
 * only the asset's name, while the property getters go through Shown(), which has the loader read
 * the definition-iterator group on first use. GetDefinition() goes further and has the loader
 * complete the asset with what it connects to. Without a current asset the getters report zero,
 * false or empty text.
 */
#include "calyxon4/storage/asset_definition_data_iterator.h"

#include "calyxon4/assets/asset_metadata.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/text.h"
#include "calyxon4/storage/library_content.h"

namespace quorvane::platform::assets {
namespace {

// Returns a reference to the asset's text or to the shared empty string, so callers need no null
// check of their own.
const rux::string& TextOf(const PropertyTableImp* asset, std::string_view property) {
  return asset ? asset->GetText(GroupId::kDefinitionIterator, property) : rux::empty_string();
}

}  // namespace

IAssetDefinition* AssetDefinitionDataIterator::GetDefinition() {
  const PropertyTableImp* current = position_.Current();
  if (!current) return nullptr;
  LibraryContent& content = *position_.library();
  AssetPtr definition(content.loader.GetAsset(current->name()));
  // The loader returns only assets that have a base, so GetBase() can be dereferenced once
  // `definition` is known not to be null.
  if (definition && !definition->schema()) {
    // The manager may have come to know the schema since the asset was loaded.
    definition->set_schema(content.manager.GlobalSchemas().FindSchema(definition->GetBase()->name()));
  }
  return HandToHost<IAssetDefinition>(std::move(definition));
}

// Reads no record, so the name is available even for a preset whose records are damaged.
void AssetDefinitionDataIterator::GetName(IString& name) const {
  const PropertyTableImp* current = position_.Current();
  AssignRuxToIString(current ? current->name() : rux::empty_string(), name);
}

bool AssetDefinitionDataIterator::GetUIName(IString& name, const IString& locale) const {
  const PropertyTableImp* shown = Shown();
  // Trimming comes after localization, so trailing spaces in a translation go as well. Without a
  // current asset `name` is still overwritten, with an empty string.
  AssignRuxToIString(
      shown ? TrimTrailingSpaces(Localize(TextOf(shown, kUiNameProperty), locale)) : rux::string(), name);
  return shown != nullptr;
}

std::uint64_t AssetDefinitionDataIterator::GetKeywordCount() const { return Texts(kKeywordProperty).size(); }

bool AssetDefinitionDataIterator::GetKeyword(std::uint64_t index, IString& keyword,
                                             const IString& locale) const {
  return GetLocalizedElement(kKeywordProperty, index, keyword, locale);
}

std::uint64_t AssetDefinitionDataIterator::GetCategoryCount() const {
  return Texts(kCategoryProperty).size();
}

bool AssetDefinitionDataIterator::GetCategory(std::uint64_t index, IString& category,
                                              const IString& locale) const {
  return GetLocalizedElement(kCategoryProperty, index, category, locale);
}

std::uint64_t AssetDefinitionDataIterator::GetThumbnailCount() const {
  const PropertyTableImp* shown = Shown();
  return shown ? CountThumbnails(*shown) : 0;
}

// Thumbnails have no names of their own: with two of them, indexes 0 and 1 both give the
// property's name, and index 2 answers false and leaves `name` as it was.
bool AssetDefinitionDataIterator::GetThumbnailName(std::uint64_t index, IString& name) const {
  if (index >= GetThumbnailCount()) return false;
  AssignRuxToIString(kThumbnailProperty, name);
  return true;
}

bool AssetDefinitionDataIterator::GetThumbnail(std::uint64_t index, IString& path) const {
  if (index >= GetThumbnailCount()) return false;
  AssignRuxToIString(Texts(kThumbnailProperty)[index], path);
  return true;
}

bool AssetDefinitionDataIterator::GetDescription(IString& description, const IString& locale) const {
  const PropertyTableImp* shown = Shown();
  AssignRuxToIString(shown ? Localize(TextOf(shown, kDescriptionProperty), locale) : rux::string(),
                     description);
  return shown != nullptr;
}

bool AssetDefinitionDataIterator::IsHidden() const {
  const PropertyTableImp* shown = Shown();
  return shown && IsHiddenAsset(*shown);
}

bool AssetDefinitionDataIterator::GetBaseSchema(IString& schema_id) const {
  const PropertyTableImp* shown = Shown();
  AssignRuxToIString(TextOf(shown, kBaseSchemaProperty), schema_id);
  return shown != nullptr;
}

// A preset that stores no version GUID is identified by its name instead. Without a current asset
// `guid` is left untouched, whereas GetBaseSchema() empties its output.
void AssetDefinitionDataIterator::GetVersionGUID(IString& guid) const {
  const PropertyTableImp* shown = Shown();
  if (!shown) return;
  const rux::string& stored = TextOf(shown, kVersionGuidProperty);
  AssignRuxToIString(stored.empty() ? shown->name() : stored, guid);
}

// Each property getter may call this, since the loader returns at once for a part that is no
// longer unread. A record that cannot be read does not throw here: the getters then show the
// schema's defaults wherever nothing was read.
const PropertyTableImp* AssetDefinitionDataIterator::Shown() const {
  PropertyTableImp* current = position_.Current();
  if (current) position_.library()->loader.TryLoadAssetPart(*current, GroupId::kDefinitionIterator);
  return current;
}

// The span does not own its strings, so use it before the asset's group can change.
std::span<const rux::string> AssetDefinitionDataIterator::Texts(std::string_view property) const {
  const PropertyTableImp* shown = Shown();
  return shown ? shown->GetTexts(GroupId::kDefinitionIterator, property) : std::span<const rux::string>();
}

bool AssetDefinitionDataIterator::GetLocalizedElement(std::string_view property, std::uint64_t index,
                                                      IString& out, const IString& locale) const {
  const std::span<const rux::string> texts = Texts(property);
  // An empty span refuses every index, so Localize() is never reached without a current asset.
  if (index >= texts.size()) return false;
  AssignRuxToIString(Localize(texts[index], locale), out);
  return true;
}

// Dereferences the library unchecked, so callers first make sure of an asset, through Shown() or
// an index that is in range.
rux::string AssetDefinitionDataIterator::Localize(const rux::string& text, const IString& locale) const {
  const LibraryContent& content = *position_.library();
  return content.manager.Localization().GetLocalizedMessage(text, IStringToRux(locale), text,
                                                            content.package.root_path());
}

}  // namespace quorvane::platform::assets
