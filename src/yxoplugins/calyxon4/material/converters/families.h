#pragma once

#include <span>

#include "calyxon4/material/bof_function.h"

// The converters of each family of simple materials. Rules files rely on their names, irregular as some are.
namespace quorvane::platform::assets::converters {

using Family = std::span<const BofFunction>;

Family CeramicConverters();
Family ConcreteConverters();
Family GlazingConverters();
Family HardwoodConverters();
Family MasonryConverters();
Family MetalBumpConverters();
Family MetalCutoutConverters();
Family MetalDiffuseConverters();
Family MetalReflectivityConverters();
Family MetallicPaintConverters();
Family PlasticVinylConverters();
Family RoundCornersConverters();
Family SolidGlassConverters();
Family StoneConverters();
Family WallPaintConverters();
Family WaterConverters();

}  // namespace quorvane::platform::assets::converters
