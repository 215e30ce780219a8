/*
 * Spells the property names that are handed to lookups such as PropertyTableImp::FindInGroup and
 * GetText, and the texts that one of them can hold. Lookups compare the whole name, so upper and
 * lower case must stay as they are: "Hidden" does not find "hidden". The group matters as well,
 * since a name sought in another group counts as missing, and GetText then answers an empty text.
 */
#pragma once

#include <string_view>

namespace quorvane::platform::assets {

// The properties that the library itself reads or writes, by the group in which schemas put them.

// GroupId::kInstance
inline constexpr std::string_view kAssetLibIdProperty = "AssetLibID";
inline constexpr std::string_view kRevisionProperty = "revision";
inline constexpr std::string_view kSwatchProperty = "swatch";
inline constexpr std::string_view kVersionProperty = "version";

// GroupId::kDefinitionIterator
inline constexpr std::string_view kBaseSchemaProperty = "BaseSchema";
inline constexpr std::string_view kCategoryProperty = "category";
inline constexpr std::string_view kDescriptionProperty = "description";
inline constexpr std::string_view kHiddenProperty = "Hidden";
inline constexpr std::string_view kKeywordProperty = "keyword";
inline constexpr std::string_view kThumbnailProperty = "thumbnail";
inline constexpr std::string_view kUiNameProperty = "UIName";
inline constexpr std::string_view kVersionGuidProperty = "VersionGUID";

// GroupId::kReadOnly
inline constexpr std::string_view kAdvancedUiDefinitionProperty = "AdvancedUIDefinition";
// GetAssetTypeName reads this from the read-only group, so assets that share that group through
// ShareReadOnlyGroup answer the same type.
inline constexpr std::string_view kAssetTypeProperty = "assettype";
inline constexpr std::string_view kGenericImplementationProperty = "ImplementationGeneric";
inline constexpr std::string_view kLocalNameProperty = "localname";
inline constexpr std::string_view kLocalTypeProperty = "localtype";
inline constexpr std::string_view kSchemaVersionProperty = "SchemaVersion";
inline constexpr std::string_view kUiDefinitionProperty = "UIDefinition";

// Values of kAssetTypeProperty.
inline constexpr std::string_view kMaterialAppearanceAssetType = "materialappearance";
inline constexpr std::string_view kPhysicalMaterialAssetType = "physicalmaterial";
inline constexpr std::string_view kTextureAssetType = "texture";

}  // namespace quorvane::platform::assets
