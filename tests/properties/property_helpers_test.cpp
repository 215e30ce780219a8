/*
 * Checks the helpers that copy, set and clone properties and edit lists held as untyped objects.
 * Because the helpers see types only at run time, much of this is about refusals: a mismatch must
 * return false and change neither value nor flags. Other tests fix which property group a helper
 * looks in, and the last one checks the bit mask that reports conflicting flags.
 */
#include "calyxon4/properties/property_helpers.h"

#include "calyxon4/properties/flag_conflicts.h"
#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using enum PropertyFlags;
using enum ValueClass;
using testing::ElementsAre;

using PropertyHelpers = PropertyTest;

TEST_F(PropertyHelpers, CopyPropertyKeepsNameLinksSwitchAndUnmatchedBounds) {
  const AssetPtr asset = NewAsset();
  PropertyBase& source = Add(asset, kChoiceValue, "source", Metadata);
  source.SetData(7);
  source.SetEnabled(false);
  source.SetChoiceList(NewChoices({7}).get());
  source.AppendLink(*NewAsset());
  source.descriptor().label = "Source";
  // A choice and an integer both store an int, so copying between these two classes is allowed.
  PropertyBase& target = Add(asset, kIntegerValue, "target");
  target.SetBounds(Between(0, 1).get());

  ASSERT_TRUE(CopyProperty(&source, &target));
  EXPECT_EQ(*target.Data<int>(), 7);
  EXPECT_EQ(target.GetFlags(), Metadata);
  EXPECT_EQ(target.descriptor().label, "Source");
  EXPECT_EQ(target.descriptor().choices, source.descriptor().choices);
  EXPECT_EQ(target.name(), "target");
  // The source has no bounds, so the target keeps its own. It also stays enabled and without
  // links, although the source is disabled and has one.
  EXPECT_TRUE(target.descriptor().bounds && target.IsEnabled() && target.links().empty());
  EXPECT_FALSE(CopyProperty(nullptr, &target) || CopyProperty(&source, nullptr));
}

TEST_F(PropertyHelpers, NothingIsAssignedAcrossTypes) {
  const AssetPtr numbers = NewAsset(), texts = NewAsset();
  PropertyBase& number = Add(numbers, kIntegerValue, "p");
  PropertyBase& list = Add(numbers, kIntegerList, "list");
  list.SetElements<int>({{1}});
  // The flags differ from those of number, so a refused copy that had already transferred them
  // would show up below.
  const PropertyBase& text = Add(texts, kStringValue, "p", Local);
  const PropertyBase& text_list = Add(texts, kStringList, "list");

  EXPECT_FALSE(CopyProperty(&text, &number));
  EXPECT_FALSE(CopyProperty(&text_list, &list));
  EXPECT_FALSE(CopyPropertyValue(numbers->Group(GroupId::kInstance), texts->Group(GroupId::kInstance), "p"));
  EXPECT_FALSE(SetTablePropertyValue(*numbers, "p", text.data()));
  EXPECT_FALSE(AppendUniqueArrayValue(list.data(), text.data()));
  EXPECT_FALSE(SetFirstArrayValue(list.data(), text.data()));
  // The value type matches here, but the first argument is a single value and not a list.
  EXPECT_FALSE(AppendUniqueArrayValue(number.data(), number.data()));
  EXPECT_EQ(number.GetFlags(), Public);
  EXPECT_THAT(list.Elements<int>(), ElementsAre(1));

  // An asset type counts only as a string in the group for read-only properties. The first asset
  // has the right group but an integer, the second a string in the wrong group, and both give an
  // empty name.
  Add(numbers, kIntegerValue, kAssetTypeProperty, ReadOnly).SetData(1);
  Add(texts, kStringValue, kAssetTypeProperty).SetData(rux::string("in the wrong group"));
  EXPECT_EQ(GetAssetTypeName(*numbers), "");
  EXPECT_EQ(GetAssetTypeName(*texts), "");
}

TEST_F(PropertyHelpers, ValuesAreSetByNameInTheStoredGroupsOnly) {
  const AssetPtr asset = NewAsset(), other = NewAsset();
  const PropertyBase& listed = Add(asset, kIntegerValue, "listed", DefinitionIteratorData);
  Add(asset, kIntegerValue, "shared", ReadOnly);
  EXPECT_TRUE(SetTablePropertyValue(*asset, "listed", registry_->ValueOf(7)));
  EXPECT_EQ(*listed.Data<int>(), 7);
  // The property exists, but its read-only flag puts it in the group shared between assets, which
  // must not be changed through one of them.
  EXPECT_FALSE(SetTablePropertyValue(*asset, "shared", registry_->ValueOf(7)));

  const PropertyBase& copy = Add(other, kIntegerValue, "listed");
  PropertyGroup& target = other->Group(GroupId::kInstance);
  // "listed" lies in the definition iterator group of the source, so nothing is found in the
  // instance group and the copy fails. The next line names the right group; source and target
  // groups may differ in kind.
  EXPECT_FALSE(CopyPropertyValue(target, asset->Group(GroupId::kInstance), "listed"));
  EXPECT_TRUE(CopyPropertyValue(target, asset->Group(GroupId::kDefinitionIterator), "listed"));
  EXPECT_EQ(*copy.Data<int>(), 7);
}

TEST_F(PropertyHelpers, ACloneHasItsOwnDescriptorAndMayReplaceItsSource) {
  const AssetPtr asset = NewAsset();
  PropertyBase& source = Add(asset, kScalarValue, "p");
  source.SetData(0.5);
  // The clone goes into the source's own asset under the same name and takes its place, so source
  // must not be used afterwards. Holding the descriptor keeps its address from being reused, which
  // makes the comparison below reliable.
  const IntrusivePtr<PropertyDescriptor> descriptor = source.GetDescriptor();
  ASSERT_TRUE(ClonePropertyInto(*asset, source));
  EXPECT_NE(asset->FindPropertyByName("p")->GetDescriptor(), descriptor);
  EXPECT_EQ(*asset->FindData<double>(GroupId::kInstance, "p"), 0.5);
}

TEST_F(PropertyHelpers, ListsStayFreeOfDuplicates) {
  const AssetPtr asset = NewAsset();
  PropertyBase& list = Add(asset, kStringList, "keyword");
  const auto append = [&](const rux::string& text) {
    return AppendUniqueArrayValue(list.data(), registry_->ValueOf(text));
  };
  const rux::string z = "z";
  // An empty list has no first element to replace, and none is added.
  EXPECT_FALSE(SetFirstArrayValue(list.data(), registry_->ValueOf(z)));
  EXPECT_TRUE(append("a") && append("b") && append("c"));
  EXPECT_FALSE(append("b"));
  // The list goes from a, b, c to z, b, c, and removing index 1 leaves z, c. Index 2 is then one
  // past the end and is refused.
  EXPECT_TRUE(SetFirstArrayValue(list.data(), registry_->ValueOf(z)));
  EXPECT_TRUE(RemoveArrayValueAt(list.data(), 1));
  EXPECT_FALSE(RemoveArrayValueAt(list.data(), 2));
  EXPECT_THAT(list.Elements<rux::string>(), ElementsAre("z", "c"));
}

TEST(FlagConflicts, EachHasItsBit) {
  // The result is a sum of bits, one per kind of conflict, and the last row raises all six: 1 + 2
  // + 4 + 8 + 16 + 32 = 63. Whether a flag conflicts can depend on the type: 0x4 gives 4 for type
  // 5 but nothing for type 10, and 0x1 gives 32 for type 9 but nothing for type 7.
  const struct {
    std::uint32_t type, flags, conflicts;
  } cases[] = {{7, 0x1, 0},    {7, 0x1000, 1}, {7, 0x80000000, 1}, {7, 0xA, 2},   {5, 0x4, 4},
               {10, 0x4, 0},   {2, 0x400, 8},  {2, 0x80, 16},      {4, 0x384, 0}, {9, 0x1, 32},
               {12, 0x60, 32}, {12, 0x40, 0},  {9, 0x160E, 63}};
  for (const auto& row : cases) {
    EXPECT_EQ(CheckPropertyFlagConflicts(PropertyValueType{row.type}, PropertyFlags{row.flags}),
              row.conflicts)
        << row.type << ", " << row.flags;
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
