// The exported factories. Each makes sure that the manager exists, and none counts as a use of it.

#include <memory>

#include "calyxon4/assets/schema_batch_loader.h"
#include "calyxon4/manager/asset_library_manager.h"

namespace quorvane::platform::assets {

IAssetLibraryManager* GetIAssetLibraryManager() { return &AssetLibraryManager::Instance(); }

ISchemaBatchLoader* ISchemaBatchLoader::Create() {
  return std::make_unique<SchemaBatchLoader>(AssetLibraryManager::Instance()).release();
}

IBounds* IBounds::Create(bool has_minimum, double minimum, bool minimum_inclusive, bool has_maximum,
                         double maximum, bool maximum_inclusive, double increment_size, bool percentage) {
  return AssetLibraryManager::Instance().metadata().CreateBounds({has_minimum, minimum, minimum_inclusive,
                                                                  has_maximum, maximum, maximum_inclusive,
                                                                  increment_size, percentage});
}

IChoice* IChoice::Create(const IString& name, std::int32_t value, const IString& label) {
  HostMetadata& metadata = AssetLibraryManager::Instance().metadata();
  return metadata.CreateChoice(IStringToRux(name), value, IStringToRux(label)).release();
}

IChoiceList* IChoiceList::Create() { return AssetLibraryManager::Instance().metadata().CreateChoiceList(); }

}  // namespace quorvane::platform::assets
