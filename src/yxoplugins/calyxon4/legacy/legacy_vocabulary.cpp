/*
 * Answers three questions from fixed tables: which definition name and type code a legacy scene
 * gives an asset type, which class name belongs to a code, and whether a parameter name is in the
 * legacy vocabulary. The first two chain together, since the code found for an asset type is the
 * index of its class name. Parameter names stand in an unsorted list, from which the first query
 * makes a sorted copy that it and later queries search. Comparisons are exact, so case matters.
 * The views handed out point to string literals and need no owner.
 */
#include "calyxon4/legacy/legacy_vocabulary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {
namespace {

// Keeps the key beside its result, so that FindLegacyAssetType can search by the first field and
// return the second as it stands.
struct AssetTypeRow {
  // Compared character by character, with no folding of case: "RPCGeometry" is found,
  // "rpcgeometry" is not.
  std::string_view asset_type;
  // Name and code are both stored because neither follows from the other: "proceduralgeometry" and
  // "RPCGeometry" share a code but have different definition names.
  LegacyAssetType legacy;
};

// Rows may stand in any order, but an asset type must not occur twice: the search stops at the
// first match, so a second row would have no effect. A row may pair a definition name with kNone,
// as the one for kPhysicalMaterialAssetType does. Its class name is then empty, and only the
// definition name tells it from a type that is not in the table. A new asset type needs a row
// here, and a new string in the class name table only if it also brings a new code.
constexpr AssetTypeRow kLegacyAssetTypeTable[] = {
    {kMaterialAppearanceAssetType, {"ZELKSurfaceMaterialDefinition", LegacyTypeCode::kMaterial}},
    {"lightappearance", {"ZELKLightDefinition", LegacyTypeCode::kLight}},
    {"environment", {"ZELKEnvironmentDefinition", LegacyTypeCode::kEnvironment}},
    {kTextureAssetType, {"ZELKTextureDefinition", LegacyTypeCode::kTexture}},
    {"proceduralgeometry", {"ZELKProceduralGeometryDefinition", LegacyTypeCode::kProceduralGeometry}},
    {"swatchscene", {"ZELKSwatchSceneDefinition", LegacyTypeCode::kXref}},
    {"sceneeffect", {"ZELKSceneEffectDefinition", LegacyTypeCode::kSceneEffect}},
    {kPhysicalMaterialAssetType, {"ZELKAspectDefinition", LegacyTypeCode::kNone}},
    {"RPCGeometry", {"RPCGeometry", LegacyTypeCode::kProceduralGeometry}},
};

// Indexed by the numeric value of LegacyTypeCode, which counts up from 0 in the order of
// declaration. The strings must therefore follow that order exactly: kMaterial is 5, so its name
// is the sixth entry. A code inserted in the middle of the enumeration needs its string at the
// same place, or each later code gets the name of its neighbour. The empty first entry serves
// kNone, which spares the lookup a special case. The prefix is not uniform, as the entry for kXref
// has no "gfx" part, so names cannot be built from a common stem.
constexpr std::string_view kLegacyClassNameTable[] = {
    "",
    "schema.quorvane.data.gfx.1.rnode",
    "schema.quorvane.data.gfx.1.camera",
    "schema.quorvane.data.gfx.1.light",
    "schema.quorvane.data.gfx.1.submesh",
    "schema.quorvane.data.gfx.1.material",
    "schema.quorvane.data.gfx.1.scenefx",
    "schema.quorvane.data.gfx.1.texture",
    "schema.quorvane.data.gfx.1.texture-source",
    "schema.quorvane.data.gfx.1.rset",
    "schema.quorvane.data.gfx.1.environment",
    "schema.quorvane.data.gfx.1.procedural-geom",
    "schema.quorvane.data.1.xref",
    "schema.quorvane.data.gfx.1.aspect",
    "schema.quorvane.data.gfx.1.bounds",
    "schema.quorvane.data.gfx.1.choice",
    "schema.quorvane.data.gfx.1.choicelist",
};
// Compares counts only: kChoiceList is 16, so 17 strings are required. A string left out or added
// stops the build, but two strings in the wrong order do not. When a code is appended after
// kChoiceList, this line has to name the new last code, or the check no longer covers the whole
// enumeration.
static_assert(std::size(kLegacyClassNameTable) == static_cast<std::size_t>(LegacyTypeCode::kChoiceList) + 1);

// By family, so a name that two families share is here twice.
// clang-format off
constexpr std::string_view kLegacyParameterNames[] = {
    "ShadingModel", "MultiLayer", "keyword", "category", "version", "revision", "description", "UIName",
    "InternalType", "ceramic_type", "ceramic_color_by_object", "ceramic_color", "ceramic_application",
    "ceramic_bump", "ceramic_bump_map", "ceramic_bump_amount", "ceramic_pattern", "ceramic_pattern_map",
    "ceramic_pattern_amount", "reflection_glossy_samples", "mode", "swatch", "UIDefinition",
    "ImplementationMentalRay", "ImplementationMentalRayAdditionalFiles", "ImplementationQind",
    "ImplementationPreview", "thumbnail", "concrete_finish", "concrete_bump_map", "concrete_bump_amount",
    "concrete_sealant", "concrete_color_by_object", "concrete_color", "concrete_brightmode",
    "concrete_bm_map", "uv_channel", "scale", "broom_curved", "broom_straight", "surface_material", "decal-1",
    "top_left-1", "top_right-1", "bottom_right-1", "bottom_left-1", "decApp_diffuse",
    "decApp_reflectivity_at_90deg", "decApp_glossiness", "decApp_transparency", "decApp_refraction_index",
    "decApp_refraction_translucency_weight", "decApp_cutout_opacity", "decApp_backface_cull",
    "decApp_self_illum_luminance", "decApp_self_illum_color_temperature", "decApp_self_illum_filter_map",
    "decApp_bump_amount", "decApp_bump_map", "decApp_reflection_glossy_samples",
    "decApp_refraction_glossy_samples", "color_by_object", "generic_diffuse", "generic_diffuse_image_fade",
    "generic_reflectivity_at_0deg", "generic_reflectivity_at_90deg", "generic_glossiness", "generic_is_metal",
    "generic_transparency", "generic_transparency_image_fade", "generic_refraction_index",
    "generic_refraction_translucency_weight", "generic_cutout_opacity", "generic_backface_cull",
    "generic_self_illum_luminance", "generic_self_illum_color_temperature", "generic_self_illum_filter_map",
    "generic_bump_amount", "generic_bump_map", "generic_reflection_glossy_samples",
    "generic_refraction_glossy_samples", "glazing_color_by_object", "glazing_transmittance_color",
    "glazing_transmittance_map", "glazing_no_levels", "glazing_reflectance", "hardwood_color",
    "hardwood_tint_color", "hardwood_tint_enabled", "hardwood_finish", "hardwood_application",
    "hardwood_imperfections", "hardwood_imperfections_amount", "hardwood_imperfections_shader",
    "masonrycmu_type", "masonrycmu_color_by_object", "masonrycmu_color", "masonrycmu_application",
    "masonrycmu_pattern", "masonrycmu_pattern_map", "masonrycmu_pattern_height", "metal_type",
    "metal_color_by_object", "metal_color", "metal_patina", "metal_finish", "metal_pattern",
    "metal_pattern_height", "metal_pattern_scale", "metal_pattern_shader", "metal_perforations",
    "metal_perforations_size", "metal_perforations_center", "metal_perforations_space",
    "metal_perforations_shader", "brush_def_map", "break_def_map", "bump_diamond_map", "bump_checker_map",
    "metallicpaint_base_color_by_object", "metallicpaint_base_color", "metallicpaint_base_highlightspread",
    "metallicpaint_flecks", "metallicpaint_flecks_color_by_object", "metallicpaint_flecks_color",
    "metallicpaint_flecks_size", "metallicpaint_pearl", "metallicpaint_pearl_amount",
    "metallicpaint_pearl_color_by_object", "metallicpaint_pearl_color", "metallicpaint_topcoat",
    "metallicpaint_pearl_ior", "metallicpaint_topcoat_glossy", "metallicpaint_topcoat_falloff",
    "metallicpaint_finish", "metallicpaint_finish_peelamount", "metallicpaint_reflection_glossy_samples",
    "mirror_color_by_object", "mirror_tintcolor", "plasticvinyl_type", "plasticvinyl_color_by_object",
    "plasticvinyl_color", "plasticvinyl_application", "plasticvinyl_bump", "plasticvinyl_bump_map",
    "plasticvinyl_bump_amount", "plasticvinyl_pattern", "plasticvinyl_pattern_map",
    "plasticvinyl_pattern_amount", "refraction_glossy_samples", "solidglass_color_by_object",
    "solidglass_transmittance", "solidglass_transmittance_custom_color", "solidglass_reflectance",
    "solidglass_refr_ior", "solidglass_refr_falloff_dist", "solidglass_glossiness", "solidglass_bump_enable",
    "solidglass_bump_amount", "solidglass_bump_map", "stone_color", "stone_application", "stone_bump",
    "stone_bump_map", "stone_bump_amount", "stone_pattern", "stone_pattern_map", "stone_pattern_amount",
    "tiling", "granite_tex", "stonewall_tex", "marble_tex", "wallpaint_color_by_object", "wallpaint_color",
    "wallpaint_finish", "wallpaint_application", "wallpaint_reflection_glossy_samples", "water_type",
    "water_color_by_object", "water_tint_enable", "water_tint_color", "water_bump_amount", "checker_color1",
    "checker_color2", "checker_soften", "checker_RealWorldScaleX", "checker_RealWorldScaleY",
    "checker_RealWorldOffsetX", "checker_RealWorldOffsetY", "checker_LinkTextureTransforms",
    "checker_RepeatX", "checker_RepeatY", "checker_ScaleLock", "checker_OffsetLock", "checker_UVScale",
    "checker_UOffset", "checker_VOffset", "checker_WAngle", "checker_MapChannel", "color_color_input",
    "decalbumpmap_RGBAmount", "decalbumpmap_Filtering", "decalbumpmap_Blur", "decalbumpmap_Invert",
    "decalbumpmap_UOffset", "decalbumpmap_VOffset", "decalbumpmap_WAngle", "decalbumpmap_UWrap",
    "decalbumpmap_VWrap", "decalbumpmap_UMirror", "decalbumpmap_VMirror", "decalbumpmap_UVScale",
    "decalbumpmap_MapChannel", "decalbumpmap_Bitmap", "decalmap_RGBAmount", "decalmap_Filtering",
    "decalmap_Blur", "decalmap_Invert", "decalmap_UOffset", "decalmap_VOffset", "decalmap_WAngle",
    "decalmap_UWrap", "decalmap_VWrap", "decalmap_UMirror", "decalmap_VMirror", "decalmap_UVScale",
    "decalmap_MapChannel", "decalmap_Bitmap", "gradient_type", "gradient_noise", "gradient_noise_amount",
    "gradient_noise_phase", "gradient_noise_size", "gradient_noise_levels", "gradient_noise_low",
    "gradient_noise_high", "gradient_noise_smooth", "gradient_UOffset", "gradient_VOffset",
    "gradient_OffsetLock", "gradient_WAngle", "gradient_RealWorldScaleX", "gradient_RealWorldScaleY",
    "gradient_RealWorldOffsetX", "gradient_RealWorldOffsetY", "gradient_LinkTextureTransforms",
    "gradient_ScaleLock", "gradient_RepeatX", "gradient_RepeatY", "gradient_UVScale", "gradient_MapChannel",
    "gradient_interpolation", "gradient_Position", "gradient_Color", "hemispherical_RGBAmount",
    "hemispherical_Bitmap", "FarAttenuationStart", "marble_Color1", "marble_Color2", "marble_Size",
    "marble_Width", "marble_Offset", "marble_OffsetLock", "marble_Tiling", "marble_Angle",
    "marble_LinkTextureTransforms", "marble_RealWorldOffsetX", "marble_RealWorldOffsetY",
    "marble_RealWorldOffsetZ", "noise_Type", "noise_Color1", "noise_Color2", "noise_ThresholdLow",
    "noise_ThresholdHigh", "noise_Levels", "noise_Phase", "noise_Offset", "noise_OffsetLock", "noise_Tiling",
    "noise_Angle", "noise_LinkTextureTransforms", "noise_RealWorldOffsetX", "noise_RealWorldOffsetY",
    "noise_RealWorldOffsetZ", "speckle_Color1", "speckle_Color2", "speckle_Size", "speckle_Offset",
    "speckle_OffsetLock", "speckle_Tiling", "speckle_Angle", "speckle_LinkTextureTransforms",
    "speckle_RealWorldOffsetX", "speckle_RealWorldOffsetY", "speckle_RealWorldOffsetZ", "tile_BrickType",
    "tile_BrickColor", "tile_HorizontalCount", "tile_VerticalCount", "tile_ColorVariance",
    "tile_FadeVariance", "tile_MortarColor", "tile_HorizontalGap", "tile_VerticalGap", "tile_EdgeRoughness",
    "tile_RandomSeed", "tile_LineShift", "tile_RandomShift", "tile_UseRowEdit", "tile_PerRow",
    "tile_ChangeRow", "tile_UseColumnEdit", "tile_ChangeColumn", "tile_UVScale", "LightType",
    "tile_RealWorldScaleX", "tile_RealWorldScaleY", "tile_RealWorldOffsetX", "tile_RealWorldOffsetY",
    "tile_LinkTextureTransforms", "tile_RepeatX", "tile_RepeatY", "tile_UOffset", "tile_VOffset",
    "tile_OffsetLock", "tile_ScaleLock", "tile_WAngle", "tile_MapChannel", "unifiedbitmap_RealWorldScale",
    "unifiedbitmap_Bitmap", "unifiedbitmap_RGBAmount", "unifiedbitmap_Invert", "unifiedbitmap_UScale",
    "unifiedbitmap_VScale", "unifiedbitmap_ScaleLock", "unifiedbitmap_WAngle", "unifiedbitmap_UOffset",
    "unifiedbitmap_VOffset", "unifiedbitmap_OffsetLock", "unifiedbitmap_Filtering", "unifiedbitmap_Blur",
    "unifiedbitmap_RealWorldScaleX", "unifiedbitmap_RealWorldScaleY", "unifiedbitmap_RealWorldOffsetX",
    "unifiedbitmap_RealWorldOffsetY", "unifiedbitmap_MapChannel", "unifiedbitmap_LinkTextureTransforms",
    "unifiedbitmap_URepeat", "unifiedbitmap_VRepeat", "wave_Color1", "wave_Color2", "wave_Distribution",
    "wave_NumWaveSets", "wave_WaveRadius", "wave_WaveLenMin", "wave_WaveLenMax", "wave_Amplitude",
    "wave_Phase", "wave_RandomSeed", "wave_Offset", "wave_OffsetLock", "wave_Tiling", "wave_Angle",
    "wave_LinkTextureTransforms", "wave_RealWorldOffsetX", "wave_RealWorldOffsetY", "wave_RealWorldOffsetZ",
    "wood_Color1", "wood_Color2", "wood_Thickness", "wood_RadialNoise", "wood_AxialNoise", "wood_Offset",
    "wood_OffsetLock", "wood_Tiling", "wood_Angle", "wood_LinkTextureTransforms", "wood_RealWorldOffsetX",
    "wood_RealWorldOffsetY", "wood_RealWorldOffsetZ", "ProvidesLighting", "illuminationOn", "hazeOn",
    "multiplier", "rgb_unit_conversion", "haze", "haze_small", "ImageSwitch", "redblueshift", "saturation",
    "horizon_height", "horizon_blur", "ground_color", "night_color", "north_offset_from_x",
    "use_altitude_azimuth", "Altitude", "Azimuth", "Location", "Latitude", "Longitude", "Year", "Month",
    "Day", "TimeZoneOffset", "DST", "Time", "sun", "sun_disk_intensity", "sun_disk_scale",
    "sun_glow_intensity", "shadow_softness", "use_background", "background", "flags", "visibility_distance",
    "automatic_photon_energy", "lightobjecttype", "lightobjectareatype", "lightobjectexponent",
    "lightobjectvisible", "sort_order", "lightobjecttype", "lightobjectareatype", "lightobjectexponent",
    "rectangle_width", "rectangle_length", "disc_normal", "disc_radius", "cylinder_axis", "cylinder_radius",
    "sphere_radius", "lightobjectvisible", "on", "shadowOn", "distribution", "lightColorUnits",
    "lightTempPresets", "lightTemperature", "rgbLightColor", "colorShifting", "filterColor", "intensityUnits",
    "intensityValue", "illuminanceAt", "electricalEfficiency", "dimmer", "lightLossFactor", "shadowCol",
    "shadowDensity", "useShadowColMap", "lightAffectShadowCol", "atmosShadowOn", "atmosShadowOpacity",
    "atmosShadowColAmnt", "contrast", "softDiffEdges", "diffuse", "specular", "ambientOnly", "projMapOn",
    "hotSpot", "fallOff", "webTranslation", "webRotation", "webScaling", "webHasSymmetry", "isLinearLight",
    "shadowColMap", "projMap", "lightProfileFileName", "tint_color", "reverse", "cutoff_threshold", "shadows",
    "use_custom_environment", "custom_environment", "visible", "lookup_using_fg_rays", "shadow_ray_extension",
    "emit_direct_photons", "transparency", "length", "width", "spread", "lightobject_force_area_light_enable",
    "ao_filter_color", "ssao_filter_color", "ssao_quality", "ssao_sample_radius", "ssao_sample_count",
    "ssao_blur_radius", "ssao_blend_amount", "ssao_filter_color", "asset_type", "asset_render", "Scene",
    "Color", "BBoxMin", "BBoxMax", "RPCTypeId", "RPCPlantHeight", "RPCCategory", "RPCImage", "RPCInstance",
    "TextureTypeUse", "Texture alpha", "CurrentMappingType", "WrapModeU", "WrapModeV", "UVSwap",
    "Translation", "Rotation", "Scaling", "TextureRotationPivot", "TextureScalingPivot", "UseMaterial",
    "UseMipMap", "CurrentTextureBlendMode", "UVSet", "CastLightOnObject", "CastShadows", "Cone angle",
    "CurrentTextureBlendMode", "DecayStart", "DecayType", "DrawFrontFacingVolumetricLight",
    "DrawGroundProjection", "DrawVolumetricLight", "EnableFarAttenuation", "EnableNearAttenuation",
    "FarAttenuationEnd", "FileName", "Fog", "HotSpot", "Intensity", "NearAttenuationEnd",
    "NearAttenuationStart", "Settings", "ShadowColor", "atmosShadowColAmnt", "backgroundOn",
    "decApp_reflectivity_at_0deg", "generic_reflection_depth", "generic_refraction_depth", "noise_Size",
    "tile_PerColumn", "texture_UScale", "texture_VScale", "texture_UVScale", "texture_ScaleLock",
    "texture_WAngle", "texture_UOffset", "texture_VOffset", "texture_OffsetLock", "texture_RealWorldScaleX",
    "texture_RealWorldScaleY", "texture_RealWorldOffsetX", "texture_RealWorldOffsetY", "texture_MapChannel",
    "texture_LinkTextureTransforms", "texture_URepeat", "texture_VRepeat", "texture_Tiling", "texture_Angle",
    "generic_refl_depth", "BaseSchema", "AssetLibID",
};
// clang-format on

const auto& LegacyParameterNameSet() {
  // A static local is initialised once, when control first reaches it, and the language makes
  // concurrent first callers wait until that is done. Programs that ask for no parameter name thus
  // pay nothing for the sort, and later calls only read. The array is const from then on, so
  // readers need no lock.
  static const auto sorted = [] {
    // to_array copies the constexpr list into a std::array whose elements are not const, which is
    // what allows them to be sorted. Only the views are copied; the characters stay in the
    // literals, so the copy remains valid after the lambda returns. The size is taken from the
    // list, so adding a name there needs no change here.
    auto names = std::to_array(kLegacyParameterNames);
    // The order is that of the character codes, in which capitals precede small letters: "Year"
    // comes before "ao_filter_color". The binary search relies on the same default order, so a
    // different comparison here would have to be used there too. Names listed twice, such as
    // "ssao_filter_color", end up side by side and do not disturb a search that only asks whether
    // a name is present.
    std::ranges::sort(names);
    return names;
  }();
  // Returned by reference to the static array, so a query does not copy the names.
  return sorted;
}

}  // namespace

// Searches the few rows from the top. For "swatchscene" it returns "ZELKSwatchSceneDefinition"
// with kXref, and LegacyClassName turns that code into "schema.quorvane.data.1.xref". An empty or
// unlisted type is no error. A caller that must tell an unlisted type from a listed one should
// look at definitionName, because kNone occurs for both.
LegacyAssetType FindLegacyAssetType(std::string_view asset_type) {
  // The projection makes find compare the argument with the asset_type field of each row instead
  // of with the row as a whole.
  const auto* row = std::ranges::find(kLegacyAssetTypeTable, asset_type, &AssetTypeRow::asset_type);
  // The end pointer marks a failed search and must not be dereferenced, so that case yields a
  // default result: an empty name and kNone. A match is returned by value, which copies a view and
  // a code but no text.
  return row == std::end(kLegacyAssetTypeTable) ? LegacyAssetType() : row->legacy;
}

// Works in constant time and has no failure result of its own, so the code must be one of the
// enumerators. A number cast to LegacyTypeCode has to be checked by the caller before it gets
// here.
std::string_view LegacyClassName(LegacyTypeCode code) {
  // The enumeration is scoped and does not convert to an index by itself, hence the cast. kLight
  // is 3 and selects "schema.quorvane.data.gfx.1.light".
  return kLegacyClassNameTable[static_cast<std::size_t>(code)];
}

// Accepts whole names only, with neither prefix matching nor case folding: "haze" and "haze_small"
// are known because each is listed, while "Haze" is not. "hotSpot" and "HotSpot" are two separate
// entries for the same reason. An empty name is not in the list and gives false. To make a further
// parameter known, add it to kLegacyParameterNames at any place, since the sorted copy is derived
// from it.
bool IsLegacyParameterName(std::string_view name) {
  // Needs the sorted copy; on the list as written, which is grouped by family, a binary search
  // would miss names that are present.
  return std::ranges::binary_search(LegacyParameterNameSet(), name);
}

}  // namespace quorvane::platform::assets
