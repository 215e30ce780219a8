/*
 * Checks when assets die. An asset lives while it is referenced or pinned, and its namespace entry
 * must go with it without disturbing an entry of the same name that belongs to another asset. The
 * tests then close the library or the registry in different orders and use alive_ to see that
 * cycles are destroyed and that assets still held outside survive.
 */
#include "calyxon4/properties/asset_copies.h"
#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AssetLifetime : public PropertyTest {
 protected:
  // The assets are released first, while their namespace still exists, and only then is the
  // library removed from its parent.
  void CloseLibrary() {
    ReleaseNamespaceAssets(*registry_, library_.library);
    registry_->root().removeChild(library_.parent, "mats");
  }
};

TEST_F(AssetLifetime, APinOutlastsTheLastReference) {
  NewPreset("Red");
  PropertyTableImp* red = FindAsset(library_.asset, "Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Release(), 0u);
  EXPECT_EQ(red->ref_count(), 0u);

  // The temporary pointer is the last holder, so with the pin cleared the asset dies at the end of
  // this statement.
  AssetPtr(red)->set_pinned(false);
  EXPECT_EQ(alive_, 0);
  EXPECT_THAT(NamesIn(library_.asset), IsEmpty());
}

TEST_F(AssetLifetime, ADyingAssetRemovesOnlyItsOwnEntry) {
  const AssetPtr red = NewPreset("Red");
  // This derived asset is never listed and dies at once; its name must not lead it to remove the
  // entry of the preset.
  DeriveDefinition(*red, library_.asset, "Red", /*pinned=*/false);
  AssetPtr renamed = NewAsset();
  RegisterAssetInNamespace(*renamed, library_.asset, "Blue");
  // Only the name changes, not the entry, so the dying asset has to remove "Blue" and leave "Red"
  // alone.
  renamed->set_name("Red");
  renamed = nullptr;

  EXPECT_THAT(ListAssets(library_.asset), ElementsAre(red.get()));
  EXPECT_EQ(alive_, 1);
}

TEST_F(AssetLifetime, ATakenNameEvictsTheEarlierAsset) {
  NewPreset("Red");
  const AssetPtr held = NewPreset("Red");
  EXPECT_EQ(alive_, 1);
  NewPreset("Red");
  // The second preset is still held and survives its eviction, unlike the first, which had no
  // holder.
  EXPECT_EQ(alive_, 2);
  EXPECT_FALSE(held->pinned() || held->space());
}

TEST_F(AssetLifetime, ClosingDestroysCyclesAndSparesWhatTheHostReaches) {
  AssetPtr held = NewPreset("held");
  Link(held, NewPreset("linked"));
  held->SetBase(NewPreset("base"));
  {
    const AssetPtr a = NewPreset("a"), b = NewPreset("b");
    Link(a, b);
    Link(b, a);
    Link(b, held);
  }

  // What can be reached from held, through its link or its base, leaves the namespace with it. The
  // assets a and b are referenced only by each other, so they stay and closing destroys them.
  DetachHeldAssets(library_.library);
  EXPECT_THAT(NamesIn(library_.asset), ElementsAre("a", "b"));
  CloseLibrary();
  EXPECT_EQ(alive_, 3);
  EXPECT_EQ(Linked(held)->GetFullName(), ".linked");
  held = nullptr;
  EXPECT_EQ(alive_, 0);
}

TEST_F(AssetLifetime, HeldAssetsCanStayAttached) {
  const AssetPtr held = NewPreset("held");
  NewPreset("idle");
  ReleaseNamespaceAssets(*registry_, library_.parent, /*keep_attached=*/true);
  EXPECT_THAT(NamesIn(library_.asset), ElementsAre("held"));
  EXPECT_EQ(held->space(), library_.asset);
  EXPECT_FALSE(held->pinned());
}

TEST_F(AssetLifetime, ARecordedNamespaceIsForgottenWhenItGoes) {
  const torvek::Namespace elsewhere = CreateChildNamespace(library_.parent, "other");
  const AssetPtr inside = DeriveDefinition(*NewAsset(), library_.asset, "a", /*pinned=*/false);
  const AssetPtr outside = DeriveDefinition(*NewAsset(), elsewhere, "b", /*pinned=*/false);
  CloseLibrary();
  // The asset was never listed, yet its recorded namespace must be cleared when that namespace is
  // removed.
  EXPECT_FALSE(inside->space());
  EXPECT_EQ(outside->space(), elsewhere);
}

TEST_F(AssetLifetime, ALongChainCanBeReleasedAfterTheRegistry) {
  constexpr int kLength = 30'000;
  AssetPtr head = NewPreset("tail");
  for (int i = 1; i < kLength; ++i) {
    const AssetPtr next = std::exchange(head, NewAsset());
    Link(head, next);
  }
  registry_.reset();
  EXPECT_EQ(alive_, kLength);
  // Releasing the head sets off the whole chain, which would nest 30,000 destructors if each one
  // released the next directly.
  head = nullptr;
  EXPECT_EQ(alive_, 0);
}

TEST_F(AssetLifetime, ACycleThatOutlivedItsLibraryGoesWithTheRegistry) {
  {
    const AssetPtr held = NewPreset("held");
    Link(held, NewPreset("other"));
    Link(Linked(held), held);
    CloseLibrary();
  }
  // Nothing outside the cycle refers to it any more, so only the registry can still find and
  // destroy it.
  registry_.reset();
  EXPECT_EQ(alive_, 0);
}

}  // namespace
}  // namespace quorvane::platform::assets
