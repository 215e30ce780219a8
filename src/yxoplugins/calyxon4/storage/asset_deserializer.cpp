/*
 * Opens the package in a host's stream and hands out its assets by name. Open() stacks a zip file
 * system and a library on the stream's archive, and GetAsset() asks that library. After a failed
 * Open() no package is left, so GetAsset() gives null.
 */
#include "calyxon4/storage/asset_deserializer.h"

#include "calyxon4/services/stream_archive.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/general_library.h"
#include "calyxon4/storage/qel_fs.h"
#include "rux/torvek/vfs/in_memory.h"
#include "rux/torvek/vfs/zip.h"

namespace quorvane::platform::assets {

/// The layers between the stream and its assets.
struct AssetDeSerializer::Package {
  Package(const AssetDeSerializer& owner, ILegacyXrefResolver* resolver)
      : cache("deserializer"),
        zip(owner.archive_.get(), &cache, {}, /*commit_on_close=*/true),
        files(&zip, {}),
        library(GeneralLibrary::OpenForDeserializing(owner.context_, files, owner.parent_, resolver)) {}

  // The order of these members matters: each is built on those before it, and destruction runs in
  // reverse, so the library goes first.
  torvek::fs::InMemory cache;
  torvek::fs::ZipFs zip;
  QelFs files;
  std::unique_ptr<GeneralLibrary> library;
};

AssetDeSerializer::AssetDeSerializer(StorageContext& context, torvek::Namespace parent)
    : context_(context), parent_(parent) {}

AssetDeSerializer::~AssetDeSerializer() = default;

bool AssetDeSerializer::Release() {
  const std::unique_ptr<AssetDeSerializer> released(this);
  return true;
}

bool AssetDeSerializer::Open(core::io::IDataReader* reader, ILegacyXrefResolver* resolver) try {
  // The earlier package has to go first, because its zip works on the archive that Attach()
  // restarts or replaces.
  package_.reset();
  Attach(reader);
  package_ = std::make_unique<Package>(*this, resolver);
  return true;
} catch (...) {
  return false;
}

void AssetDeSerializer::Attach(core::io::IDataReader* reader) {
  if (archive_ && archive_->IsOver(reader)) return archive_->Restart();
  archive_ = std::make_unique<ReadStreamArchive>(reader);
}

IAssetInstance* AssetDeSerializer::GetAsset(const core::string::IString& identifier) {
  if (!package_) return nullptr;
  return HandToHost<IAssetInstance>(AssetPtr(package_->library->GetAsset(IStringToRux(identifier))));
}

}  // namespace quorvane::platform::assets
