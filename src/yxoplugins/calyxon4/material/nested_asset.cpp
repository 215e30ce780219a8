/*
 * Creates a new asset instance by name, from a definition while the system library is open and
 * otherwise from a schema. Both ways end in Adopt, which turns the reference from the public call
 * into an owning pointer.
 */
#include "calyxon4/material/nested_asset.h"

#include "calyxon4/assets/asset_definition.h"
#include "calyxon4/assets/schema_family.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/system_library.h"

namespace quorvane::platform::assets {
namespace {

/// Takes over the reference that a public operation has handed out.
IntrusivePtr<AssetInstance> Adopt(IAssetInstance* handed_out) {
  IntrusivePtr instance(AsInstance(TableOf(handed_out)));
  // Released only after `instance` holds the object; the other order could destroy it in between.
  if (handed_out) handed_out->Release();
  return instance;
}

}  // namespace

IntrusivePtr<AssetInstance> CreateNestedAsset(MaterialContext& context, std::string_view name) {
  if (IAssetLibrary* library = context.FindSystemLibrary()) {
    const AssetPtr preset = FindDefinitionById(*library, name);
    return preset ? Adopt(library->CreateInstance(AsDefinition(preset.get()))) : nullptr;
  }
  // The schema's name follows the asset's except in one case: "Noise" asks for "NoiseSchema", but
  // "Clouds" for "HemisphericalSchema".
  const rux::string family(name == "Clouds" ? "Hemispherical" : name);
  IAssetSchema* schema = context.FindSchema(RuxToUtf8String(family + kSchemaSuffix));
  return schema ? Adopt(context.CreateAssetInstance(schema, UTF8String(), UTF8String())) : nullptr;
}

}  // namespace quorvane::platform::assets
