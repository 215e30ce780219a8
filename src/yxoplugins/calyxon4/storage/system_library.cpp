#include "calyxon4/storage/system_library.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "calyxon4/assets/schema_family.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/storage/name_tables.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {

AssetPtr FindDefinitionById(IAssetLibrary& library, std::string_view identifier) {
  IAssetDefinition::IIterator* const iterator =
      library.GetAssetDefinitionIteratorById(UTF8String(identifier));
  if (!iterator) return nullptr;
  const rux::scope_exit release_iterator([&] { library.ReleaseAssetDefinitionIterator(iterator); });

  IAssetDefinition* const definition = iterator->IsEmpty() ? nullptr : iterator->GetDefinition();
  if (!definition) return nullptr;
  const rux::scope_exit release_definition([&] { definition->Release(); });
  return AssetPtr(TableOf(definition));
}

IAssetLibrary* SystemLibrary::GetSystemLibrary() {
  if (!opened_) {
    if (IAssetLibrary* const open = manager_.FindAssetLibrary(UTF8String(kSystemLibraryId))) return open;
    opened_ = OpenNewestInstalled();
  }
  return opened_.get();
}

AssetPtr SystemLibrary::FindDefinition(const PropertyTableImp* schema) {
  for (IAssetLibrary* const library = GetSystemLibrary(); library && schema; schema = schema->schema()) {
    const std::string_view family = SchemaFamilyOf(schema->name());
    if (family.empty()) continue;
    if (AssetPtr definition = FindDefinitionById(*library, family)) return definition;
  }
  return nullptr;
}

SystemLibrary::OpenLibrary SystemLibrary::OpenNewestInstalled() const {
  OpenLibrary newest;
  std::uint32_t newest_version = 0;
  for (std::uint64_t index = 0, count = manager_.GetInstalledLibraryCount(); index < count; ++index) {
    UTF8String path;
    if (!manager_.GetInstalledLibraryPath(index, path)) continue;
    OpenLibrary library(manager_.OpenAssetLibrary(path), Closer{&manager_});
    if (library && library->GetVersion() > newest_version) {
      newest_version = library->GetVersion();
      newest = std::move(library);
    }
  }
  return newest;
}

}  // namespace quorvane::platform::assets
