/*
 * Gathers the converters of the listed families into one map by name, built on the first call of
 * BofTable and shared by later ones.
 */
#include "calyxon4/material/bof_table.h"

#include "calyxon4/material/converters/families.h"
#include "rux/common/never_destroyed.h"

namespace quorvane::platform::assets {
namespace {

BofIndex IndexAllFamilies() {
  using namespace converters;
  BofIndex index;
  for (const Family family :
       {CeramicConverters(), ConcreteConverters(), GlazingConverters(), HardwoodConverters(),
        MasonryConverters(), MetalBumpConverters(), MetalCutoutConverters(), MetalDiffuseConverters(),
        MetalReflectivityConverters(), MetallicPaintConverters(), PlasticVinylConverters(),
        RoundCornersConverters(), SolidGlassConverters(), StoneConverters(), WallPaintConverters(),
        WaterConverters()}) {
    // The first of two equal names wins. Keys and copied rows still refer to the families' own
    // data, which must outlive the index.
    for (const BofFunction& function : family) index.emplace(function.name, function);
  }
  return index;
}

}  // namespace

const BofIndex& BofTable() {
  static rux::never_destroyed<BofIndex> index(IndexAllFamilies());
  return *index;
}

}  // namespace quorvane::platform::assets
