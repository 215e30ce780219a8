#pragma once

#include <memory>

#include "calyxon4/storage/storage_context.h"
#include "quorvane/platform/assets/asset_deserializer.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

class ReadStreamArchive;

/// Opens the package in a host's stream as a read-only library of instances.
class AssetDeSerializer final : public IAssetDeSerializer {
 public:
  /// `context` outlives the deserializer. While a package is open, its namespace is under `parent`.
  AssetDeSerializer(StorageContext& context, torvek::Namespace parent);
  ~AssetDeSerializer() override;

  bool Release() override;
  bool Open(core::io::IDataReader* reader, ILegacyXrefResolver* resolver) override;
  IAssetInstance* GetAsset(const core::string::IString& identifier) override;

 private:
  struct Package;

  /// Puts `archive_` at the start of `reader`, and closes the earlier reader unless it is the same. Throws
  /// stream_open_failed, with nothing changed.
  void Attach(core::io::IDataReader* reader);

  StorageContext& context_;
  torvek::Namespace parent_;
  std::unique_ptr<ReadStreamArchive> archive_;
  std::unique_ptr<Package> package_;
};

}  // namespace quorvane::platform::assets
