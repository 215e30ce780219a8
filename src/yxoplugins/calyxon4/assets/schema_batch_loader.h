#pragma once

#include "calyxon4/assets/asset_context.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/services/library_namespaces.h"
#include "quorvane/platform/assets/schema_batch_loader.h"

namespace quorvane::platform::assets {

/// Keeps its schemas in a namespace of its own below ".usr". It must be allocated with new, since Release
/// deletes it.
class SchemaBatchLoader final : public ISchemaBatchLoader {
 public:
  explicit SchemaBatchLoader(AssetContext& manager);

  IAssetSchema* LoadSchema(core::io::IDataReader* reader) override;
  bool Commit() override;
  void Release() override;

 private:
  AssetContext& manager_;
  LibraryNamespaces namespaces_;
  SchemaManager schemas_;
};

}  // namespace quorvane::platform::assets
