/*
 * Serves the host's calls on libraries, schemas, serializers and installed files by converting the
 * strings and handing the work to the member that does it. One manager serves the whole process:
 * Instance() makes it on demand, Initialize() counts its users, and Shutdown() destroys it with
 * the last of them, provided no library is open. Library calls go through the list, which owns the
 * libraries, so a host's pointer is looked up there before it is used. Schemas and libraries are
 * built in namespaces that the manager sets up first.
 */
#include "calyxon4/manager/asset_library_manager.h"

#include <memory>
#include <utility>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/manager/schema_propagation.h"
#include "calyxon4/manager/schema_registration.h"
#include "calyxon4/material/generic_material.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/asset_deserializer.h"
#include "calyxon4/storage/asset_serializer.h"

namespace quorvane::platform::assets {
namespace {

/// Owning, but plain: a host may still be using the manager while the process destroys its static objects.
AssetLibraryManager* process_manager = nullptr;

/// The path at which a library is opened. Whatever is asked about the file must be asked about this one.
rux::string OpeningPath(const IString& path) { return NormalizePath(IStringToRux(path)); }

}  // namespace

// Makes the manager if there is none, but counts no use; Initialize() does that. After a
// Shutdown() that destroyed the manager, the next call makes a new one, and references from before
// are dangling.
AssetLibraryManager& AssetLibraryManager::Instance() {
  if (!process_manager) process_manager = std::make_unique<AssetLibraryManager>().release();
  return *process_manager;
}

// Each of these uses members named before it: the namespaces need the types, and the schemas and
// the libraries need the namespaces. Members are initialised in the order of their declaration, so
// the class must declare them in an order that keeps this true. The list only stores the reference
// to the manager, which is still under construction here.
AssetLibraryManager::AssetLibraryManager()
    : namespaces_(types_.root().root()),
      metadata_(*this),
      schemas_(namespaces_.global.schema, *this),
      libraries_(*this, resolver_, namespaces_.libraries) {}

AssetLibraryManager::~AssetLibraryManager() = default;

bool AssetLibraryManager::Initialize() {
  // A manager other than the one of the process has no count to keep, so for it this just
  // succeeds.
  if (this == process_manager) {
    ++usage_count_;
    TemporaryFolder::RemoveLeftovers();
  }
  return true;
}

bool AssetLibraryManager::Shutdown() {
  // Such a manager belongs to whoever made it, and is not destroyed here.
  if (this != process_manager) return true;
  // The count stays as it is, so the caller has to close the libraries and then call again.
  if (libraries_.GetCount() > 0) return false;
  // After two calls of Initialize() the count is 2: the first Shutdown() lowers it to 1 and
  // answers false, the second destroys the manager and answers true.
  if (usage_count_ > 1) {
    --usage_count_;
    return false;
  }
  // Clears the global pointer first, then destroys this very object when `last_use` goes out of
  // scope on return. No member may be used after this point, and the caller must drop its
  // reference once the answer is true.
  const std::unique_ptr<AssetLibraryManager> last_use(std::exchange(process_manager, nullptr));
  return true;
}

AssetLibrary* AssetLibraryManager::Open(const IString& path, LibraryOpenMode mode, StoreAccess access) {
  // The list expects a normalised path, as it finds open libraries by comparing bytes.
  return libraries_.Open(OpeningPath(path), mode, access);
}

IAssetLibrary* AssetLibraryManager::OpenAssetLibrary(const IString& path) {
  // If the path is open for writing already, the host gets that same library with one more use.
  return Open(path, LibraryOpenMode::kInPlace, StoreAccess::kReadOnly);
}

IAssetLibrary* AssetLibraryManager::OpenAssetLibraryForWriting(const IString& path) {
  // The list fails without a report, so this check is what tells the host why a read-only file
  // won't open for writing.
  if (IsReadOnlyFile(OpeningPath(path))) return Refuse("Cannot open a read-only asset library for writing.");
  return Open(path, LibraryOpenMode::kInPlace, StoreAccess::kReadWrite);
}

IAssetLibrary* AssetLibraryManager::OpenAssetLibraryWorkingCopy(const IString& path) {
  return Open(path, LibraryOpenMode::kWorkingCopy, StoreAccess::kReadOnly);
}

IAssetLibrary* AssetLibraryManager::OpenAssetLibraryWorkingCopyForWriting(const IString& path) {
  // Unlike OpenAssetLibraryForWriting(), this does not ask first whether the file is read-only.
  return Open(path, LibraryOpenMode::kWorkingCopy, StoreAccess::kReadWrite);
}

AssetLibrary* AssetLibraryManager::Create(const IString& path, const IString& identifier,
                                          std::uint32_t embed_option, LibraryOpenMode mode) {
  // The path goes on as it came, because the list normalises it itself when creating.
  return libraries_.Create(IStringToRux(path), IStringToRux(identifier), EmbedOption{embed_option}, mode);
}

IAssetLibrary* AssetLibraryManager::CreateAssetLibrary(const IString& path, const IString& identifier,
                                                       std::uint32_t embed_option) {
  return Create(path, identifier, embed_option, LibraryOpenMode::kInPlace);
}

IAssetLibrary* AssetLibraryManager::CreateAssetLibrary(const IString& path, std::uint32_t embed_option) {
  // With no identifier from the host, the list names the library with a new UUID.
  return Create(path, UTF8String(), embed_option, LibraryOpenMode::kInPlace);
}

IAssetLibrary* AssetLibraryManager::CreateAssetLibraryWorkingCopy(const IString& path,
                                                                  const IString& identifier,
                                                                  std::uint32_t embed_option) {
  return Create(path, identifier, embed_option, LibraryOpenMode::kWorkingCopy);
}

IAssetLibrary* AssetLibraryManager::FindAssetLibrary(const IString& identifier) const {
  // Adds no use, so the host must not close the library on account of this call. Null if no open
  // library has the identifier.
  return libraries_.FindByIdentifier(IStringToRux(identifier));
}

IAssetLibrary* AssetLibraryManager::FindSystemLibrary() const {
  return FindAssetLibrary(WideString(kSystemLibraryIdentifier));
}

// On success the caller's pointer becomes null and the same library comes back as the answer, so
// the use moves over and none is added. On failure the answer is null and the caller's pointer is
// left alone.
IAssetLibrary* AssetLibraryManager::ReopenAssetLibraryForWriting(IAssetLibrary*& library) {
  AssetLibrary* const open = libraries_.Find(library);
  if (!open) return nullptr;
  // Either is enough to refuse: the engine may hold a read-only package, or the file on disk may
  // be read-only.
  if (open->engine().IsReadOnlyPackage() || IsReadOnlyFile(libraries_.GetPathOf(open))) {
    return Refuse("Cannot reopen a read-only asset library for writing.");
  }
  return open->ReopenForWriting() ? std::exchange(library, nullptr) : nullptr;
}

IAssetLibrary* AssetLibraryManager::ReopenAssetLibraryReadOnly(IAssetLibrary*& library) {
  AssetLibrary* const open = libraries_.Find(library);
  // The pointer is cleared only after the reopening has succeeded. Otherwise the host would lose
  // its only handle on a library that is still open.
  return open && open->ReopenReadOnly() ? std::exchange(library, nullptr) : nullptr;
}

bool AssetLibraryManager::SaveAssetLibrary(IAssetLibrary* library) {
  // The host's pointer is only compared with the open libraries, and Save() is called on the one
  // that matches.
  AssetLibrary* const open = libraries_.Find(library);
  if (!open) return Refuse("Cannot save an asset library that is not open.");
  return open->Save();
}

bool AssetLibraryManager::IsLegacyMaterialLibrary(const IString& path) try {
  // Loads the package just for this question, outside the list, so it takes no use and registers
  // no folders or messages.
  const LoadedPackage::Place place{*this, namespaces_.libraries, OpeningPath(path)};
  OriginalFile file(place.path);
  // The package is a temporary that is gone before `file`, which it was built on.
  return LoadedPackage(place, file, StoreAccess::kReadOnly).engine().IsLegacyMaterialLibrary();
} catch (...) {
  // A file that can't be loaded ends up here, so false does not prove that the file is a library
  // of the newer kind.
  return false;
}

IAssetSerializer* AssetLibraryManager::CreateAssetSerializer(const SerializeOptions& options) {
  auto serializer = std::make_unique<AssetSerializer>(*this, *this, namespaces_.users);
  // Ownership passes to the caller only if the options are accepted; otherwise the serializer is
  // destroyed here.
  return serializer->SetOptions(&options) ? serializer.release() : nullptr;
}

IAssetDeSerializer* AssetLibraryManager::CreateAssetDeSerializer() {
  // The caller owns the result.
  return std::make_unique<AssetDeSerializer>(*this, namespaces_.users).release();
}

void AssetLibraryManager::SetCacheFolder(const IString& folder) {
  locations_.SetCacheFolder(IStringToRux(folder));
}

void AssetLibraryManager::GetCacheFolder(IString& folder) {
  AssignRuxToIString(locations_.GetCacheFolder(), folder);
}

bool AssetLibraryManager::GetInstalledLibraryPath(std::uint64_t index, IString& path) const {
  const std::optional<rux::string> installed = locations_.GetInstalledLibraryPath(index);
  // `path` is written only when there is a library at the index. On false it keeps what the caller
  // had in it.
  if (installed) AssignRuxToIString(*installed, path);
  return installed.has_value();
}

bool AssetLibraryManager::GetInstalledLibraryVersion(std::uint64_t index, std::uint32_t& version) const {
  const std::optional<std::uint32_t> installed = locations_.GetInstalledLibraryVersion(index);
  // As with the path, the caller's value is left unchanged on false.
  if (installed) version = *installed;
  return installed.has_value();
}

bool AssetLibraryManager::GetTextureLibraryPath(IString& path) const {
  const rux::string installed = locations_.GetTextureLibraryPath();
  // Here an empty path stands for a texture library that isn't installed, and `path` is then left
  // as it was.
  if (!installed.empty()) AssignRuxToIString(installed, path);
  return !installed.empty();
}

bool AssetLibraryManager::IsTextureLibraryInstalled(std::uint32_t level) const {
  // A level above 2147483647 turns negative: 4294967295 arrives as -1.
  return locations_.IsTextureLibraryInstalled(static_cast<std::int32_t>(level));
}

// AssetLibraryList adds the search folders only after the constructor of the library has returned,
// which is too late for a lookup made during the opening.
std::vector<rux::string> AssetLibraryManager::ProbeTexturePaths(std::string_view file_name) {
  std::vector<rux::string> found;
  // The texture library is no search folder until a library is open, but a legacy library looks for its
  // bitmaps while it is being opened, and its conversion stores the result for good.
  resolver_.ProbeTexturePaths(file_name, found, TextureLibraryRoot());
  return found;
}

std::optional<FoundFile> AssetLibraryManager::ResolveFileReference(std::string_view path,
                                                                   std::string_view media_folder) const {
  // Answers at most one file, where ProbeTexturePaths() may give several. The installed texture
  // library is offered to the resolver next to the media folder of the caller.
  const rux::string installed_folders[] = {locations_.GetTextureLibraryPath()};
  return resolver_.ResolveInside(path, media_folder, installed_folders);
}

IAssetSchema* AssetLibraryManager::LoadSchemaFile(const IString& path) {
  return schemas_.LoadSchemaFile(IStringToRux(path));
}

IAssetSchema* AssetLibraryManager::LoadSchema(const IString& name, const IString& folder) {
  // The schema is first loaded by a manager of its own, in a separate namespace, and lasts only
  // for this call in that form. Once its chain is registered, the answer is looked up by name in
  // `schemas_`, so the host gets the schema held there and not the one just loaded.
  SchemaManager loader(namespaces_.loaded_schemas, *this);
  ZELKSchemaDefinition* const loaded = loader.LoadSchemaByName(IStringToRux(name), IStringToRux(folder));
  return loaded && RegisterSchema(*loaded) ? schemas_.FindSchema(loaded->name()) : nullptr;
}

IAssetSchema* AssetLibraryManager::CreateSchema(const IString& identifier, const IString& /*reserved1*/,
                                                const IString& /*reserved2*/, const IString& asset_type,
                                                IAssetSchema* base) {
  ZELKSchemaDefinition* const base_schema = AsSchema(TableOf(base));
  // A null base is fine and means none. A base that is given but yields no schema definition is
  // refused, rather than quietly creating a schema without it.
  if (identifier.isEmpty() || (base && !base_schema)) return nullptr;
  return schemas_.CreateSchema(IStringToRux(identifier), IStringToRux(asset_type), base_schema);
}

IAssetSchema* AssetLibraryManager::FindSchema(const IString& identifier) const {
  return schemas_.FindSchema(IStringToRux(identifier));
}

bool AssetLibraryManager::RegisterSchema(ZELKSchemaDefinition& schema) {
  // LoadSchema() depends on this to bring a loaded schema into `schemas_` before it looks there.
  return RegisterSchemaChain(schemas_, schema);
}

void AssetLibraryManager::PropagateSchemaProperty(ZELKSchemaDefinition& schema,
                                                  const PropertyBase& property) {
  PropagateProperty(namespaces_, schemas_, schema, property);
}

IAssetInstance* AssetLibraryManager::CreateAssetInstance(IAssetSchema* schema, const IString& library_id,
                                                         const IString& name) {
  // The pointer keeps the definition alive while the instance is being made, and gives up its
  // reference on return. Without a definition the answer is null.
  const IntrusivePtr<AssetDefinition> definition =
      schemas_.CreateAssetDefinition(AsSchema(TableOf(schema)), IStringToRux(library_id), IStringToRux(name));
  return definition ? definition->CreateInstance() : nullptr;
}

AssetPtr AssetLibraryManager::BuildGenericMaterial(AssetInstance& material) {
  // The qualifier is needed: inside the class, the plain name finds this method and hides the
  // function of the namespace.
  return assets::BuildGenericMaterial(*this, material);
}

}  // namespace quorvane::platform::assets
