#include "calyxon4/storage/name_tables.h"

#include <algorithm>
#include <span>

#include "rux/common/path.h"

namespace quorvane::platform::assets {
namespace {

// clang-format off
constexpr std::string_view kSchemaFamilies[] = {
    // Materials
    "Ceramic", "Concrete", "Generic", "Glazing", "Hardwood", "MasonryCMU", "Masonry", "Metal", "MetallicPaint",
    "Mirror", "PlasticVinyl", "SolidGlass", "Stone", "WallPaint", "Water",
    // Other appearances
    "Decal", "DecalAppearance", "Fabric", "HarbGen", "PelGen",
    // Environment and textures
    "SunAndSky", "UnifiedBitmap", "Checker", "Color", "Gradient", "Hemispherical", "Marble", "Noise", "Speckle",
    "Tile", "DecalMap", "DecalBumpMap", "Decalmap", "Decalbumpmap", "Wave", "Wood", "Clouds",
    // Lights and effects
    "DaylightPortal", "GenericPhotometricLight", "AmbientOcclusion",
    // Swatch scenes
    "Swatch-Branded", "Swatch-Cube", "Swatch-CurtainWall", "Swatch-Cylinder", "Swatch-Drapery", "Swatch-Flat",
    "Swatch-Hill", "Swatch-Lights", "Swatch-Liquid", "Swatch-Plane", "Swatch-Sphere2", "Swatch-Technical2",
    "Swatch-TexturePreview-MentalRay", "Swatch-TexturePreview-Qind", "Swatch-Vase", "Swatch-Wall", "SwatchScene",
};
// clang-format on

constexpr std::string_view kAssetCategories[] = {
    "environment", "lightappearance", "proceduralgeometry", "materialappearance",
    "texture",     "swatchscene",     "sceneeffect",        "RPCGeometry",
};

constexpr std::string_view kReservedParts[] = {kCorePart, kConnectionsPart, kContentTypesPart,
                                               kDescriptorPart};

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

// Existing packages give every image the type of a PNG.
constexpr ContentType kContentTypes[] = {
    {"png", "image/png"},       {"jpg", "image/png"}, {"exr", "image/png"},
    {"xml", "application/xml"}, {"hdr", "image/png"},
};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

bool IsSchemaFamily(std::string_view name) { return Contains(kSchemaFamilies, name); }

bool IsAssetCategory(std::string_view asset_type) { return Contains(kAssetCategories, asset_type); }

bool IsUserPath(std::string_view path) { return !Contains(kReservedParts, rux::fs::last_name(path)); }

std::string_view ContentTypeOfExtension(std::string_view extension) {
  const ContentType* row = std::ranges::find(kContentTypes, extension, &ContentType::extension);
  return row == std::end(kContentTypes) ? "application/octet-stream" : row->type;
}

}  // namespace quorvane::platform::assets
