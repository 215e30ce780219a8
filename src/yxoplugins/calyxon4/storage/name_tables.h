#pragma once

#include <string_view>

// The fixed vocabulary of stored libraries. Every lookup compares exact bytes.
namespace quorvane::platform::assets {

/// Whether `name`, which comes without the suffix, is a schema family that the legacy layout can hold.
bool IsSchemaFamily(std::string_view name);

/// Whether `asset_type`, the value of "assettype", is a category that the legacy layout can hold.
bool IsAssetCategory(std::string_view asset_type);

/// IAssetLibraryManager::kSystemLibraryIdentifier as UTF-8.
inline constexpr std::string_view kSystemLibraryId = "314DE259-5443-4621-BFBD-1730C6CC9AE9";

// The keys of the stream version table.
inline constexpr std::string_view kTableOfContentsKey = "AssetTableOfContents";
inline constexpr std::string_view kDefinitionIteratorPropertiesKey = "DefinitionIteratorProperties";
inline constexpr std::string_view kInstancePropertiesKey = "InstanceProperties";
inline constexpr std::string_view kAssetLibVersionKey = "AssetLibVersion";

// The parts in which a package describes itself. The first two are in every folder, the others in the root.
inline constexpr std::string_view kCorePart = "core.xml";
inline constexpr std::string_view kConnectionsPart = "cnx.xml";
inline constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
inline constexpr std::string_view kDescriptorPart = "quorvane-design-package.xml";

/// Whether the last name of `path` is none of those four.
bool IsUserPath(std::string_view path);

/// What those parts and the streams of a legacy scene start with.
inline constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8" ?>)";

// Properties of a package's folders and links.
inline constexpr char kIdentifierProperty[] = "identifier";
inline constexpr char kInteropContentProperty[] = "interop content";
inline constexpr char kReadOnlyProperty[] = "read only";

/// The content type of files with `extension`, which comes without its '.'.
std::string_view ContentTypeOfExtension(std::string_view extension);

}  // namespace quorvane::platform::assets
