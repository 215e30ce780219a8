/*
 * Pins the lookups in the storage name tables and the system library id. Names are matched byte
 * for byte and in full, so another case, a bare prefix or a longer name counts as unknown.
 */
#include "calyxon4/storage/name_tables.h"

#include <gtest/gtest.h>

#include "platform/core/unicode.h"
#include "quorvane/platform/assets/asset_library_manager.h"

namespace quorvane::platform::assets {
namespace {

TEST(NameTables, CompareExactBytes) {
  for (const char* name :
       {"Ceramic", "DecalMap", "Decalmap", "Swatch-TexturePreview-MentalRay", "SwatchScene"}) {
    EXPECT_TRUE(IsSchemaFamily(name)) << name;
  }
  for (const char* name : {"decalmap", "CeramicSchema", "Swatch", ""}) {
    EXPECT_FALSE(IsSchemaFamily(name)) << name;
  }
  EXPECT_TRUE(IsAssetCategory("RPCGeometry"));
  EXPECT_FALSE(IsAssetCategory("rpcgeometry"));
  EXPECT_EQ(ContentTypeOfExtension("jpg"), "image/png");
  // An extension that is not found, here because of its case, gets the generic binary type.
  EXPECT_EQ(ContentTypeOfExtension("JPG"), "application/octet-stream");
}

TEST(NameTables, SystemLibraryIdIsTheExportedOne) {
  EXPECT_EQ(core::unicode::ToUtf8(IAssetLibraryManager::kSystemLibraryIdentifier), kSystemLibraryId);
}

}  // namespace
}  // namespace quorvane::platform::assets
