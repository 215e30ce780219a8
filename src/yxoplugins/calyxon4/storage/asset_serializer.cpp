#include "calyxon4/storage/asset_serializer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/stream_archive.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/asset_trees.h"
#include "calyxon4/storage/general_library.h"
#include "calyxon4/storage/legacy_asset_validator.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/name_tables.h"
#include "calyxon4/storage/qel_fs.h"
#include "rux/torvek/vfs/in_memory.h"
#include "rux/torvek/vfs/vfs.h"
#include "rux/torvek/vfs/zip.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::pair<bool SerializeOptions::*, EmbedOption> kOptionBits[] = {
    {&SerializeOptions::embed_files, EmbedOption::kEmbed},
    {&SerializeOptions::thumbnails_only, EmbedOption::kThumbnailsOnly},
    {&SerializeOptions::legacy_layout, EmbedOption::kLegacyLayout},
    {&SerializeOptions::embed_all, EmbedOption::kEverything},
};

EmbedOption ToEmbedOption(const SerializeOptions& options) {
  EmbedOption bits = EmbedOption::kNone;
  for (const auto& [flag, bit] : kOptionBits) {
    if (options.*flag) bits = bits | bit;
  }
  return bits;
}

/// A reader finds only one library in a package, so those of earlier serializations have to go.
bool RemoveLibraries(torvek::fs::IVfs& package) {
  std::vector<rux::string> folders;
  for (const torvek::fs::VfsNode& entry : package.listChildren("")) {
    if (entry.path == kLegacyFolder || package.entryState(entry.path + kAssetDataFolder).exists()) {
      folders.push_back(entry.path);
    }
  }
  return std::ranges::all_of(folders, [&](const rux::string& folder) {
    return torvek::fs::recursive_remove(package, folder) == torvek::fs::fs_ok;
  });
}

bool HasAssetCategory(const PropertyTableImp& asset) { return IsAssetCategory(GetAssetTypeName(asset)); }

/// The name of the preset that `instance` was made of, or its own if its base is none.
rux::string SourceNameOf(PropertyTableImp& instance) {
  instance.ResolveDefinition();
  const AssetPtr& base = instance.GetBase();
  return base && base->kind() == AssetKind::kDefinition ? base->name() : instance.name();
}

/// SourceNameOf() each asset of the trees of `assets`.
AssetNames SourceNamesOfTrees(const std::map<rux::string, PropertyTableImp*>& assets) {
  AssetNames names;
  for (const auto& [name, asset] : assets) {
    for (PropertyTableImp* member : CollectAssetTree(*asset)) names.emplace(member, SourceNameOf(*member));
  }
  return names;
}

}  // namespace

bool AssetSerializer::Release() {
  const std::unique_ptr<AssetSerializer> released(this);
  return true;
}

bool AssetSerializer::RegisterAsset(IAssetInstance* asset, core::string::IString& name) {
  PropertyTableImp* const table = TableOf(asset);
  if (!table) return false;
  AssignRuxToIString(table->name(), name);
  registered_.try_emplace(table->name(), table);
  return true;
}

bool AssetSerializer::SetOptions(const SerializeOptions* options) {
  if (!options || (options->legacy_layout && !system_library_.GetSystemLibrary())) return false;
  options_ = ToEmbedOption(*options);
  return true;
}

bool AssetSerializer::Serialize(core::io::IDataStream* stream) {
  if (registered_.empty()) return RefuseWithWarning("there is no asset registered");

  ReadWriteStreamArchive archive(stream);
  torvek::fs::InMemory cache("serializer");
  torvek::fs::ZipFs zip(&archive, &cache, {}, /*commit_on_close=*/false);
  QelFs package(&zip, {});
  if (!RemoveLibraries(package)) return false;

  const auto library = GeneralLibrary::CreateForSerializing(context_, package, parent_, options_);
  LegacyAssetValidator validator(context_, system_library_);
  if (!CopyAssetsInto(*library, validator) || !library->Commit()) return false;
  package.flush();
  return true;
}

bool AssetSerializer::CopyAssetsInto(GeneralLibrary& library, LegacyAssetValidator& validator) const {
  // Reports name the copies as the host knows what they hold, which the validator's new bases would hide.
  AssetNames source_names = SourceNamesOfTrees(registered_);
  for (const auto& [name, registered] : registered_) {
    PropertyTableImp* asset = registered;
    if (HasAny(options_, EmbedOption::kLegacyLayout)) {
      asset = HasAssetCategory(*registered) ? validator.ValidateAsset(*registered) : nullptr;
    }
    if (!asset) continue;
    // A generic material in its place, with the copies of connected assets that it holds, has no name of its
    // own: reports call it by that of what it stands for, whatever comes first.
    const rux::string source_name = source_names.at(registered);
    for (PropertyTableImp* member : CollectAssetTree(*asset)) source_names.emplace(member, source_name);
    if (!library.AddInstanceCopy(*asset, name, source_names)) return false;
  }
  return true;
}

}  // namespace quorvane::platform::assets
