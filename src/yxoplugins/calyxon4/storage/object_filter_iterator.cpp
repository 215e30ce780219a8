#include "calyxon4/storage/object_filter_iterator.h"

#include <utility>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/storage/library_content.h"

namespace quorvane::platform::assets {

ObjectFilterIterator::ObjectFilterIterator(std::weak_ptr<LibraryContent> library, DefinitionFilterKind kind,
                                           rux::string text)
    : library_(std::move(library)), kind_(kind), text_(std::move(text)) {
  if (kind_ == DefinitionFilterKind::kIdentifier) named_.insert(text_);
  position_ = FindAfter(std::nullopt);
}

PropertyTableImp* ObjectFilterIterator::Current() const {
  const LibraryContent* content = library();
  return content && position_ ? FindAsset(content->namespaces.asset, *position_) : nullptr;
}

bool ObjectFilterIterator::Next() {
  if (position_) position_ = FindAfter(position_);
  return position_.has_value();
}

bool ObjectFilterIterator::Previous() {
  Position earlier = FindBefore(position_);
  if (!earlier) return false;
  position_ = std::move(earlier);
  return true;
}

ObjectFilterIterator::Position ObjectFilterIterator::FindAfter(const Position& from) const {
  LibraryContent* content = library();
  if (!content) return std::nullopt;

  if (const SharedAssetIndex::Names* names = Candidates(*content)) {
    for (auto name = from ? names->upper_bound(*from) : names->begin(); name != names->end(); ++name) {
      if (content->namespaces.asset.findObject(*name)) return *name;
    }
    return std::nullopt;
  }
  const torvek::Namespace assets = content->namespaces.asset;
  auto object = from ? assets.objectAfter(*from) : assets.firstObject();
  while (object && !Accepts(*content, *AssetOf(object.value))) object = assets.objectAfter(*object.name);
  return object ? Position(*object.name) : std::nullopt;
}

ObjectFilterIterator::Position ObjectFilterIterator::FindBefore(const Position& from) const {
  LibraryContent* content = library();
  if (!content) return std::nullopt;

  if (const SharedAssetIndex::Names* names = Candidates(*content)) {
    for (auto name = from ? names->lower_bound(*from) : names->end(); name != names->begin();) {
      if (content->namespaces.asset.findObject(*--name)) return *name;
    }
    return std::nullopt;
  }
  const torvek::Namespace assets = content->namespaces.asset;
  auto object = from ? assets.objectBefore(*from) : assets.lastObject();
  while (object && !Accepts(*content, *AssetOf(object.value))) object = assets.objectBefore(*object.name);
  return object ? Position(*object.name) : std::nullopt;
}

const SharedAssetIndex::Names* ObjectFilterIterator::Candidates(const LibraryContent& content) const {
  const auto entry_of = [&](const SharedAssetIndex::Table& table) {
    const auto entry = table.find(text_);
    return entry == table.end() ? &named_ : &entry->second;
  };
  switch (kind_) {
    case DefinitionFilterKind::kIdentifier: return &named_;
    case DefinitionFilterKind::kSharedAspects: return entry_of(content.shared_assets.aspects());
    case DefinitionFilterKind::kMaterialAspects: return entry_of(content.shared_assets.material_aspects());
    case DefinitionFilterKind::kAspectOwners: return entry_of(content.shared_assets.owners());
    case DefinitionFilterKind::kMaterial: return entry_of(content.shared_assets.materials());
    default: return nullptr;
  }
}

bool ObjectFilterIterator::Accepts(LibraryContent& content, PropertyTableImp& asset) const {
  if (kind_ != DefinitionFilterKind::kAssetType) return true;
  content.loader.GetAssetSchema(asset);
  const auto* type = asset.FindData<rux::string>(GroupId::kReadOnly, kAssetTypeProperty);
  return type && *type == text_;
}

}  // namespace quorvane::platform::assets
