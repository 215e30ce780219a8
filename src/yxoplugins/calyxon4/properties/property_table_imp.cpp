/*
 * Implements the lookups of an asset over its property groups, its links to schema and namespace,
 * and its creation and end. The typed getters build on FindInGroup and turn a missing property or
 * one of another type into an empty result, so callers need no check of their own. An asset
 * belongs to its cell in the type system, while reference counts decide when that cell is
 * destroyed.
 */
#include "calyxon4/properties/property_table_imp.h"

#include "calyxon4/properties/asset_root.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_enumeration.h"
#include "calyxon4/properties/type_registry.h"

namespace quorvane::platform::assets {

PropertyBase& PropertyTableImp::AddProperty(const PropertyBase& property) {
  // A property of the same name in another group stays, and FindPropertyByName then finds
  // whichever comes first in kAllGroups.
  return Group(PropertyGroupOfFlags(property.GetFlags())).Set(property.name(), property.record()).property();
}

PropertyBase* PropertyTableImp::FindPropertyByName(std::string_view name) const {
  for (const GroupId id : kAllGroups) {
    if (PropertyBase* property = FindInGroup(id, name)) return property;
  }
  return nullptr;
}

torvek::Object PropertyTableImp::GetValueItem(GroupId id, std::string_view name) const {
  PropertyBase* property = FindInGroup(id, name);
  return property ? property->data() : torvek::Object();
}

const rux::string& PropertyTableImp::GetText(GroupId id, std::string_view name) const {
  const auto* text = FindData<rux::string>(id, name);
  return text ? *text : rux::empty_string();
}

std::span<const rux::string> PropertyTableImp::GetTexts(GroupId id, std::string_view name) const {
  const PropertyBase* property = FindInGroup(id, name);
  return property ? property->Elements<rux::string>() : std::span<const rux::string>();
}

std::size_t PropertyTableImp::GetListLength(std::string_view name) const {
  const auto* list = FindData<torvek::Array>(GroupId::kDefinitionIterator, name);
  return list ? list->size() : 0;
}

torvek::Object PropertyTableImp::GetListElement(std::string_view name, std::size_t index) const {
  auto* list = FindData<torvek::Array>(GroupId::kDefinitionIterator, name);
  return list && index < list->size() ? (*list)[index] : torvek::Object();
}

std::unique_ptr<IPropertyTable::Enumeration> PropertyTableImp::GetProperties(bool public_only) {
  return std::make_unique<FilterIterator<IProperty*>>(*this, SelectPublic{public_only});
}

std::unique_ptr<IPropertyTable::ConstEnumeration> PropertyTableImp::GetConstProperties(
    bool public_only) const {
  return std::make_unique<FilterIterator<const IProperty*>>(*this, SelectPublic{public_only});
}

rux::string PropertyTableImp::GetFullName() const {
  const rux::string tail = "." + name_;
  // A namespace without a parent adds nothing. In a space whose full name is ".slib.wood", the
  // asset "oak" is ".slib.wood.oak"; otherwise it is ".oak".
  return space_ && space_.parent() ? space_.fullName() + tail : tail;
}

void PropertyTableImp::set_schema(PropertyTableImp* schema) {
  schema_ = schema;
  // The new reference is taken before the old one is released, so setting the same schema again
  // cannot destroy it. Definitions and instances hold null here, and their schema_ does not keep
  // the schema alive.
  held_schema_ = AssetPtr(kind_ == AssetKind::kSchema ? schema : nullptr);
}

void PropertyTableImp::Destroy() {
  // Destroying the cell ends this asset too, so nothing may touch a member afterwards.
  if (!pinned_) cell_->Destroy();
}

AssetPtr CreateAssetByKind(PropertyContext& context, AssetKind kind) {
  const CalyxonTypeRegistry& registry = context.TypeRegistry();
  CalyxonAsset& cell = registry.asset_root()->MakeCell(registry.assetType(), context.MakeAsset(kind));
  AssetPtr asset(cell.asset());
  // Destroy() and context() follow these two pointers without a check, so both are set before the
  // asset is handed out.
  asset->cell_ = &cell;
  asset->context_ = &context;
  return asset;
}

}  // namespace quorvane::platform::assets
