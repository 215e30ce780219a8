#pragma once

#include <string_view>

#include "quorvane/platform/assets/asset_instance.h"
#include "quorvane/platform/assets/asset_library.h"
#include "quorvane/platform/assets/asset_schema.h"
#include "quorvane/platform/assets/path_resolver.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class ImplementationRulesCache;

/// What the making of generic materials needs of the manager.
class MaterialContext {
 public:
  /// These three are the operations of IAssetLibraryManager.
  virtual IPathResolver* GetPathResolver() = 0;
  virtual IAssetSchema* FindSchema(const core::string::IString& identifier) const = 0;
  virtual IAssetInstance* CreateAssetInstance(IAssetSchema* schema, const core::string::IString& library_id,
                                              const core::string::IString& name) = 0;

  /// Adds `folder` to the path resolver's search folders as one of the system's own, not offered by the host.
  virtual void AddSearchFolder(std::string_view folder) = 0;

  /// The system asset library, borrowed; null if it is not open.
  virtual IAssetLibrary* FindSystemLibrary() const = 0;

  virtual ImplementationRulesCache& RulesCache() = 0;

 protected:
  ~MaterialContext() = default;
};

}  // namespace quorvane::platform::assets
