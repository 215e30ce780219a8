/*
 * Answers an asset's public questions, for definitions and instances alike, from the property
 * table beneath the adaptor. Descriptive texts and thumbnails come from the definition group, the
 * swatch and library id from the instance group, and the paths of UI definitions and
 * implementations from the read-only group. Texts asked for with a locale pass through
 * localization, paths through a conversion to native form. Indexed getters hand a bad index to
 * Refuse() before touching the output.
 */
#include "calyxon4/assets/asset_adaptor.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "calyxon4/assets/asset_metadata.h"
#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/text.h"
#include "rux/common/path.h"

namespace quorvane::platform::assets {
namespace {

// Both names are listed for every asset, so the count is two whether or not it has the properties.
constexpr std::string_view kUIDefinitionNames[] = {kUiDefinitionProperty, kAdvancedUiDefinitionProperty};

constexpr std::string_view kImplementationNames[] = {
    "ImplementationPreview", "ImplementationMentalRay", "ImplementationCGFX",           "ImplementationHLSL",
    "ImplementationQind",    "ImplementationCorvel",    kGenericImplementationProperty,
};

// Keeps the table's order but only the implementations the asset has a string for, so indexes have
// no gaps: with just HLSL and Qind present, HLSL is 0 and Qind 1, though they stand at 3 and 4 in
// the table.
std::vector<std::string_view> ImplementationsOf(const PropertyTableImp& asset) {
  std::vector<std::string_view> present;
  for (const std::string_view name : kImplementationNames) {
    if (asset.FindData<rux::string>(GroupId::kReadOnly, name)) present.push_back(name);
  }
  return present;
}

bool AnswerText(std::string_view text, IString& answer) {
  AssignRuxToIString(text, answer);
  return true;
}

bool AnswerPath(std::string_view path, IString& answer) {
  return AnswerText(rux::fs::to_native_path(path), answer);
}

}  // namespace

template <class T>
T* AssetAdaptor<T>::AddRef() {
  IntrusiveCounter::AddRef();
  return this;
}

template <class T>
IAssetSchema* AssetAdaptor<T>::GetSchema() const {
  return AsSchema(this->schema());
}

template <class T>
bool AssetAdaptor<T>::IsOfSchema(const IString& schema_id) const {
  if (schema_id.isEmpty()) return false;
  const rux::string id = IStringToRux(schema_id);
  // The walk starts at the asset's schema, not at the asset itself, and follows each schema's own
  // schema, so an asset matches the id of its direct schema and of those further up.
  for (const PropertyTableImp* link = this->schema(); link; link = link->schema()) {
    if (link->name() == id) return true;
  }
  return false;
}

template <class T>
void AssetAdaptor<T>::GetUIName(IString& name, const IString& locale) const {
  AssignRuxToIString(GetLocalizedValue(this->GetText(GroupId::kDefinitionIterator, kUiNameProperty), locale),
                     name);
}

template <class T>
void AssetAdaptor<T>::GetDescription(IString& description, const IString& locale) const {
  const rux::string text =
      GetLocalizedValue(this->GetText(GroupId::kDefinitionIterator, kDescriptionProperty), locale);
  // The report does not end the call: the empty text is still assigned, so the caller's old string
  // does not pass for an answer.
  if (text.empty()) ReportError("No desctiption property on this asset.");
  AssignRuxToIString(text, description);
}

template <class T>
bool AssetAdaptor<T>::GetSwatch(IString& swatch) const {
  const rux::string& text = this->GetText(GroupId::kInstance, kSwatchProperty);
  // An empty swatch counts as none, and the caller's string is then left alone.
  return !text.empty() && AnswerText(text, swatch);
}

template <class T>
void AssetAdaptor<T>::GetVersionGUID(IString& guid) const {
  const rux::string& stored = this->GetText(GroupId::kDefinitionIterator, kVersionGuidProperty);
  // An id made here is not stored, so an asset without one gets a new one at each call.
  AssignRuxToIString(stored.empty() ? NewUuidString() : stored, guid);
}

template <class T>
std::uint64_t AssetAdaptor<T>::GetKeywordCount() const {
  return this->GetTexts(GroupId::kDefinitionIterator, kKeywordProperty).size();
}

template <class T>
bool AssetAdaptor<T>::GetKeyword(std::uint64_t index, IString& keyword, const IString& locale) const {
  return GetLocalizedElement(kKeywordProperty, index, keyword, locale);
}

template <class T>
std::uint64_t AssetAdaptor<T>::GetCategoryCount() const {
  return this->GetTexts(GroupId::kDefinitionIterator, kCategoryProperty).size();
}

template <class T>
bool AssetAdaptor<T>::GetCategory(std::uint64_t index, IString& category, const IString& locale) const {
  return GetLocalizedElement(kCategoryProperty, index, category, locale);
}

template <class T>
std::uint64_t AssetAdaptor<T>::GetThumbnailCount() const {
  return CountThumbnails(*this);
}

template <class T>
bool AssetAdaptor<T>::GetThumbnailName(std::uint64_t index, IString& name) const {
  if (index >= GetThumbnailCount()) return Refuse(kIndexOutOfBound);
  // Every thumbnail has the same name, that of the property; the index is only checked for range.
  return AnswerText(kThumbnailProperty, name);
}

template <class T>
bool AssetAdaptor<T>::GetThumbnailPath(std::uint64_t index, IString& path) const {
  if (index >= GetThumbnailCount()) return Refuse(kIndexOutOfBound);
  return AnswerPath(this->GetTexts(GroupId::kDefinitionIterator, kThumbnailProperty)[index], path);
}

template <class T>
std::uint64_t AssetAdaptor<T>::GetUIDefinitionCount() const {
  return std::size(kUIDefinitionNames);
}

template <class T>
bool AssetAdaptor<T>::GetUIDefinitionName(std::uint64_t index, IString& name) const {
  if (index >= std::size(kUIDefinitionNames)) return Refuse(kIndexOutOfBound);
  return AnswerText(kUIDefinitionNames[index], name);
}

template <class T>
bool AssetAdaptor<T>::GetUIDefinitionPath(std::uint64_t index, IString& path) const {
  if (index >= std::size(kUIDefinitionNames)) return Refuse(kIndexOutOfBound);
  return AnswerPath(this->GetText(GroupId::kReadOnly, kUIDefinitionNames[index]), path);
}

template <class T>
std::uint64_t AssetAdaptor<T>::GetImplementationCount() const {
  return ImplementationsOf(*this).size();
}

template <class T>
bool AssetAdaptor<T>::GetImplementationIdentifier(std::uint64_t index, IString& identifier) const {
  const auto implementations = ImplementationsOf(*this);
  if (index >= implementations.size()) return Refuse(kIndexOutOfBound);
  return AnswerText(implementations[index], identifier);
}

template <class T>
bool AssetAdaptor<T>::GetImplementationURI(std::uint64_t index, IString& uri) const {
  const auto implementations = ImplementationsOf(*this);
  if (index >= implementations.size()) return Refuse(kIndexOutOfBound);
  return AnswerPath(this->GetText(GroupId::kReadOnly, implementations[index]), uri);
}

template <class T>
bool AssetAdaptor<T>::HasImplementation(std::string_view identifier) const {
  // Finds only names from the table above, matched exactly; another identifier is not found even
  // if the asset has a property of that name.
  return std::ranges::count(ImplementationsOf(*this), identifier) != 0;
}

template <class T>
const rux::string* AssetAdaptor<T>::FindAliasedName(std::string_view alias) const {
  const ZELKSchemaDefinition* own_schema = AsSchema(this->schema());
  return own_schema ? own_schema->FindAliasedName(alias) : nullptr;
}

template <class T>
rux::string AssetAdaptor<T>::GetLocalizedValue(const rux::string& text, const IString& locale) const {
  // The stored text is passed as it is, together with the id of the asset's library, so one text
  // can read differently in two libraries even for the same locale.
  return this->context().Localization().GetLocalizedMessage(text, IStringToRux(locale), text,
                                                            GetCachedAssetLibID());
}

template <class T>
bool AssetAdaptor<T>::GetLocalizedElement(std::string_view list, std::uint64_t index, IString& text,
                                          const IString& locale) const {
  const auto texts = this->GetTexts(GroupId::kDefinitionIterator, list);
  if (index >= texts.size()) return Refuse(kIndexOutOfBound);
  return AnswerText(GetLocalizedValue(texts[index], locale), text);
}

template <class T>
const rux::string& AssetAdaptor<T>::GetCachedAssetLibID() const {
  // Empty doubles as the mark for "not read yet", so an asset without an id is asked again at each
  // call, and an id set later is still picked up. Once filled, the cache is not compared with the
  // property again here.
  if (asset_lib_id_cache_.empty()) {
    asset_lib_id_cache_ = this->GetText(GroupId::kInstance, kAssetLibIdProperty);
  }
  return asset_lib_id_cache_;
}

// The members are defined in this source and not in a header, so other sources can link only
// against the interfaces instantiated here; a further one needs its own line.
template class AssetAdaptor<IAssetDefinition>;
template class AssetAdaptor<IAssetInstance>;

}  // namespace quorvane::platform::assets
