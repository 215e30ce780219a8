#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/legacy/legacy_scene_format.h"
#include "calyxon4/manager/asset_library_list.h"
#include "calyxon4/manager/host_metadata.h"
#include "calyxon4/manager/library_locations.h"
#include "calyxon4/manager/manager_namespaces.h"
#include "calyxon4/manager/path_resolver.h"
#include "calyxon4/manager/temporary_folder.h"
#include "calyxon4/material/implementation_rules_cache.h"
#include "calyxon4/material/material_context.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/storage/storage_context.h"
#include "quorvane/platform/assets/asset_library_manager.h"

namespace quorvane::platform::assets {

/// Owns all that the libraries of a process share. To the host it is the IAssetLibraryManager, and to each
/// lower layer the context that the layer asks for.
class AssetLibraryManager final : public IAssetLibraryManager,
                                  public StorageContext,
                                  public MaterialContext,
                                  public LegacyContext {
 public:
  /// The manager of the process, made if there is none. Only Shutdown() destroys it; unloading does not.
  static AssetLibraryManager& Instance();

  AssetLibraryManager();

  /// No library may be open.
  ~AssetLibraryManager() override;

  HostMetadata& metadata() { return metadata_; }

  // IAssetLibraryManager
  bool Initialize() override;
  bool Shutdown() override;
  IAssetLibrary* OpenAssetLibrary(const IString& path) override;
  IAssetLibrary* CreateAssetLibrary(const IString& path, const IString& identifier,
                                    std::uint32_t embed_option) override;
  IAssetLibrary* CreateAssetLibrary(const IString& path, std::uint32_t embed_option) override;
  bool CloseAssetLibrary(IAssetLibrary* library) override { return libraries_.Close(library); }
  IAssetLibrary* FindAssetLibrary(const IString& identifier) const override;
  std::uint64_t GetAssetLibraryCount() const override { return libraries_.GetCount(); }
  IAssetLibrary* GetAssetLibrary(std::uint64_t index) const override { return libraries_.GetAt(index); }
  IAssetLibrary* ReopenAssetLibraryForWriting(IAssetLibrary*& library) override;
  IAssetLibrary* ReopenAssetLibraryReadOnly(IAssetLibrary*& library) override;
  IAssetLibrary* OpenAssetLibraryForWriting(const IString& path) override;
  bool SaveAssetLibrary(IAssetLibrary* library) override;
  IAssetSerializer* CreateAssetSerializer(const SerializeOptions& options) override;
  IAssetDeSerializer* CreateAssetDeSerializer() override;
  void SetCacheFolder(const IString& folder) override;
  IPathResolver* GetPathResolver() override { return &resolver_; }
  std::uint64_t GetInstalledLibraryCount() const override { return locations_.GetInstalledLibraryCount(); }
  bool GetInstalledLibraryPath(std::uint64_t index, IString& path) const override;
  void GetCacheFolder(IString& folder) override;
  bool GetInstalledLibraryVersion(std::uint64_t index, std::uint32_t& version) const override;
  bool GetTextureLibraryPath(IString& path) const override;
  bool IsTextureLibraryInstalled(std::uint32_t level) const override;
  IAssetSchema* LoadSchemaFile(const IString& path) override;
  IAssetSchema* CreateSchema(const IString& identifier, const IString& reserved1, const IString& reserved2,
                             const IString& asset_type, IAssetSchema* base) override;
  std::uint64_t GetSchemaCount() const override { return schemas_.GetSchemaCount(); }
  IAssetSchema* GetSchema(std::uint64_t index) const override { return schemas_.GetSchemaAt(index); }
  IAssetSchema* FindSchema(const IString& identifier) const override;
  IAssetInstance* CreateAssetInstance(IAssetSchema* schema, const IString& library_id,
                                      const IString& name) override;
  IAssetSchema* LoadSchema(const IString& name, const IString& folder) override;
  ILocalizationManager GetILocalizationManager() override { return ILocalizationManager(&localization_); }
  bool IsLegacyMaterialLibrary(const IString& path) override;
  IAssetLibrary* OpenAssetLibraryWorkingCopy(const IString& path) override;
  IAssetLibrary* OpenAssetLibraryWorkingCopyForWriting(const IString& path) override;
  IAssetLibrary* CreateAssetLibraryWorkingCopy(const IString& path, const IString& identifier,
                                               std::uint32_t embed_option) override;

  // PropertyContext
  CalyxonTypeRegistry& TypeRegistry() override { return types_; }
  ILocalizationManagerImp& Localization() override { return localization_; }
  rux::string TextureLibraryRoot() override { return locations_.GetTextureLibraryPath(); }
  std::vector<rux::string> ProbeTexturePaths(std::string_view file_name) override;

  // AssetContext
  SchemaManager& GlobalSchemas() override { return schemas_; }
  bool RegisterSchema(ZELKSchemaDefinition& schema) override;
  void PropagateSchemaProperty(ZELKSchemaDefinition& schema, const PropertyBase& property) override;
  std::optional<rux::string> ResolvePath(std::string_view path) const override {
    return resolver_.Resolve(path);
  }
  AssetPtr BuildGenericMaterial(AssetInstance& material) override;

  // StorageContext
  torvek::fs::IVfs& GetTempFs() override { return temporary_folder_.Get(); }
  rux::string GetLibraryPath2014() const override { return locations_.GetLibraryPath2014(); }
  LegacyFormat& GetLegacyFormat() override { return legacy_format_; }
  std::optional<FoundFile> ResolveFileReference(std::string_view path,
                                                std::string_view media_folder) const override;

  // MaterialContext
  void AddSearchFolder(std::string_view folder) override { resolver_.AddSearchFolder(folder); }
  IAssetLibrary* FindSystemLibrary() const override;
  ImplementationRulesCache& RulesCache() override { return rules_; }

  // LegacyContext
  rux::string GetPathOf(const IAssetLibrary& library) const override {
    return libraries_.GetPathOf(&library);
  }

 private:
  AssetLibrary* Open(const IString& path, LibraryOpenMode mode, StoreAccess access);
  AssetLibrary* Create(const IString& path, const IString& identifier, std::uint32_t embed_option,
                       LibraryOpenMode mode);

  // The type registry comes first: most of the others hold objects of its types, and must go before it.
  CalyxonTypeRegistry types_;
  ManagerNamespaces namespaces_;
  ILocalizationManagerImp localization_;
  PathResolver resolver_;
  LibraryLocations locations_;
  HostMetadata metadata_;
  ImplementationRulesCache rules_;
  SchemaManager schemas_;
  LegacySceneFormat legacy_format_{*this};
  TemporaryFolder temporary_folder_;
  AssetLibraryList libraries_;
  std::uint32_t usage_count_ = 0;
};

}  // namespace quorvane::platform::assets
