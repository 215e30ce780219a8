#include <algorithm>
#include <random>

#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using enum PropertyFlags;
using testing::ElementsAre;

constexpr PropertyFlags kGroupFlags[] = {None, DefinitionIteratorData, ReadOnly};

using Table = PropertyTest;

TEST_F(Table, FlagsChooseTheGroupAndTheFirstGroupWins) {
  const AssetPtr asset = NewAsset();
  const PropertyBase& shared = Add(asset, ValueClass::kIntegerValue, "p", ReadOnly | DefinitionIteratorData);
  EXPECT_EQ(asset->FindInGroup(GroupId::kReadOnly, "p"), &shared);
  EXPECT_EQ(asset->FindPropertyByName("p"), &shared);
  const PropertyBase& own = Add(asset, ValueClass::kIntegerValue, "p");
  EXPECT_EQ(asset->FindPropertyByName("p"), &own);
  EXPECT_EQ(asset->FindPropertyByName("P"), nullptr);
}

TEST_F(Table, MissingAndMistypedPropertiesReadAsEmpty) {
  const AssetPtr asset = NewAsset();
  Add(asset, ValueClass::kIntegerValue, "number", DefinitionIteratorData).SetData(7);
  Add(asset, ValueClass::kStringList, "list", DefinitionIteratorData).SetElements<rux::string>({{"a", "b"}});
  for (const char* name : {"number", "absent"}) {
    EXPECT_EQ(asset->GetListLength(name), 0u);
    EXPECT_FALSE(asset->GetListElement(name, 0));
    EXPECT_EQ(asset->GetText(GroupId::kDefinitionIterator, name), "");
    EXPECT_TRUE(asset->GetTexts(GroupId::kDefinitionIterator, name).empty());
  }
  EXPECT_EQ(asset->GetListLength("list"), 2u);
  EXPECT_EQ(asset->GetListElement("list", 1).as<rux::string>(), "b");
  EXPECT_FALSE(asset->GetListElement("list", 2));
}

TEST_F(Table, TheFullNameFollowsTheNamespace) {
  const AssetPtr asset = NewAsset();
  asset->set_name("Red");
  EXPECT_EQ(asset->GetFullName(), ".Red");
  EXPECT_FALSE(FindTmpAssetNamespace(*asset));
  RegisterAssetInNamespace(*asset, library_.asset, asset->name());
  EXPECT_EQ(asset->GetFullName(), ".slib.mats.asset.Red");
  EXPECT_EQ(FindTmpAssetNamespace(*asset), library_.tmpAsset);
}

TEST_F(Table, EnumerationMovesLikeAnIndexIntoTheSortedList) {
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    const AssetPtr asset = NewAsset();
    const bool public_only = round % 2 != 0;
    std::vector<const IProperty*> sorted;
    for (const char* name : {"é", "ü", "A", "a", "ab", "b", "c", "d"}) {
      if (round < 2 || random() % 4 == 0) continue;
      const PropertyFlags flags = kGroupFlags[random() % 3];
      const PropertyBase& added =
          Add(asset, ValueClass::kBooleanValue, name, random() % 3 ? flags | Public : flags);
      if (!public_only || added.Has(Public)) sorted.push_back(&added);
    }

    const auto walk = asset->GetConstProperties(public_only);
    std::size_t index = 0;
    const auto expected = [&] { return index < sorted.size() ? sorted[index] : nullptr; };
    for (int move = 0; move < 100; ++move) {
      ASSERT_EQ(walk->Current(), expected());
      ASSERT_EQ(walk->IsValid(), expected() != nullptr);
      const auto choice = random() % 10;
      if (choice < 2) {
        index = choice == 0 ? 0 : sorted.size() - 1;
        ASSERT_EQ(choice == 0 ? walk->First() : walk->Last(), expected());
      } else {
        const bool forwards = choice % 2 == 0;
        if (expected()) index = forwards ? index + 1 : index - 1;
        ASSERT_EQ(forwards ? walk->Next() : walk->Previous(), expected() != nullptr);
      }
    }
  }
}

TEST_F(Table, ANameInTwoGroupsIsEnumeratedTwice) {
  const AssetPtr asset = NewAsset();
  const auto add = [&](const char* name, int group) {
    return &Add(asset, ValueClass::kBooleanValue, name, kGroupFlags[group]);
  };
  const std::vector<IProperty*> expected = {add("a", 0), add("b", 1), add("c", 1), add("c", 0)};
  std::vector<IProperty*> met;
  for (const auto walk = asset->GetProperties(false); walk->IsValid(); walk->Next()) {
    met.push_back(walk->Current());
  }
  EXPECT_EQ(met, expected);
}

class Connections : public PropertyTest {
 protected:
  AssetPtr OfType(const char* asset_type) { return NewAsset(AssetKind::kInstance, asset_type); }

  PropertyBase& Slot(const AssetPtr& owner, PropertyFlags flags) {
    PropertyBase& slot = Add(owner, ValueClass::kReferenceValue, "slot", flags);
    slot.set_owner(owner.get());
    return slot;
  }

  static std::vector<AssetPtr> AssetsOf(const PropertyBase& property) {
    std::vector<AssetPtr> assets;
    for (const AssetSymbolLink& link : property.links()) assets.push_back(link.asset);
    return assets;
  }
};

TEST_F(Connections, ASingleConnectionIsReplacedAndClearedByNull) {
  const AssetPtr owner = NewAsset();
  PropertyBase& slot = Slot(owner, SingleConnection);
  EXPECT_TRUE(slot.Connect(nullptr));
  EXPECT_EQ(Fake(owner).connection_changes, 0);

  EXPECT_TRUE(slot.Connect(OfType("a").get()));
  EXPECT_TRUE(slot.Connect(OfType("b").get()));
  EXPECT_EQ(slot.FindConnected("a"), nullptr);
  EXPECT_TRUE(slot.Connect(slot.FindConnected("b")));  // The link is its only holder.
  EXPECT_EQ(slot.GetConnectedAssetCount(), 1u);
  EXPECT_EQ(alive_, 2);

  EXPECT_TRUE(slot.ConnectAsset(nullptr));
  EXPECT_EQ(alive_, 1);
  EXPECT_EQ(Fake(owner).connection_changes, 4);
}

TEST_F(Connections, OneAssetOfEachTypeStaysAndTheNewestGoesLast) {
  const AssetPtr owner = NewAsset(), first = OfType("p"), other = OfType("q"), second = OfType("p");
  PropertyBase& slot = Slot(owner, MultipleConnections);
  for (const AssetPtr& asset : {first, other, second}) slot.Connect(asset.get());
  EXPECT_THAT(AssetsOf(slot), ElementsAre(other, second));

  EXPECT_FALSE(slot.Disconnect(first.get()));
  EXPECT_FALSE(slot.DisconnectAsset(nullptr));
  EXPECT_FALSE(slot.DisconnectAsset(UTF8String("r")));
  EXPECT_TRUE(slot.DisconnectAsset(UTF8String("q")));
  EXPECT_THAT(AssetsOf(slot), ElementsAre(second));
  EXPECT_EQ(Fake(owner).connection_changes, 4);
}

TEST_F(Connections, ConnectingAnAssetToItselfChangesNothing) {
  const AssetPtr owner = NewAsset(), linked = NewAsset();
  PropertyBase& slot = Slot(owner, SingleConnection);
  slot.AppendLink(*linked);
  EXPECT_FALSE(slot.Connect(owner.get()));
  EXPECT_THAT(log_.errors(), ElementsAre("Cannot set a instance to its own property."));
  EXPECT_THAT(AssetsOf(slot), ElementsAre(linked));
  EXPECT_EQ(Fake(owner).connection_changes, 0);
}

TEST_F(Connections, WithoutAConnectionFlagLinksAreOnlyCounted) {
  const AssetPtr owner = NewAsset(), linked = OfType("a");
  PropertyBase& slot = Slot(owner, Public);
  slot.AppendLink(*linked);
  EXPECT_FALSE(slot.Connect(nullptr));
  EXPECT_FALSE(slot.Disconnect(linked.get()));
  EXPECT_EQ(slot.FindConnected("a"), nullptr);
  EXPECT_EQ(slot.GetConnectedAssetCount(), 1u);
}

TEST_F(Connections, TheHostGetsNoLinkedDefinition) {
  const AssetPtr owner = NewAsset(), definition = NewAsset(AssetKind::kDefinition, "a");
  PropertyBase& slot = Slot(owner, SingleConnection);
  slot.Connect(definition.get());
  EXPECT_EQ(slot.GetConnectedAsset(0), nullptr);
  EXPECT_EQ(slot.GetConnectedAsset(UTF8String("a")), nullptr);
  EXPECT_EQ(definition->ref_count(), 2u);
}

}  // namespace
}  // namespace quorvane::platform::assets
