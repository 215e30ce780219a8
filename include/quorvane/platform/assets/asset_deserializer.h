#pragma once

#include "quorvane/platform/assets/asset_instance.h"
#include "quorvane/platform/assets/legacy_xref_resolver.h"
#include "quorvane/platform/core/data_stream.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// Reads back what a serializer wrote. It comes from the manager and belongs to the caller, who releases it
/// before the manager's last `Shutdown`.
class CALYXON_API IAssetDeSerializer {
 public:
  /// Destroys the deserializer and closes its reader. Instances that it handed out stay valid. Always true.
  virtual bool Release() = 0;

  /// Forgets the earlier package, if any, and opens the one in `reader`, whose schemas are registered. The
  /// reader stays the caller's, and must live until `Release`, or an `Open` of another open reader, closes
  /// it. `resolver` may be null and is used during this call only. False if the reader is null, is not open
  /// or holds no readable package. Never throws.
  virtual bool Open(core::io::IDataReader* reader, ILegacyXrefResolver* resolver) = 0;

  /// The instance that `RegisterAsset` gave this name, with one reference for the caller. Null if no package
  /// is open, it has no such asset, or the asset's schema is unknown.
  virtual IAssetInstance* GetAsset(const core::string::IString& identifier) = 0;

 protected:
  virtual ~IAssetDeSerializer() = default;
};

}  // namespace quorvane::platform::assets
