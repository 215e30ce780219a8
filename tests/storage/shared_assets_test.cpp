/*
 * Checks the listings that a library gives of its shared assets by display name, and the edits
 * that have to reach the materials connected to an aspect. The fixture saves its library and opens
 * it again, so a test starts from an index built out of a stored file and not out of additions.
 * Tests then edit through the library and compare preset names from the iterators, or the count
 * read through a material's connection. Where the stored file has to show the change as well, they
 * save and reopen once more.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/shared_asset_index.h"
#include "handmade_library.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

// Preset names of the two connected aspects: the owner's name, the connecting property, a colon
// and a last part. They tell the aspects apart, which the common display name "Grain" cannot.
constexpr char kOakLook[] = "Oak_physmat_aspects:Look";
constexpr char kPineLook[] = "Pine_physmat_aspects:Look";

/// A saved library in which the physical materials Oak and Pine share the aspect "Grain", of local type
/// "look".
class SharedAssetsTest : public StoredLibraryTest {
 protected:
  SharedAssetsTest() {
    // Schemas come first, because the presets below are instances of them.
    LoadSchema("MatterSchema", R"(<Reference id="physmat_aspects" allowconnectedassets="multiple"/>)",
               "CommonSchema", "physicalmaterial");
    LoadSchema("LookSchema",
               R"(<String id="localtype" readonly="true" val="look"/><Integer id="count" val="0"/>)");
    LoadSchema("BitmapSchema", kBitmapProperties, "CommonSchema", "texture");
    library_ = Create(kFile);
    AddPreset(library_, "Oak", Material("Oak wood", Aspect("Grain", 1)));
    // The blank at the end of "Pine wood " matters: after reopening, the material is found as
    // "Pine wood".
    AddPreset(library_, "Pine", Material("Pine wood ", Aspect("Grain", 1)));
    // Has the display name "Grain" but is no aspect, so the listings for "Grain" have to leave it
    // out.
    AddPreset(library_, "Texture", Named("BitmapSchema", "Grain"));
    SaveAndReopen();
  }

  void SaveAndReopen() {
    EXPECT_TRUE(Save(library_));
    // The old library object goes before the file is opened for writing again. The index is then
    // switched on for the new object, since the old one took its own along.
    library_.reset();
    library_ = OpenForWriting(kFile);
    EXPECT_TRUE(library_->EnableSharedAsset(true, Utf8()));
  }

  Held<IAssetInstance> Named(std::string_view schema, std::string_view ui_name) {
    auto instance = NewInstance(schema);
    SetText(instance, "UIName", ui_name);
    return instance;
  }

  // The count marks the version of an aspect: tests give a new version another count and read it
  // back to see which one a material got.
  Held<IAssetInstance> Aspect(std::string_view ui_name, std::int32_t count) {
    auto aspect = Named("LookSchema", ui_name);
    SetInteger(aspect, "count", count);
    return aspect;
  }

  Held<IAssetInstance> Material(std::string_view ui_name, const Held<IAssetInstance>& aspect) {
    auto material = Named("MatterSchema", ui_name);
    Connect(material, "physmat_aspects", aspect);
    return material;
  }

  using Names = std::vector<std::string>;
  // The four listings take display names and answer preset names. Aspects lists the aspects with a
  // name, AspectsOf the aspects of a material, Owners the materials connected to such an aspect,
  // and Materials the materials with a name. "Grain" thus gives kOakLook in the first and "Oak" in
  // the third.
  Names Aspects(const char* name) {
    return NamesOf(library_->GetSharedAssetIteratorKind3(Utf8(name), Utf8("look")));
  }
  Names AspectsOf(const char* material) {
    return NamesOf(library_->GetSharedAssetIteratorKind4(Utf8(material)));
  }
  Names Owners(const char* name) {
    return NamesOf(library_->GetSharedAssetIteratorKind5(Utf8(name), Utf8("look")));
  }
  Names Materials(const char* name) { return NamesOf(library_->GetSharedAssetIteratorKind6(Utf8(name))); }

  // Takes a preset name, unlike the listings, and follows the connection of a fresh instance. It
  // shows what a user of the material receives, whatever the index says.
  std::int32_t CountOfAspect(std::string_view material) {
    return GetInteger(Connected(Instantiate(library_, material), "physmat_aspects"), "count");
  }

  Held<IAssetLibrary> library_;
};

// The part before the first colon decides. "a:Oak_physmat_aspects:b" has just "a" there, so it
// names no owner. A new name replaces all that follows the first colon, and without a colon there
// is no prefix to keep.
TEST(SharedAssetNames, OwnerIsNamedBeforeTheFirstColon) {
  EXPECT_EQ(AspectOwnerName("Oak_physmat_aspects_1:a:b"), "Oak");
  EXPECT_EQ(AspectOwnerName("Oak_physmat_aspects"), "");
  EXPECT_EQ(AspectOwnerName("a:Oak_physmat_aspects:b"), "");
  EXPECT_EQ(WithAspectPrefix("Oak:a:b", "new"), "Oak:new");
  EXPECT_EQ(WithAspectPrefix("Oak", "new"), "new");
}

TEST_F(SharedAssetsTest, IndexListsByDisplayNamesWhileItIsOn) {
  EXPECT_THAT(Aspects("Grain"), ElementsAre(kOakLook, kPineLook));
  EXPECT_THAT(Owners("Grain"), ElementsAre("Oak", "Pine"));
  EXPECT_THAT(AspectsOf("Pine wood"), ElementsAre(kPineLook));
  EXPECT_THAT(Materials("Oak wood"), ElementsAre("Oak"));

  // The iterator starts on Oak: Next moves to Pine, Previous returns to Oak, and a second Previous
  // has nowhere to go. Once the index is off, Next fails too, although Pine would still follow.
  const auto owners = Hold(library_->GetSharedAssetIteratorKind5(Utf8("Grain"), Utf8("look")));
  EXPECT_TRUE(owners->Next() && owners->Previous() && !owners->Previous());
  EXPECT_TRUE(library_->EnableSharedAsset(false, Utf8()));
  EXPECT_FALSE(owners->Next());
  EXPECT_THAT(Materials("Oak wood"), IsEmpty());
}

TEST_F(SharedAssetsTest, TwoMaterialsCannotHaveOneName) {
  const auto namesake = Material("Oak wood", Aspect("Bark", 2));
  const auto other_name = Utf8("Copy");
  // The clash is between display names: both calls bring a free preset name but a second "Oak
  // wood".
  EXPECT_FALSE(AddPreset(library_, "Other", namesake));
  EXPECT_FALSE(library_->CopyAssetDefinition(Preset(library_, "Oak").get(), &other_name));

  // With the index off the namesake is accepted. Switching on then meets two materials called "Oak
  // wood", fails and leaves nothing listed.
  library_->EnableSharedAsset(false, Utf8());
  EXPECT_TRUE(AddPreset(library_, "Other", namesake));
  EXPECT_FALSE(library_->EnableSharedAsset(true, Utf8("en")));
  EXPECT_THAT(Materials("Oak wood"), IsEmpty());
}

TEST_F(SharedAssetsTest, PresetOperationsKeepTheIndexCurrent) {
  // Replacing drops the entry under the old display name and enters the new one, while the aspect
  // keeps its preset name.
  EXPECT_TRUE(Replace(library_, "Oak", Material("Red oak", Aspect("Grain", 2))));
  EXPECT_THAT(Materials("Oak wood"), IsEmpty());
  EXPECT_THAT(AspectsOf("Red oak"), ElementsAre(kOakLook));
  EXPECT_THAT(Owners("Grain"), ElementsAre("Oak", "Pine"));

  // Removing a material leaves its aspect in the library: Oak is no longer an owner, yet kOakLook
  // is still listed.
  EXPECT_TRUE(Remove(library_, "Oak"));
  EXPECT_THAT(Owners("Grain"), ElementsAre("Pine"));
  EXPECT_THAT(Aspects("Grain"), ElementsAre(kOakLook, kPineLook));

  // Replacing an aspect preset directly changes what its owner shares. Pine now has "Bark" and Oak
  // is gone, so "Grain" has an aspect left but no owner.
  EXPECT_TRUE(Replace(library_, kPineLook, Aspect("Bark", 3)));
  EXPECT_THAT(Aspects("Grain"), ElementsAre(kOakLook));
  EXPECT_THAT(Aspects("Bark"), ElementsAre(kPineLook));
  EXPECT_THAT(Owners("Grain"), IsEmpty());
}

TEST_F(SharedAssetsTest, RemovalTakesAPresetOutUnderTheNameThatItWasEnteredUnder) {
  // The index was built from the table names, which lack the blank of "Pine wood " and "Knot ".
  AddPreset(library_, "Loose", Aspect("Knot ", 1));
  SaveAndReopen();
  EXPECT_TRUE(Remove(library_, "Pine"));
  EXPECT_TRUE(Remove(library_, "Loose"));

  // Would be refused as a second "Pine wood" if removing Pine had looked for the name with the
  // blank and left the old entry behind.
  EXPECT_TRUE(AddPreset(library_, "Fir", Material("Pine wood", Aspect("Needle", 2))));
  EXPECT_THAT(Materials("Pine wood"), ElementsAre("Fir"));
  EXPECT_THAT(Owners("Grain"), ElementsAre("Oak"));
  // Succeeds because "Knot" became free when Loose was removed. The rename also reaches Pine's
  // aspect, which outlived its material.
  EXPECT_TRUE(library_->RenameSharedAsset(Utf8("Grain"), Utf8("Knot"), Utf8("look")));
  EXPECT_THAT(Aspects("Knot"), ElementsAre(kOakLook, kPineLook));
}

TEST_F(SharedAssetsTest, AnEditByAFormerDisplayNameSparesTheReplacement) {
  // Loose and Oak both leave "Grain" by replacement, so the new version of "Grain" may reach Pine
  // alone. The counts 5 and 6 would turn into 2 if stale entries still led to the replacements.
  AddPreset(library_, "Loose", Aspect("Grain", 1));
  EXPECT_TRUE(Replace(library_, "Loose", Aspect("Knot", 5)));
  EXPECT_TRUE(Replace(library_, "Oak", Material("Oak wood", Aspect("Bark", 6))));
  EXPECT_TRUE(library_->AddSharedAspects(Aspect("Grain", 2).get()));
  EXPECT_EQ(CountOfAspect("Pine"), 2);
  EXPECT_EQ(CountOfAspect("Oak"), 6);
  EXPECT_EQ(GetInteger(Preset(library_, "Loose"), "count"), 5);
  EXPECT_THAT(AspectsOf("Oak wood"), ElementsAre(kOakLook));

  // The preset Pine is an aspect from here on. Rebuilding a material called "Pine wood" must not
  // write over it, which the count 7 shows.
  EXPECT_TRUE(Replace(library_, "Pine", Aspect("Resin", 7)));
  EXPECT_TRUE(library_->RebuildSharedPresets(Material("Pine wood", Aspect("Needle", 8)).get()));
  EXPECT_EQ(GetInteger(Preset(library_, "Pine"), "count"), 7);
}

TEST_F(SharedAssetsTest, RenamingAndDeletingReachEveryAspect) {
  AddPreset(library_, "Loose", Aspect("Taken", 0));
  // Refused because another aspect of the same local type already has the new name; the next call
  // fails because no aspect has the old one.
  EXPECT_FALSE(library_->RenameSharedAsset(Utf8("Grain"), Utf8("Taken"), Utf8("look")));
  EXPECT_FALSE(library_->RenameSharedAsset(Utf8("Absent"), Utf8("Fibre"), Utf8("look")));
  EXPECT_TRUE(library_->RenameSharedAsset(Utf8("Grain"), Utf8("Fibre"), Utf8("look")));
  EXPECT_THAT(Owners("Fibre"), ElementsAre("Oak", "Pine"));
  SaveAndReopen();
  EXPECT_EQ(CountOfAspect("Pine"), 1);

  // After the rename no aspect is called "Grain". The texture with that name does not count, as it
  // is not of type "look".
  EXPECT_FALSE(library_->DeleteSharedAsset(Utf8("Grain"), Utf8("look")));
  EXPECT_TRUE(library_->DeleteSharedAsset(Utf8("Fibre"), Utf8("look")));
  EXPECT_THAT(Owners("Fibre"), IsEmpty());
  SaveAndReopen();
  // Deleting removes the aspect presets and also the materials' connections to them; the materials
  // themselves stay.
  EXPECT_THAT(PresetNames(library_), ElementsAre("Loose", "Oak", "Pine", "Texture"));
  EXPECT_EQ(LinkCount(library_, "Oak", "physmat_aspects"), 0);
}

TEST_F(SharedAssetsTest, NewVersionOfAnAspectReachesEveryOwner) {
  // Entered under its interface name, with the blank, so that its aspect does not lead back to it.
  AddPreset(library_, "Teak", Material("Teak wood ", Aspect("Grain", 1)));
  // A texture is refused even though its display name matches an aspect.
  EXPECT_FALSE(library_->AddSharedAspects(Named("BitmapSchema", "Grain").get()));
  EXPECT_TRUE(library_->AddSharedAspects(Aspect("Grain", 2).get()));
  EXPECT_EQ(CountOfAspect("Teak"), 2);

  // No aspect is called "Bark" yet, so this one becomes a preset of its own. The second call finds
  // it and updates it in place, which is why the name taken in between must still be the one
  // listed.
  EXPECT_TRUE(library_->AddSharedAspects(Aspect("Bark", 3).get()));
  const Names added = Aspects("Bark");
  EXPECT_TRUE(library_->AddSharedAspects(Aspect("Bark", 4).get()));
  SaveAndReopen();
  for (const char* material : {"Oak", "Pine", "Teak"}) EXPECT_EQ(CountOfAspect(material), 2);
  ASSERT_THAT(Aspects("Bark"), ElementsAre(added.at(0)));
  EXPECT_EQ(GetInteger(Preset(library_, added[0]), "count"), 4);
}

TEST_F(SharedAssetsTest, RebuiltMaterialKeepsItsIdentifierAndUpdatesWhatItShares) {
  // An aspect is refused here; the call takes materials.
  EXPECT_FALSE(library_->RebuildSharedPresets(Aspect("Grain", 2).get()));
  // The stored material is found by its table name, which lacks the blank of its interface name.
  EXPECT_TRUE(library_->RebuildSharedPresets(Material("Pine wood", Aspect("Grain", 2)).get()));
  // No stored material is called "Elm wood", so one is added under a preset name that the library
  // picks. The test has to look that name up by display name below.
  EXPECT_TRUE(library_->RebuildSharedPresets(Material("Elm wood", Aspect("Bark", 3)).get()));
  SaveAndReopen();

  EXPECT_THAT(Materials("Pine wood"), ElementsAre("Pine"));
  EXPECT_EQ(CountOfAspect("Pine"), 2);
  // Oak was not rebuilt, but it shares "Grain" with Pine and so receives the new version.
  EXPECT_EQ(CountOfAspect("Oak"), 2);
  EXPECT_EQ(CountOfAspect(Materials("Elm wood").at(0)), 3);
}

using BrokenSharedAssetsTest = StoredLibraryTest;

TEST_F(BrokenSharedAssetsTest, IndexIsOffAfterAnException) {
  Install(HandmadeLibrary({{"a"}, {.name = "alien", .schema = "Unknown"}}));
  const auto library = Open(kFile);
  // The preset "a" stands before the one whose schema is unknown. Nothing may be listed from a
  // build that broke off, and the second attempt has to build and throw again instead of taking
  // the index for switched on.
  EXPECT_THROW(library->EnableSharedAsset(true, Utf8("en")), SchemaNotFoundErr);
  EXPECT_THAT(NamesOf(library->GetSharedAssetIteratorKind3(Utf8("a!"), Utf8(""))), IsEmpty());
  EXPECT_THROW(library->EnableSharedAsset(true, Utf8("en")), SchemaNotFoundErr);
}

}  // namespace
}  // namespace quorvane::platform::assets
