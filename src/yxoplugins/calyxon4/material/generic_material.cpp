/*
 * Builds a generic material from a simple one: it creates an instance of "Generic", evaluates the
 * source's rules into it from the block "root" on, then carries over the swatch and the damage
 * state. The rules come from a cache under the name the material gives them, or else from a file
 * that the path resolver finds, which is parsed and then cached.
 */
#include "calyxon4/material/generic_material.h"

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "calyxon4/assets/asset_metadata.h"
#include "calyxon4/material/block_evaluation.h"
#include "calyxon4/material/implementation_rules_cache.h"
#include "calyxon4/material/nested_asset.h"
#include "calyxon4/material/rules_reader.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/record_fields.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kRootBlock = "root";
constexpr std::string_view kGenericAssetName = "Generic";
constexpr std::string_view kGenericSchemaId = "GenericSchema";

bool IsMaterial(const AssetInstance& asset) {
  const rux::string* asset_type = asset.schema() ? FindSchemaAssetType(*asset.schema()) : nullptr;
  return asset_type && *asset_type == kMaterialAppearanceAssetType;
}

bool IsGenericAlready(const AssetInstance& material) {
  const PropertyBase* rules = material.FindPropertyByName(kGenericImplementationProperty);
  // Named rules outweigh the schema: a material of the generic schema that still names rules is
  // converted like any other.
  const rux::string* rules_name = rules ? rules->Data<rux::string>() : nullptr;
  if (rules_name && !rules_name->empty()) return false;
  return material.IsOfSchema(UTF8String(kGenericSchemaId));
}

void CopySwatch(const AssetInstance& material, AssetInstance& generic) {
  const PropertyBase* from = material.FindPropertyByName(kSwatchProperty);
  PropertyBase* to = generic.FindPropertyByName(kSwatchProperty);
  // A swatch that is missing on either side, or has another type there, leaves the new instance's
  // own value alone.
  if (!from || !to || !torvek::HaveSameType(from->data(), to->data())) return;
  to->data().assign(from->data());
  CopyTextsFromFile(*from, *to);
}

// Turns a standard exception from opening or parsing into an empty result, so a malformed file
// counts as one without rules and does not end the conversion with a throw.
std::optional<ImplementationRules> ReadRulesFile(const CalyxonTypeRegistry& registry, std::string_view path) {
  try {
    const rux::archive::archive_ptr file = rux::fs::open_archive(path, rux::fs::open_mode::read);
    if (!file) return std::nullopt;
    return ParseImplementationRules(registry, *file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

AssetPtr BuildGenericMaterial(MaterialContext& context, AssetInstance& material) {
  if (!IsMaterial(material)) return nullptr;
  // The result is the very object that was passed in, so a caller that writes to it changes the
  // source material.
  if (IsGenericAlready(material)) return AssetPtr(&material);

  const IntrusivePtr<AssetInstance> generic = CreateNestedAsset(context, kGenericAssetName);
  if (!generic) return nullptr;
  const ImplementationRules* rules = GetImplementationRules(context, material);
  if (!rules) return nullptr;

  EvaluateBlock(context, BlockScope(*rules, material), kRootBlock, *generic);
  // Comes after the rules, so the material's own swatch replaces one that they may have set.
  CopySwatch(material, *generic);
  // The rules read values of the material alone, so it has the material's faults, as a copy would; what it
  // takes of the connected assets is copied with theirs.
  material.ConfirmRecords();
  if (const std::optional<RecordState> damage = DamageOf(material)) {
    generic->set_record_state(GroupId::kInstance, *damage);
  }
  return generic;
}

const ImplementationRules* GetImplementationRules(MaterialContext& context, const AssetInstance& material) {
  const rux::string& name = material.GetText(GroupId::kReadOnly, kGenericImplementationProperty);
  if (name.empty()) return nullptr;
  ImplementationRulesCache& cache = context.RulesCache();
  // The key is the text in the material, not the resolved path: two spellings of one file are read
  // and kept separately.
  if (const ImplementationRules* cached = cache.FindCachedImplementationRules(name)) return cached;

  IPathResolver& resolver = *context.GetPathResolver();
  UTF8String path;
  if (!resolver.Resolve(RuxToUtf8String(name), path) || path.isEmpty()) return nullptr;
  // The rules name textures relative to their own folder.
  context.AddSearchFolder(DirectoryOfPath(path.view()));

  std::optional<ImplementationRules> rules = ReadRulesFile(material.context().TypeRegistry(), path.view());
  // A failed read is not remembered, so the next material that names these rules tries the file
  // again. The search folder added above stays in either case.
  return rules ? &cache.CacheImplementationRules(name, std::move(*rules)) : nullptr;
}

}  // namespace quorvane::platform::assets
