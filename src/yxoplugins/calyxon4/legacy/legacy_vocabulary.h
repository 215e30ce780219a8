#pragma once

#include <cstdint>
#include <string_view>

// The fixed names by which legacy scenes describe assets.
namespace quorvane::platform::assets {

/// The "type" of an object, which also selects its class name.
enum class LegacyTypeCode : std::uint8_t {
  kNone,
  kNode,
  kCamera,
  kLight,
  kSubmesh,
  kMaterial,
  kSceneEffect,
  kTexture,
  kTextureSource,
  kObjectSet,
  kEnvironment,
  kProceduralGeometry,
  kXref,
  kAspect,
  kBounds,
  kChoice,
  kChoiceList,
};

/// What a scene says about the type of an asset.
struct LegacyAssetType {
  std::string_view definitionName;  ///< The object's "ClassID".
  LegacyTypeCode typeCode = LegacyTypeCode::kNone;
};

/// The bit of "object flags" that hides an asset.
inline constexpr std::uint32_t kLegacyHiddenFlag = 0x8;

/// The class of the element that stands for one external library.
inline constexpr std::string_view kLegacyXrefTargetClass = "schema.quorvane.data.1.xref-target";

/// For a value of "assettype"; no name and no code if the layout does not know it.
LegacyAssetType FindLegacyAssetType(std::string_view asset_type);

/// Empty for LegacyTypeCode::kNone.
std::string_view LegacyClassName(LegacyTypeCode code);

/// Whether older readers know a parameter of that name. No other property is written.
bool IsLegacyParameterName(std::string_view name);

}  // namespace quorvane::platform::assets
