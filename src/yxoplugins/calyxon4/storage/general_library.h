#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/services/library_namespaces.h"
#include "calyxon4/storage/exported_resource.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_options.h"
#include "calyxon4/storage/property_assignment.h"
#include "calyxon4/storage/storage_context.h"
#include "quorvane/platform/assets/asset_definition.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

class LibraryPackage;
class SchemaManager;
struct LibraryContent;

/// The storage engine of one library: its assets, schemas and embedded files, over a package file system.
///
/// Opening reads the schemas and the table of contents; an asset's records are read when it is first used.
/// Changes reach the package with Commit(), and its file when the owner flushes the package. The manager and
/// the package must outlive the engine. An asset passed or answered as a plain pointer or reference is
/// borrowed.
class GeneralLibrary {
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  /// The caller owns it, and may keep it longer than the engine: it is empty from then on.
  using Iterator = std::unique_ptr<IAssetDefinition::IIterator>;

  // Each of these four makes the library's namespace under `parent` and a working folder in the manager's
  // temporary folder. They throw if the package is no library, or cannot become one, and leave neither
  // behind.

  /// Loads a library file, whose assets are definitions.
  static std::unique_ptr<GeneralLibrary> Open(StorageContext& manager, torvek::fs::IVfs& package,
                                              torvek::Namespace parent, StoreAccess access);

  /// Lays out a new library. `root_path` must be one plain name, and not "yxo".
  static std::unique_ptr<GeneralLibrary> Create(StorageContext& manager, torvek::fs::IVfs& package,
                                                torvek::Namespace parent, const rux::string& root_path,
                                                EmbedOption embed_option);

  /// Loads a serialized package, whose assets are instances. `resolver` may be null.
  static std::unique_ptr<GeneralLibrary> OpenForDeserializing(StorageContext& manager,
                                                              torvek::fs::IVfs& package,
                                                              torvek::Namespace parent,
                                                              ILegacyXrefResolver* resolver);

  /// Lays out a package for instances, with a new UUID as its root path.
  static std::unique_ptr<GeneralLibrary> CreateForSerializing(StorageContext& manager,
                                                              torvek::fs::IVfs& package,
                                                              torvek::Namespace parent,
                                                              EmbedOption embed_option);

  /// For those four only.
  GeneralLibrary(ConstructionKey key, StorageContext& manager, const LibraryPackage& package,
                 torvek::Namespace parent, LibraryUsage usage);
  GeneralLibrary(const GeneralLibrary&) = delete;
  GeneralLibrary& operator=(const GeneralLibrary&) = delete;

  /// Writes nothing. Assets that are still held live on without a library.
  ~GeneralLibrary();

  /// The name of the root folder, which is the library's identifier.
  const rux::string& GetRootPath() const;
  const LibraryNamespaces& GetNamespaces() const;
  SchemaManager& GetSchemaManager();
  EmbedOption GetEmbedOption() const;
  GeneralLibraryState GetState() const;
  bool IsLegacyMaterialLibrary() const { return GetState() == GeneralLibraryState::kLegacyMaterial; }

  /// The major number of the content's version.
  std::uint32_t GetAssetLibVersion() const;
  void SetAssetLibVersion(std::uint32_t major);

  /// Whether the package carries the read-only mark now.
  bool IsReadOnlyPackage() const;

  /// Whether it did at the load or at the end of the last commit. While it holds, Commit() refuses.
  bool IsReadOnly() const;

  /// Marks the package. The next commit still succeeds, and is the last.
  void SetReadOnly();

  /// Says that the package could not be stored after a successful commit, so that a read-only mark which that
  /// commit was to store does not stand in the way of another attempt.
  void AllowRepeatedCommit();

  /// Opens the record stores anew, if the library has any. If that throws, they stay as they were. The
  /// package must still hold what the last commit wrote, also one that failed.
  void ReopenPropertyStores(StoreAccess access);

  /// Writes what has changed into the package.
  ///
  /// After true, every record that was sound when read, and every record written, decodes exactly against the
  /// schema files in the package, and damaged records are as they were; no value or connection of a written
  /// asset has been left out for want of a field. Where that cannot be ensured, and for a library that is
  /// read-only, opened for reading, of a newer format or a loaded legacy scene, the answer is false, with a
  /// report of the reason, before any record or schema is written. After an exception the package must not be
  /// flushed, but the commit can be repeated.
  ///
  /// In the legacy layout the scene holds every asset and all that they depend on; if one of them is damaged
  /// (see MayRewrite()), the answer is false, with its report, before anything is written.
  bool Commit();

  /// Commits a legacy material library in the current layout, beside the legacy folder, which the caller then
  /// removes. False, with the library as it was, if reading the scene dropped something or the commit
  /// refused.
  bool ConvertLegacyLayout();

  /// Whether an asset of the library is held by anything but the connections of its other assets.
  bool HasExternalReferences() const;

  /// Lets the assets that are held from outside go, so that they outlive the engine.
  void Close();

  /// Reads nothing.
  bool HasAsset(std::string_view name) const;

  /// The asset with all its values and connections; what a damaged record does not give has its default. Null
  /// if there is none, or the library lacks its schema.
  PropertyTableImp* GetAsset(std::string_view name);

  /// Stores a copy of `source` and of the assets connected to it, replacing a preset of that identifier,
  /// whose connections pass to the copy. False, with nothing changed, if the connections form a cycle or are
  /// too deep, if the manager lacks a schema, or if another shared physical material has that display name;
  /// and, with a report, if the package could not hold the preset's files under that identifier
  /// (CanHoldResourcesOf), or the files that the values of its tree name would get entries whose names are
  /// too long (ResourceEmbedder::CanHoldFilesOf), as every later commit would then fail.
  bool CreatePreset(PropertyTableImp& source, const rux::string& identifier,
                    std::span<const PropertyAssignment> values, bool apply_to_connected);

  /// Stores a copy under `new_name` or, if that is empty, the definition's own name. False as for
  /// CreatePreset(), and if the name is taken. The files that another library has embedded stay there: the
  /// copy's values go on naming them in that library, as presets share the files of the installed libraries.
  bool CopyDefinitionIn(PropertyTableImp& definition, const rux::string& new_name);

  /// Adds a clone of `instance` and of its connected assets, under `name` or its own, to be written by the
  /// next commit. Reports call each clone by the name that `source_names` gives the asset it was made of,
  /// else by its own. False, with nothing changed, if the connections form a cycle or are too deep.
  bool AddInstanceCopy(PropertyTableImp& instance, const rux::string& name = {},
                       const AssetNames& source_names = {});

  /// False if the library does not hold this very definition; one of another library is reported. The assets
  /// connected to it stay.
  bool RemovePreset(PropertyTableImp& definition);

  /// Takes the asset out of the library; whoever holds it keeps it. Nothing happens if there is none.
  void DeleteAsset(const rux::string& name, bool disconnect_references);

  /// The factory of the legacy reader: the asset `name` if it exists, else a new one made from the schema or
  /// asset `base_name`, of the open library `library_name` if that is not empty. Null if there is no such
  /// base.
  AssetPtr CreateAssetOfSchema(const rux::string& name, const rux::string& base_name, bool from_schema,
                               std::string_view library_name);

  /// All definitions.
  Iterator NewDefinitionIteratorKind0();
  /// Those of an asset type. This and the iterator's moves throw SchemaNotFoundErr at an asset without
  /// schema.
  Iterator NewDefinitionIteratorKind1(const rux::string& asset_type);
  /// The one with that identifier.
  Iterator NewDefinitionIteratorKind2(const rux::string& identifier);
  /// The shared aspects with that display name and local type.
  Iterator NewDefinitionIteratorKind3(std::string_view name, std::string_view local_type);
  /// The aspects of the physical material with that display name.
  Iterator NewDefinitionIteratorKind4(const rux::string& material_name);
  /// The physical materials that own an aspect with that display name and local type.
  Iterator NewDefinitionIteratorKind5(std::string_view name, std::string_view local_type);
  /// The physical material with that display name.
  Iterator NewDefinitionIteratorKind6(const rux::string& material_name);

  /// Whether `iterator` was made by this engine, or by one that is gone.
  bool MayRelease(const IAssetDefinition::IIterator& iterator) const;

  /// The media folder of the library file, from which the paths that the file gives may take files.
  void SetMediaFolder(rux::string folder);

  /// Copies the local files that a URI property names into the package, as far as the embed option asks, and
  /// makes the value point there, telling no observer. `owner_name` names their folder. Throws QelFsErr.
  void EmbedResource(PropertyBase& property, std::string_view owner_name);

  /// EmbedResource(), then the value's encoding.
  void EmbedAndSaveValue(PropertyBase& property, std::string_view owner_name, rux::archive::writer& writer);

  /// A stream of the package for reading, valid while the package is; empty if there is none, and also, with
  /// a report that names it, if the package holds it damaged or `package_path` is not UTF-8.
  rux::archive::archive_ptr OpenStream(const rux::string& package_path);

  /// Copies the resource or local file `value` into `folder` under a free name; with `reuse_existing`, a
  /// resource is not copied if its name is taken. Without a folder a resource goes, once, to the working
  /// folder, and a local file is opened where it is. Nothing on failure; a damaged resource is reported as by
  /// OpenStream, and leaves nothing in the folder.
  std::optional<ExportedResource> ExportResources(std::string_view value, std::string_view folder,
                                                  bool reuse_existing);

  /// Switches the index of physical materials and aspects by their names in `locale` on or off. It is off
  /// after false (two physical materials have one name) and after an exception.
  bool EnableSharedAsset(bool enable, const rux::string& locale);
  bool IsSharedAssetEnabled() const;
  const rux::string& GetSharedAssetLocale() const;

  /// Deletes every aspect with that display name and local type. False if there is none.
  bool DeleteSharedAssets(std::string_view name, std::string_view local_type);

  /// False if there is no such aspect, or the new name is taken.
  bool RenameSharedAsset(std::string_view old_name, const rux::string& new_name, std::string_view local_type);

  /// Replaces every aspect with the display name and local type of `aspect` by a copy of it, or adds one.
  /// False for a physical material, a texture, and what CreatePreset() could not copy.
  bool AddSharedAspects(PropertyTableImp& aspect);

  /// Stores a physical material in place of the one with its display name, and updates the aspects that it
  /// shares with others. False for any other asset, and what CreatePreset() could not copy.
  bool RebuildSharedPresets(PropertyTableImp& material);

 private:
  static std::unique_ptr<GeneralLibrary> CreateNew(StorageContext& manager, const LibraryPackage& package,
                                                   torvek::Namespace parent, LibraryUsage usage);
  void Load(StoreAccess access, ILegacyXrefResolver* resolver);
  void LoadLegacyScene(ILegacyXrefResolver* resolver);
  bool CommitLegacyScene();

  /// Iterators watch it through weak pointers; nothing else shares it.
  std::shared_ptr<LibraryContent> content_;
};

}  // namespace quorvane::platform::assets
