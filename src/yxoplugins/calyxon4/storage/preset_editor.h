#pragma once

#include <map>
#include <span>
#include <vector>

#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/services/library_namespaces.h"
#include "calyxon4/storage/asset_loader.h"
#include "calyxon4/storage/property_assignment.h"
#include "calyxon4/storage/resource_embedder.h"
#include "calyxon4/storage/shared_asset_index.h"

namespace quorvane::platform::assets {

/// Adds assets to a library and takes them out, in memory; GeneralLibrary says what each operation does. The
/// records of an asset that has gone are freed by the next commit.
class PresetEditor {
 public:
  PresetEditor(const SchemaManager& global_schemas, const rux::string& root_path,
               const LibraryNamespaces& namespaces, AssetLoader& loader, const ResourceEmbedder& embedder,
               SharedAssetIndex& index)
      : global_schemas_(global_schemas),
        root_path_(root_path),
        namespaces_(namespaces),
        loader_(loader),
        embedder_(embedder),
        index_(index) {}

  /// GeneralLibrary::CreatePreset() and CopyDefinitionIn(), which report a name under which the package could
  /// not hold the files of the preset or of the assets that it connects.
  bool CreatePreset(PropertyTableImp& source, const rux::string& identifier,
                    std::span<const PropertyAssignment> values, bool apply_to_connected);
  bool CopyDefinitionIn(PropertyTableImp& definition, const rux::string& new_name);
  bool AddInstanceCopy(PropertyTableImp& instance, const rux::string& name, const AssetNames& source_names);
  bool RemovePreset(PropertyTableImp& definition);
  void DeleteAsset(const rux::string& name, bool disconnect_references);

  /// What reports call `asset`: the source name that it was added with, else its own name.
  const rux::string& NameInReports(const PropertyTableImp& asset) const;

  /// Whether a preset can be made of `source`.
  bool CanStore(PropertyTableImp& source) const;

  /// Makes such a preset, which takes the place of an asset called `name` in all connections. The
  /// shared-asset index is not told.
  PropertyTableImp& StoreCopy(PropertyTableImp& source, const rux::string& name);

  /// RemovePreset() for an asset that is known to be the library's.
  void RemoveOwnPreset(PropertyTableImp& preset);

 private:
  /// Whether the package can hold every file that the tree of `source` embeds once it is stored as `name`.
  /// CanStore(source) must hold.
  bool CanHoldFilesOfTree(const PropertyTableImp& source, std::string_view name) const;
  /// Answers whether a connection may still lead to the asset.
  bool TakeOut(const rux::string& name);
  /// The asset called `name` and all that it links, read in full; empty if there is none.
  std::vector<PropertyTableImp*> StoredTree(const rux::string& name) const;
  /// Lets a copy read every record that may link an asset whose name it would take.
  LinkReader ReadAllLinks() const;
  void Adopt(PropertyTableImp& copy);

  const SchemaManager& global_schemas_;
  const rux::string& root_path_;
  const LibraryNamespaces& namespaces_;
  AssetLoader& loader_;
  const ResourceEmbedder& embedder_;
  SharedAssetIndex& index_;
  /// The source names that AddInstanceCopy() was given, by the names of the copies. A preset that is taken
  /// out loses its own.
  std::map<rux::string, rux::string> source_names_;
};

}  // namespace quorvane::platform::assets
