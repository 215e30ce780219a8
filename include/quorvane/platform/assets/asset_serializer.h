#pragma once

#include "quorvane/platform/assets/asset_instance.h"
#include "quorvane/platform/core/data_stream.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// What a serializer puts into its package.
struct SerializeOptions {
  /// Files that the assets refer to are copied into the package.
  bool embed_files = false;
  /// With `embed_files`: only thumbnails are.
  bool thumbnails_only = false;
  /// The package has the legacy layout, for older readers. Needs the system library, open or installed.
  bool legacy_layout = false;
  /// With `embed_files`: files of the installed libraries are copied too. With or without it, texture URIs
  /// are stored with all their paths.
  bool embed_all = false;
};

/// Writes chosen instances, with their connected assets and schemas, into a stream of the host as one
/// package. It comes from the manager and belongs to the caller, who releases it before the manager's last
/// `Shutdown`.
class CALYXON_API IAssetSerializer {
 public:
  /// Destroys the serializer, and closes the system library if it opened it. Always true.
  virtual bool Release() = 0;

  /// Adds an asset to those to write, and sets `name` to what a deserializer will know it by. Of two assets
  /// with one name the first stays. No reference is taken: the caller keeps the asset alive while the
  /// serializer is in use. False for null.
  virtual bool RegisterAsset(IAssetInstance* asset, core::string::IString& name) = 0;

  /// Writes all registered assets, which stay registered, and closes the stream. The stream must be empty or
  /// hold a package, whose assets are replaced. Assets that the legacy layout cannot hold are left out of it.
  /// False if the assets cannot be stored; with a warning if there are none. Throws an exception derived from
  /// std::exception if the stream is not open, fails, or holds something else.
  virtual bool Serialize(core::io::IDataStream* stream) = 0;

  /// Replaces the options. False, keeping the old ones, for null and for the legacy layout without a system
  /// library.
  virtual bool SetOptions(const SerializeOptions* options) = 0;

 protected:
  virtual ~IAssetSerializer() = default;
};

}  // namespace quorvane::platform::assets
