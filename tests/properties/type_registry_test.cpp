#include "calyxon4/properties/property_symbol_link.h"
#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using Registry = PropertyTest;

TEST_F(Registry, HasAnArrayOfEveryDefinedBuiltInType) {
  const torvek::Namespace calyxon = registry_->root().root().locateNamespace(".sys.calyxon");
  for (const char* path :
       {"run.int_array", "run.dynamic_ref_array", "partial.BooleanValue", "AssetConnection"}) {
    EXPECT_TRUE(calyxon.ResolveTypePath(path)) << path;
  }
  EXPECT_FALSE(calyxon.ResolveTypePath("run.ref_array"));
  EXPECT_FALSE(calyxon.ResolveTypePath("run.array_array"));
  EXPECT_EQ(registry_->DataType(ValueClass::kTextureValue), registry_->assetSymbolLinkType());
}

TEST_F(Registry, AssetTypesAreValuesOfTheTypeSystem) {
  const torvek::HeapObject group(registry_->propertyGroupType(), registry_->root());
  group.get().as<PropertyGroup>().Set("answer", registry_->ValueOf(42));
  PropertyGroup holder;
  EXPECT_EQ(holder.Set("group", group.get()).object.as<PropertyGroup>().Find("answer")->object.as<int>(), 42);

  PropertySymbolLink link{"answer", std::make_shared<PropertyGroup>(), 3, {}};
  link.position.index = 5;
  const auto& copy =
      holder.Set("link", {registry_->propertySymbolLinkType(), &link}).object.as<PropertySymbolLink>();
  EXPECT_EQ(copy.group, link.group);
  EXPECT_EQ(copy.value, 3u);
  EXPECT_EQ(copy.position.index, 0xFFFFFFFF);

  NewPreset("Red");
  EXPECT_EQ(AssetOf(holder.Set("cell", library_.asset.findObject("Red").value).object), nullptr);
  EXPECT_EQ(AssetOf(group.get()), nullptr);
}

}  // namespace
}  // namespace quorvane::platform::assets
