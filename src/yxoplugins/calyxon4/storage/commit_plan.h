#pragma once

#include <optional>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/library_content.h"
#include "calyxon4/storage/schema_files.h"

namespace quorvane::platform::assets {

/// A commit in the current layout, decided in full before any of it is written.
///
/// Records hold no property names, so they mean something only together with the schema files beside them.
/// The plan keeps the two in step: it settles the schemas first, and then rewrites, by exactly the layouts of
/// their files, every asset that has changed or whose records they would no longer decode. A damaged asset
/// cannot be rewritten without losing what was not read; if one would have to be, there is no plan. Nor is
/// there one if an asset holds something for which its schema has no field, or if a record store is so
/// damaged that writing it could overwrite a record.
class CommitPlan {
 public:
  /// Loads every asset and brings the library's schemas up to date. Nothing if the commit must be refused;
  /// the reason, and the asset, schema or store that is it, is reported.
  static std::optional<CommitPlan> Make(LibraryContent& library);

  /// Whatever an exception interrupts still needs writing, so that the next plan includes it.
  void Write();

 private:
  struct Rewrite {
    PropertyTableImp* asset;
    const PropertyTableImp* schema;
  };

  explicit CommitPlan(LibraryContent& library) : library_(library) {}

  void LoadAssets();
  bool PrepareSchemas();
  bool ChooseRewrites();
  bool RenderSchemas();
  void WriteStreamVersionTable();
  const rux::string& NameInReports(const PropertyTableImp& asset) const;

  LibraryContent& library_;
  std::vector<PropertyTableImp*> assets_;
  SchemaFiles::Documents schema_documents_;
  std::vector<Rewrite> rewrites_;
  bool upgrades_records_ = false;
};

}  // namespace quorvane::platform::assets
