#include "quorvane/platform/assets/asset_library_manager.h"

// Defined below the manager, because the storage engine and the material builder know these libraries too.
namespace quorvane::platform::assets {

const char16_t* const IAssetLibraryManager::kSystemLibraryIdentifier =
    u"314DE259-5443-4621-BFBD-1730C6CC9AE9";
const char16_t* const IAssetLibraryManager::kSystemPhysicalLibraryIdentifier =
    u"AD121259-C03E-4A1D-92D8-59A22B4807AD";

}  // namespace quorvane::platform::assets
