/*
 * Opens, creates, commits and queries one asset library, mostly by passing calls on to the parts
 * of one shared LibraryContent. The factories construct the engine first and then either load it
 * or lay out a new package; loading branches on the package state into the current layout, with
 * schemas, table of contents and record stores, or a legacy scene that is read whole. Commit
 * branches on the embed option instead: a legacy layout is written as one scene, the current one
 * through a plan that is made in full before it is written. Reads of embedded files turn damage
 * into a report and an empty result.
 */
#include "calyxon4/storage/general_library.h"

#include <utility>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/text.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/asset_definition_data_iterator.h"
#include "calyxon4/storage/asset_refusal.h"
#include "calyxon4/storage/asset_trees.h"
#include "calyxon4/storage/commit_plan.h"
#include "calyxon4/storage/legacy_asset_factory.h"
#include "calyxon4/storage/legacy_conversion.h"
#include "calyxon4/storage/library_content.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/name_tables.h"
#include "rux/common/archive/copy.h"
#include "rux/common/path.h"
#include "rux/common/string_algo/utf8.h"
#include "rux/torvek/vfs/errors.h"

namespace quorvane::platform::assets {
namespace {

using torvek::fs::IVfs;

constexpr std::string_view WorkingFolderPrefix(LibraryUsage usage) {
  switch (usage) {
    case LibraryUsage::kSerialize: return "serialize";
    case LibraryUsage::kDeserialize: return "deserialize";
    default: return "library";
  }
}

// A package without this stream is accepted, and `versions` then stays as it was constructed.
void ReadStreamVersionTable(LibraryContent& library) {
  if (const auto stream =
          library.package.OpenInputArchive(library.package.root_path() + kVersionTableStream)) {
    library.versions.Read(rux::as_text(rux::archive::read_all(*stream)));
  }
}

// The order of the steps matters. The dialect of the loader depends on the version table and on
// the migration marker, which is looked at after the schemas are loaded, and the table of contents
// is read with the version table at hand. The assets can be listed only once the table of contents
// has been read.
void LoadCurrentLayout(LibraryContent& library, StoreAccess access) {
  ReadStreamVersionTable(library);
  library.schema_files.LoadSchemas();
  const std::optional<rux::string>& marker = library.schema_files.migration_marker();
  library.loader.set_dialect({library.versions.RecordsHaveVersionGuid(), marker});

  const AssetKind kind =
      library.usage == LibraryUsage::kDeserialize ? AssetKind::kInstance : AssetKind::kDefinition;
  library.table_of_contents.ReadTableOfContents(library.versions, library.manager, kind,
                                                library.namespaces.asset);
  const std::vector<PropertyTableImp*> assets = ListAssets(library.namespaces.asset);
  // With a migration marker, each listed asset is flagged for writing, even if nobody changes it;
  // without one, the flag is cleared.
  for (PropertyTableImp* asset : assets) asset->set_needs_writing(marker.has_value());

  // The stores learn which entries were skipped, and so have no asset to speak for their records,
  // before they are opened.
  library.stores.KeepRecordsOf(library.table_of_contents.skipped_entries());
  library.stores.SetAssets(assets);
  library.stores.Open(access);
  // This is a snapshot of the package's mark. A mark that is set later does not change it, which
  // is what lets the commit after SetReadOnly() go through.
  library.read_only = library.package.IsReadOnlyPackage();
}

constexpr std::string_view kDamagedData = "its data is damaged.";
constexpr std::string_view kPathNotUtf8 = "its path is not UTF-8.";

void ReportUnreadableResource(std::string_view package_path, std::string_view reason) {
  ReportError("Cannot read the embedded file \"", package_path, "\": ", reason);
}

/// What `read` gives of the embedded file at `package_path`, or nothing, with a report, if the package holds
/// it damaged: bytes that do not inflate, or that lack the size or CRC of their entry. So also for a path
/// that is not UTF-8, as a damaged record can give one: it cannot name an entry. A failing disk still throws.
template <class Read>
auto ReadUnlessDamaged(std::string_view package_path, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const torvek::fs::archive_runtime_error&) {
    ReportUnreadableResource(package_path, kDamagedData);
  } catch (const rux::utf8::invalid_utf8_code&) {
    ReportUnreadableResource(package_path, kPathNotUtf8);
  } catch (const rux::utf8::no_enough_utf8_input&) {
    ReportUnreadableResource(package_path, kPathNotUtf8);
  }
  // An empty value of whatever type `read` answers: an empty archive pointer for OpenStream(), an
  // empty optional for ExportResources().
  return {};
}

// `text` is what the filter kind compares with, so its meaning changes with `kind`; for kAll it is
// empty.
GeneralLibrary::Iterator NewIterator(const std::shared_ptr<LibraryContent>& library,
                                     DefinitionFilterKind kind, const rux::string& text) {
  return std::make_unique<AssetDefinitionDataIterator>(ObjectFilterIterator(library, kind, text));
}

}  // namespace

// Construction does not load anything. The factories call Load() or lay out the package
// afterwards, so an engine is not usable between the two.
GeneralLibrary::GeneralLibrary(ConstructionKey /*key*/, StorageContext& manager,
                               const LibraryPackage& package, torvek::Namespace parent, LibraryUsage usage)
    : content_(
          std::make_shared<LibraryContent>(manager, package, parent, usage, WorkingFolderPrefix(usage))) {}

GeneralLibrary::~GeneralLibrary() = default;

// If Load() throws, the unique pointer destroys the half-loaded engine on the way out. No resolver
// is passed, so a legacy scene opened this way is read with a null one.
std::unique_ptr<GeneralLibrary> GeneralLibrary::Open(StorageContext& manager, IVfs& package,
                                                     torvek::Namespace parent, StoreAccess access) {
  auto library = std::make_unique<GeneralLibrary>(ConstructionKey(), manager, LibraryPackage::Find(package),
                                                  parent, LibraryUsage::kLibraryFile);
  library->Load(access, nullptr);
  return library;
}

std::unique_ptr<GeneralLibrary> GeneralLibrary::OpenForDeserializing(StorageContext& manager, IVfs& package,
                                                                     torvek::Namespace parent,
                                                                     ILegacyXrefResolver* resolver) {
  auto library = std::make_unique<GeneralLibrary>(ConstructionKey(), manager, LibraryPackage::Find(package),
                                                  parent, LibraryUsage::kDeserialize);
  // The stores of a serialized package are opened for reading only. Keep() follows the load, so a
  // load that throws does not leave a working folder marked to stay.
  library->Load(StoreAccess::kReadOnly, resolver);
  // The instances outlive the engine, and their thumbnails are files in there.
  library->content_->working_folder.Keep();
  return library;
}

std::unique_ptr<GeneralLibrary> GeneralLibrary::Create(StorageContext& manager, IVfs& package,
                                                       torvek::Namespace parent, const rux::string& root_path,
                                                       EmbedOption embed_option) {
  return CreateNew(manager, LibraryPackage::New(package, root_path, embed_option), parent,
                   LibraryUsage::kLibraryFile);
}

// Differs from Create() in the generated root path and in the usage, which also selects the prefix
// of the working folder.
std::unique_ptr<GeneralLibrary> GeneralLibrary::CreateForSerializing(StorageContext& manager, IVfs& package,
                                                                     torvek::Namespace parent,
                                                                     EmbedOption embed_option) {
  return CreateNew(manager, LibraryPackage::New(package, NewUuidString(), embed_option), parent,
                   LibraryUsage::kSerialize);
}

std::unique_ptr<GeneralLibrary> GeneralLibrary::CreateNew(StorageContext& manager,
                                                          const LibraryPackage& package,
                                                          torvek::Namespace parent, LibraryUsage usage) {
  auto library = std::make_unique<GeneralLibrary>(ConstructionKey(), manager, package, parent, usage);
  library->content_->package.CreateNew();
  // A legacy layout gets no record stores. ReopenPropertyStores() relies on this and leaves such a
  // library alone.
  if (!package.Has(EmbedOption::kLegacyLayout)) library->content_->stores.Open(StoreAccess::kReadWrite);
  return library;
}

// Each state other than kCurrent is read as a legacy scene. `access` has no effect there, and
// `resolver` has none in the current layout.
void GeneralLibrary::Load(StoreAccess access, ILegacyXrefResolver* resolver) {
  if (GetState() == GeneralLibraryState::kCurrent) {
    LoadCurrentLayout(*content_, access);
  } else {
    LoadLegacyScene(resolver);
  }
}

// The reader is given this engine, so that it can create the assets of the scene through it while
// the scene is being read. The list of assets below is therefore complete only after ReadScene()
// returns.
void GeneralLibrary::LoadLegacyScene(ILegacyXrefResolver* resolver) {
  const LegacySceneSummary scene = content_->manager.GetLegacyFormat().ReadScene(
      content_->package.OpenInputArchive(LegacyRootFolder(GetRootPath()) + kLegacySceneStream), *this,
      resolver);
  // Kept for a later conversion, which is refused if the scene could not be read in full.
  content_->dropped_legacy_content = scene.dropped_content;
  // The state is refined only now, because the scene itself tells whether it is a material
  // library. The system library keeps its former state even if the scene says so.
  if (scene.is_material_library && GetRootPath() != kSystemLibraryId) {
    content_->package.set_state(GeneralLibraryState::kLegacyMaterial);
  }
  // Thumbnails are exported just for deserialized instances, as these outlive the engine and need
  // them as files in the working folder, which is kept for them.
  if (content_->usage != LibraryUsage::kDeserialize) return;
  for (PropertyTableImp* asset : ListAssets(content_->namespaces.asset)) {
    content_->exporter.ExportThumbnail(*asset);
  }
}

// Make() answers nothing when the commit is refused, and then Write() is not reached. The
// references are invalidated first, in both layouts, so that nothing gathered before the latest
// changes is used for this commit.
bool GeneralLibrary::Commit() {
  content_->references.Invalidate();
  if (content_->package.Has(EmbedOption::kLegacyLayout)) return CommitLegacyScene();
  std::optional<CommitPlan> plan = CommitPlan::Make(*content_);
  if (plan) plan->Write();
  return plan.has_value();
}

// The check of the assets runs to its end before the first output stream is opened. If the third
// of five assets may not be rewritten, the function returns false with neither stream touched.
// Opening a stream earlier would break the promise that a refused commit writes nothing.
bool GeneralLibrary::CommitLegacyScene() {
  // The scene is written whole, and so is each asset in it.
  for (PropertyTableImp* asset : CollectWithDependencies(content_->namespaces.asset)) {
    asset->ConfirmRecords();
    if (!MayRewrite(*asset, content_->presets.NameInReports(*asset))) return false;
  }
  LibraryPackage& package = content_->package;
  const rux::string directory = LegacyRootFolder(GetRootPath()) + kLegacyDirectoryStream;
  const rux::string scene = LegacyRootFolder(GetRootPath()) + kLegacySceneStream;
  auto directory_stream = package.OpenOutputArchive(directory);
  auto scene_stream = package.OpenOutputArchive(scene);
  // Both streams are handed over by move and must not be used afterwards; the marking below goes
  // by their paths.
  content_->manager.GetLegacyFormat().WriteScene(*this, std::move(directory_stream), std::move(scene_stream));
  package.MarkInteropContent(directory, "YXO content directory");
  package.MarkInteropContent(scene, "YXO objects");
  return true;
}

bool GeneralLibrary::ConvertLegacyLayout() { return ConvertToCurrentLayout(*content_); }

const rux::string& GeneralLibrary::GetRootPath() const { return content_->package.root_path(); }

const LibraryNamespaces& GeneralLibrary::GetNamespaces() const { return content_->namespaces; }

SchemaManager& GeneralLibrary::GetSchemaManager() { return content_->schemas.schema_manager(); }

EmbedOption GeneralLibrary::GetEmbedOption() const { return content_->package.embed_option(); }

GeneralLibraryState GeneralLibrary::GetState() const { return content_->package.state(); }

std::uint32_t GeneralLibrary::GetAssetLibVersion() const { return content_->versions.GetAssetLibVersion(); }

void GeneralLibrary::SetAssetLibVersion(std::uint32_t major) { content_->versions.SetAssetLibVersion(major); }

// Asks the package each time, whereas IsReadOnly() answers the value stored in the content. After
// SetReadOnly() on a writable library this one is true and IsReadOnly() is still false.
bool GeneralLibrary::IsReadOnlyPackage() const { return content_->package.IsReadOnlyPackage(); }

bool GeneralLibrary::IsReadOnly() const { return content_->read_only; }

void GeneralLibrary::SetReadOnly() { content_->package.SetReadOnly(); }

// Resets the stored value alone; the mark in the package stays, so that the repeated commit can
// still store it.
void GeneralLibrary::AllowRepeatedCommit() { content_->read_only = false; }

// Stores that are not open are not opened here, so this is harmless for a legacy layout.
void GeneralLibrary::ReopenPropertyStores(StoreAccess access) {
  if (content_->stores.IsOpen()) content_->stores.Open(access);
}

bool GeneralLibrary::HasExternalReferences() const { return IsHeldFromOutside(content_->namespaces.asset); }

void GeneralLibrary::Close() { DetachHeldAssets(content_->namespaces.library); }

// A plain lookup by name, without the loader. It can be true where GetAsset() answers null, as for
// an asset whose schema the library lacks.
bool GeneralLibrary::HasAsset(std::string_view name) const {
  return FindAsset(content_->namespaces.asset, name) != nullptr;
}

PropertyTableImp* GeneralLibrary::GetAsset(std::string_view name) {
  // The assets of a legacy scene are complete, and keep the library identifier that the scene gave them.
  if (GetState() != GeneralLibraryState::kCurrent) return FindAsset(content_->namespaces.asset, name);
  // The loader, unlike FindAsset(), completes the asset from its records on first use, so callers
  // that need values must come this way.
  return content_->loader.GetAsset(name);
}

bool GeneralLibrary::CreatePreset(PropertyTableImp& source, const rux::string& identifier,
                                  std::span<const PropertyAssignment> values, bool apply_to_connected) {
  return content_->presets.CreatePreset(source, identifier, values, apply_to_connected);
}

bool GeneralLibrary::CopyDefinitionIn(PropertyTableImp& definition, const rux::string& new_name) {
  return content_->presets.CopyDefinitionIn(definition, new_name);
}

bool GeneralLibrary::AddInstanceCopy(PropertyTableImp& instance, const rux::string& name,
                                     const AssetNames& source_names) {
  return content_->presets.AddInstanceCopy(instance, name, source_names);
}

bool GeneralLibrary::RemovePreset(PropertyTableImp& definition) {
  return content_->presets.RemovePreset(definition);
}

// Removing the asset may destroy it, and with it a name that was borrowed from it. The copy lives
// until the call is over.
void GeneralLibrary::DeleteAsset(const rux::string& name, bool disconnect_references) {
  // `name` may be the asset's own.
  content_->presets.DeleteAsset(rux::string(name), disconnect_references);
}

AssetPtr GeneralLibrary::CreateAssetOfSchema(const rux::string& name, const rux::string& base_name,
                                             bool from_schema, std::string_view library_name) {
  return CreateLegacyAsset(*content_, name, base_name, from_schema, library_name);
}

GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind0() {
  return NewIterator(content_, DefinitionFilterKind::kAll, {});
}

GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind1(const rux::string& asset_type) {
  return NewIterator(content_, DefinitionFilterKind::kAssetType, asset_type);
}

GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind2(const rux::string& identifier) {
  return NewIterator(content_, DefinitionFilterKind::kIdentifier, identifier);
}

// The iterator takes a single text, so name and local type are joined by DisplayKey(). Kind 5 must
// build the same key, as both look for aspects by the same pair.
GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind3(std::string_view name,
                                                                    std::string_view local_type) {
  return NewIterator(content_, DefinitionFilterKind::kSharedAspects, DisplayKey(name, local_type));
}

GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind4(const rux::string& material_name) {
  return NewIterator(content_, DefinitionFilterKind::kMaterialAspects, material_name);
}

GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind5(std::string_view name,
                                                                    std::string_view local_type) {
  return NewIterator(content_, DefinitionFilterKind::kAspectOwners, DisplayKey(name, local_type));
}

// Takes the same text as kind 4; the filter kind decides whether the material itself or its
// aspects are answered.
GeneralLibrary::Iterator GeneralLibrary::NewDefinitionIteratorKind6(const rux::string& material_name) {
  return NewIterator(content_, DefinitionFilterKind::kMaterial, material_name);
}

// An iterator of a foreign class fails the cast and gives false. One of the right class gives true
// if its library is gone, since library() is then null, or if it is this engine's own; one that
// belongs to another living engine gives false.
bool GeneralLibrary::MayRelease(const IAssetDefinition::IIterator& iterator) const {
  const auto* ours = dynamic_cast<const AssetDefinitionDataIterator*>(&iterator);
  return ours && (!ours->library() || ours->library() == content_.get());
}

void GeneralLibrary::SetMediaFolder(rux::string folder) {
  content_->embedder.SetMediaFolder(std::move(folder));
}

void GeneralLibrary::EmbedResource(PropertyBase& property, std::string_view owner_name) {
  content_->embedder.EmbedResource(property, owner_name);
}

void GeneralLibrary::EmbedAndSaveValue(PropertyBase& property, std::string_view owner_name,
                                       rux::archive::writer& writer) {
  content_->embedder.EmbedAndSaveValue(property, owner_name, writer);
}

// An entry that does not exist gives an empty stream without a report, while a damaged one gives
// an empty stream with a report, so callers cannot tell the two apart from the result.
rux::archive::archive_ptr GeneralLibrary::OpenStream(const rux::string& package_path) {
  return ReadUnlessDamaged(package_path, [&] { return content_->package.OpenInputArchive(package_path); });
}

std::optional<ExportedResource> GeneralLibrary::ExportResources(std::string_view value,
                                                                std::string_view folder,
                                                                bool reuse_existing) {
  // The stripped path serves the report only; the exporter gets `value` unchanged, since it may
  // also name a local file. The path may view the temporary that to_rux_path() makes, which lives
  // until the end of this statement and so throughout the read. Storing the view in a variable
  // first could leave it dangling.
  return ReadUnlessDamaged(StripAssetUriPrefix(rux::fs::to_rux_path(value)),
                           [&] { return content_->exporter.ExportResources(value, folder, reuse_existing); });
}

// The switch and the locale belong to `shared_assets`, which holds the index, while the four edits
// further down go to `shared_asset_editor`.
bool GeneralLibrary::EnableSharedAsset(bool enable, const rux::string& locale) {
  return content_->shared_assets.EnableSharedAsset(enable, locale);
}

bool GeneralLibrary::IsSharedAssetEnabled() const { return content_->shared_assets.enabled(); }

const rux::string& GeneralLibrary::GetSharedAssetLocale() const { return content_->shared_assets.locale(); }

bool GeneralLibrary::DeleteSharedAssets(std::string_view name, std::string_view local_type) {
  return content_->shared_asset_editor.DeleteSharedAssets(name, local_type);
}

// The names are display names, as in the index, and not the identifiers that GetAsset() and
// DeleteAsset() take.
bool GeneralLibrary::RenameSharedAsset(std::string_view old_name, const rux::string& new_name,
                                       std::string_view local_type) {
  return content_->shared_asset_editor.RenameSharedAsset(old_name, new_name, local_type);
}

bool GeneralLibrary::AddSharedAspects(PropertyTableImp& aspect) {
  return content_->shared_asset_editor.AddSharedAspects(aspect);
}

// Expects a physical material, whereas AddSharedAspects() refuses one; callers have to choose
// between the two by the kind of asset.
bool GeneralLibrary::RebuildSharedPresets(PropertyTableImp& material) {
  return content_->shared_asset_editor.RebuildSharedPresets(material);
}

}  // namespace quorvane::platform::assets
