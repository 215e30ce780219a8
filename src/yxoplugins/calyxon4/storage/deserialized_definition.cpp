/*
 * Gives an instance that was read from a record its definition. The deferred action looks for one
 * of the wanted name in a shared namespace and, if there is none, derives one from the instance's
 * schema and copies the descriptive values over. Either way the result becomes the instance's
 * base.
 */
#include "calyxon4/storage/deserialized_definition.h"

#include <string_view>

#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {
namespace {

struct StandardProperty {
  GroupId group;
  std::string_view name;
};

// A value is copied between equal groups, so the group matters as much as the name.
constexpr StandardProperty kStandardProperties[] = {
    {GroupId::kDefinitionIterator, kUiNameProperty},
    {GroupId::kDefinitionIterator, kCategoryProperty},
    {GroupId::kDefinitionIterator, kKeywordProperty},
    {GroupId::kDefinitionIterator, kThumbnailProperty},
    {GroupId::kDefinitionIterator, kDescriptionProperty},
    {GroupId::kInstance, kAssetLibIdProperty},
    {GroupId::kInstance, kVersionProperty},
    {GroupId::kInstance, kRevisionProperty},
    {GroupId::kInstance, kSwatchProperty},
};

}  // namespace

void CopyStandardProperties(PropertyTableImp& target, const PropertyTableImp& source) {
  for (const auto& [group, name] : kStandardProperties) {
    CopyPropertyValue(target.Group(group), source.Group(group), name);
  }
}

void GetDefinitionOfDeserializationBuilder::operator()() const {
  const torvek::Namespace shared = FindTmpAssetNamespace(*instance_);
  AssetPtr definition(shared ? FindAsset(shared, definition_name_) : nullptr);
  if (!definition) {
    // The instance's base is still its schema here, so it has to be read before SetBase() replaces
    // it. Without a shared namespace the new definition is not pinned.
    definition = DeriveDefinition(*instance_->GetBase(), shared, definition_name_, /*pinned=*/shared.valid());
    definition->set_schema(instance_->schema());
    CopyStandardProperties(*definition, *instance_);
  }
  instance_->SetBase(std::move(definition));
}

}  // namespace quorvane::platform::assets
