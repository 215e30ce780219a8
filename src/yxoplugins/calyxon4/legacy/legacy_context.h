#pragma once

#include "quorvane/platform/assets/asset_library.h"
#include "quorvane/platform/core/string.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

class SchemaManager;

/// What reading and writing legacy scenes needs of the manager.
class LegacyContext {
 public:
  /// The manager's own schemas, one for each identifier.
  virtual SchemaManager& GlobalSchemas() = 0;

  /// The open library with that identifier, borrowed; null if there is none.
  virtual IAssetLibrary* FindAssetLibrary(const core::string::IString& identifier) const = 0;

  /// The file of a library that FindAssetLibrary has answered.
  virtual rux::string GetPathOf(const IAssetLibrary& library) const = 0;

 protected:
  ~LegacyContext() = default;
};

}  // namespace quorvane::platform::assets
