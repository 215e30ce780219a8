#pragma once

#include <string_view>

#include "rux/common/string.h"

// Where a library keeps things in its package. A path that starts with '/' follows that of the root folder.
namespace quorvane::platform::assets {

inline constexpr std::string_view kAssetDataFolder = "/AssetData";
inline constexpr std::string_view kVersionTableStream = "/AssetData/StreamVersionTable.inf";
inline constexpr std::string_view kTableOfContentsStream = "/AssetData/AssetTableOfContents.bin";
inline constexpr std::string_view kDefinitionIteratorStream = "/AssetData/DefinitionIteratorProperties.bin";
inline constexpr std::string_view kInstanceStream = "/AssetData/InstanceProperties.bin";
inline constexpr std::string_view kSchemasFolder = "/Schemas";
inline constexpr std::string_view kSchemaFileExtension = ".xml";
inline constexpr std::string_view kResourcesFolder = "/Resources";

/// The folder at the top of the package that holds the root folder of the legacy layout.
inline constexpr char kLegacyFolder[] = "yxo";
inline constexpr std::string_view kLegacySceneStream = "/objects.xml";
inline constexpr std::string_view kLegacyDirectoryStream = "/directory.xml";
inline constexpr std::string_view kLegacyResourcesFolder = "/resources";

inline rux::string LegacyRootFolder(std::string_view root_path) {
  return rux::string(kLegacyFolder) + "/" + root_path;
}

/// Whether `name`, joined to a folder, can only mean an entry of that folder.
constexpr bool IsPlainName(std::string_view name) {
  constexpr std::string_view kForbidden("/\0", 2);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == name.npos;
}

}  // namespace quorvane::platform::assets
