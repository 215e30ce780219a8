/*
 * Decides what the legacy layout can store for an asset and for those connected to it, and swaps
 * definitions where needed. ValidateAsset() treats the given asset first and then empties
 * `pending_`, which Rebase() fills, so chains of connections are followed without recursion.
 * `rebased_` marks the assets already visited and keeps their own definitions for the destructor.
 */
#include "calyxon4/storage/legacy_asset_validator.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/assets/schema_family.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/name_tables.h"

namespace quorvane::platform::assets {
namespace {

/// Of the number in a name such as "Generic-001".
constexpr std::size_t kSerialDigits = 3;

// Follows the schema of each schema upwards, so one known family anywhere in the chain is enough.
bool HasLegacySchemaName(const PropertyTableImp& asset) {
  for (const PropertyTableImp* schema = asset.schema(); schema; schema = schema->schema()) {
    if (IsSchemaFamily(SchemaFamilyOf(schema->name()))) return true;
  }
  return false;
}

bool IsSerialNumber(std::string_view text) {
  return text.size() == kSerialDigits &&
         std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// If "Generic" is a family, "Generic" and "Generic-001" are known, while "Generic-01" and
// "Generic-001-002" are not, since all the text after the first dash must be three digits. An
// empty name does not count as unknown.
bool IsUnknownDefinitionName(std::string_view name) {
  if (name.empty() || IsSchemaFamily(name)) return false;
  const std::size_t dash = name.find('-');
  return dash == name.npos || !IsSchemaFamily(name.substr(0, dash)) || !IsSerialNumber(name.substr(dash + 1));
}

/// The texture of a preset is named for that preset and a property, and counts as known if the preset does.
bool HasUnknownDefinition(const PropertyTableImp& asset) {
  // Needs a base, which Validate() has checked before.
  const std::string_view name = asset.GetBase()->name();
  const bool is_texture = GetAssetTypeName(asset) == kTextureAssetType;
  // "Generic-001_color" is cut to "Generic-001"; without an underscore find() gives npos and the
  // whole name stays.
  return IsUnknownDefinitionName(is_texture ? name.substr(0, name.find('_')) : name);
}

}  // namespace

LegacyAssetValidator::~LegacyAssetValidator() {
  for (auto& [key, rebased] : rebased_) rebased.asset->SetBase(std::move(rebased.own_definition));
}

PropertyTableImp* LegacyAssetValidator::ValidateAsset(PropertyTableImp& asset) {
  PropertyTableImp* const validated = Validate(asset);
  while (!pending_.empty()) {
    // Moved out and held here because Validate() can push to `pending_`, which may reallocate it.
    const AssetPtr connected = std::move(pending_.back());
    pending_.pop_back();
    Validate(*connected);
  }
  return validated;
}

PropertyTableImp* LegacyAssetValidator::Validate(PropertyTableImp& asset) {
  asset.ResolveDefinition();
  if (!asset.GetBase()) return &asset;
  if (!HasLegacySchemaName(asset)) return FindReplacement(asset);
  if (HasUnknownDefinition(asset)) Rebase(asset);
  return &asset;
}

PropertyTableImp* LegacyAssetValidator::FindReplacement(PropertyTableImp& asset) {
  AssetInstance* const instance = AsInstance(&asset);
  if (instance && GetAssetTypeName(asset) == kMaterialAppearanceAssetType) {
    if (AssetPtr generic = context_.BuildGenericMaterial(*instance)) {
      // The vector owns the generic material, so the borrowed pointer lasts as long as the
      // validator.
      return generic_materials_.emplace_back(std::move(generic)).get();
    }
  }
  return RefuseWithWarning("the asset needs to registered is not a valid asset!");
}

void LegacyAssetValidator::Rebase(PropertyTableImp& asset) {
  // Records the definition before it is replaced. A second visit changes nothing, which ends
  // cycles of connections and keeps the system library's definition from being saved as the
  // asset's own.
  if (!rebased_.try_emplace(&asset, Rebased{AssetPtr(&asset), asset.GetBase()}).second) return;
  // Without a target the asset keeps its definition, but its connections are still queued.
  if (AssetPtr target = system_library_.FindDefinition(asset.GetBase()->schema())) {
    asset.SetBase(std::move(target));
  }
  // Only the connections of this group are copied with the asset.
  for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
    const PropertyBase& property = entry.property();
    if (property.Has(PropertyFlags::Public) && !property.links().empty()) {
      pending_.push_back(property.links().front().asset);
    }
  }
}

}  // namespace quorvane::platform::assets
