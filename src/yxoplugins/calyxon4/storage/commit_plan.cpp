#include "calyxon4/storage/commit_plan.h"

#include <algorithm>
#include <utility>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/record_fields.h"
#include "calyxon4/storage/record_fit.h"
#include "calyxon4/storage/record_writer.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kCannotWriteVersionTable{kLibrarySource, 1348};

/// An asset that has records keeps the schema that they were written by.
const rux::string& SchemaIdOf(const PropertyTableImp& asset) {
  if (!asset.base_schema_name().empty()) return asset.base_schema_name();
  const rux::string& named = asset.GetText(GroupId::kDefinitionIterator, kBaseSchemaProperty);
  return named.empty() && asset.schema() ? asset.schema()->name() : named;
}

template <class... Pieces>
bool RefuseAsset(const PropertyTableImp& asset, const Pieces&... reason) {
  return Refuse("Cannot save the asset \"", asset.name(), "\": ", reason...);
}

bool HasPartIn(const PropertyTableImp& asset, RecordState state) {
  return std::ranges::any_of(kStoredGroups,
                             [&](GroupId group) { return asset.record_state(group) == state; });
}

/// For an asset that IsDamaged(). A part that could not be read in full tells more than a shared one.
bool RefuseDamaged(const PropertyTableImp& asset) {
  if (!HasPartIn(asset, RecordState::kDamaged)) {
    return RefuseAsset(asset,
                       "its records are another entry's too, so what was read from them may be that one's.");
  }
  return RefuseAsset(asset, "it could not be read in full, and would have to be written again.");
}

/// Why nothing of the library may be written; null if it may.
const char* ReasonNotToWrite(const LibraryContent& library) {
  if (library.read_only) return "Cannot save an asset library that is marked read-only.";
  if (!library.stores.IsWritable()) return "Cannot save an asset library whose records are open for reading.";
  if (!library.versions.CanWrite()) return "Cannot save an asset library that a newer version has written.";
  return nullptr;
}

}  // namespace

std::optional<CommitPlan> CommitPlan::Make(LibraryContent& library) {
  if (const char* reason = ReasonNotToWrite(library)) {
    ReportError(reason);
    return std::nullopt;
  }
  if (const std::optional<rux::string> store = library.stores.FindEntangledStore()) {
    ReportError("Cannot save the library \"", library.package.root_path(), "\": its record store \"", *store,
                "\" is damaged, and writing it could overwrite records.");
    return std::nullopt;
  }
  CommitPlan plan(library);
  plan.LoadAssets();
  if (!plan.PrepareSchemas() || !plan.ChooseRewrites() || !plan.RenderSchemas()) return std::nullopt;
  return plan;
}

// Records are decoded by the library's schemas, so none may be left unread when those change. Whether each
// record is its asset's alone is settled too, while the store is as it was read.
void CommitPlan::LoadAssets() {
  library_.loader.LoadAllAssets();
  assets_ = ListAssets(library_.namespaces.asset);
  for (PropertyTableImp* asset : assets_) {
    asset->ConfirmRecords();
    library_.loader.SyncWithGlobalSchema(*asset);
  }
}

bool CommitPlan::PrepareSchemas() {
  for (const PropertyTableImp* asset : assets_) {
    if (!asset->needs_writing()) continue;
    if (IsDamaged(*asset)) return RefuseDamaged(*asset);
    if (!library_.schemas.FindOrCopyIn(SchemaIdOf(*asset))) {
      return RefuseAsset(*asset, "the library cannot get its schema \"", SchemaIdOf(*asset), "\".");
    }
  }
  return library_.schemas.MergeGlobalSchemas();
}

// Last, since it embeds the files of default values: a refused commit must leave the package as it was.
bool CommitPlan::RenderSchemas() {
  std::optional<SchemaFiles::Documents> documents = library_.schema_files.Render();
  if (documents) schema_documents_ = std::move(*documents);
  return documents.has_value();
}

bool CommitPlan::ChooseRewrites() {
  const SchemaFiles::SchemaSet changed_layouts = library_.schema_files.FindChangedLayouts();
  const auto schema_of = [&](const PropertyTableImp& asset) {
    return library_.schemas.schema_manager().FindRegisteredSchema(SchemaIdOf(asset));
  };
  const auto is_out_of_date = [&](const PropertyTableImp* asset) {
    return asset->needs_writing() || changed_layouts.contains(schema_of(*asset));
  };

  // One version number stands for all records, and only the current format is ever written.
  upgrades_records_ = !library_.versions.RecordsHaveVersionGuid() &&
                      (library_.versions.IsDirty() || std::ranges::any_of(assets_, is_out_of_date));
  for (PropertyTableImp* asset : assets_) {
    if (!upgrades_records_ && !is_out_of_date(asset)) continue;
    if (IsDamaged(*asset)) return RefuseDamaged(*asset);
    const PropertyTableImp* schema = schema_of(*asset);
    if (const PropertyBase* unfit = FindUnfitProperty(*asset, *schema)) {
      return RefuseAsset(*asset, "the library's schema \"", schema->name(), "\" cannot hold its property \"",
                         unfit->name(), "\".");
    }
    rewrites_.push_back({asset, schema});
  }
  return true;
}

void CommitPlan::Write() {
  for (const Rewrite& rewrite : rewrites_) rewrite.asset->set_needs_writing(true);

  library_.stores.SetAssets(assets_);
  RecordWriter writer(library_.stores, library_.embedder, library_.usage);
  for (const Rewrite& rewrite : rewrites_) writer.WriteAsset(*rewrite.asset, *rewrite.schema);
  library_.schema_files.WriteSchemas(schema_documents_);
  library_.table_of_contents.WriteTableOfContents(assets_);
  library_.stores.Flush();
  if (upgrades_records_ || library_.versions.IsDirty()) WriteStreamVersionTable();
  library_.package.StoreEmbedOption();

  for (const Rewrite& rewrite : rewrites_) rewrite.asset->set_needs_writing(false);
  library_.read_only = library_.package.IsReadOnlyPackage();
}

void CommitPlan::WriteStreamVersionTable() {
  library_.package.WriteStream(library_.package.root_path() + kVersionTableStream,
                               rux::as_bytes(library_.versions.Text()), kCannotWriteVersionTable);
  library_.versions.MarkStored();
}

}  // namespace quorvane::platform::assets
