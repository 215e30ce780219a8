/*
 * Checks the operations that copy an asset together with what it links: instantiating it, cloning
 * it, deriving a definition from it and copying a tree into a library. The tests build small
 * graphs through the "bump" property, run an operation and compare bases, links, pins, write marks
 * and the names listed in the namespace. Tree copies have the most rules, because connected copies
 * get generated names that can collide with assets already there. The last tests cover cycles, the
 * limits on depth and number of copies, and running out of memory.
 */
#include "calyxon4/properties/asset_copies.h"

#include "properties/property_fixture.h"

namespace quorvane::platform::assets {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AssetCopies : public PropertyTest {
 protected:
  /// A definition in no namespace, of a schema of its own.
  AssetPtr NewDefinition(const char* schema_name, const char* asset_type = "texture") {
    const AssetPtr schema = NewAsset(AssetKind::kSchema, asset_type);
    schema->set_name(schema_name);
    Add(schema, ValueClass::kScalarValue, "gloss").SetData(0.5);
    // This flag puts the property in the definition iterator group, while "gloss" lies in the
    // instance group, so the source has values in both.
    Add(schema, ValueClass::kStringValue, kUiNameProperty, PropertyFlags::DefinitionIteratorData);
    AssetPtr definition = DeriveDefinition(*schema, {}, "definition", /*pinned=*/false);
    definition->set_schema(schema.get());
    return definition;
  }

  /// The first of `links` + 1 assets, each of which links the next `width` times.
  AssetPtr NewChain(std::size_t links, int width) {
    // The chain grows from its tail: std::exchange hands the old head to next and leaves a fresh
    // asset in head. NewChain(2, 1) gives three assets in a row; with a width of 2 there are still
    // three, but the paths double at each step.
    AssetPtr head = NewAsset();
    for (std::size_t i = 0; i < links; ++i) {
      const AssetPtr next = std::exchange(head, NewAsset());
      for (int k = 0; k < width; ++k) Link(head, next);
    }
    return head;
  }
};

TEST_F(AssetCopies, AnInstanceHasItsOwnValuesAndConnectedInstances) {
  const AssetPtr definition = NewDefinition("Paint"), texture = NewDefinition("Noise");
  Link(definition, texture);
  Link(definition, texture);
  // The definition gets a record here so that the test can show the instance starting without one.
  definition->set_record_id(GroupId::kInstance, RecordId{3});

  AssetPtr instance = InstantiateDefinition(*definition, library_.tmpAsset);
  EXPECT_EQ(instance->kind(), AssetKind::kInstance);
  EXPECT_EQ(instance->GetBase(), definition);
  EXPECT_EQ(instance->schema(), definition->schema());
  EXPECT_EQ(instance->record_id(GroupId::kInstance), kNoRecord);
  // The read-only asset type is the very same property object in both assets, while UIName is a
  // separate object in the instance.
  EXPECT_EQ(instance->FindPropertyByName("assettype"), definition->FindPropertyByName("assettype"));
  EXPECT_NE(instance->FindPropertyByName("UIName"), definition->FindPropertyByName("UIName"));
  EXPECT_EQ(*instance->FindData<double>(GroupId::kInstance, "gloss"), 0.5);
  EXPECT_EQ(Linked(instance, 1)->GetBase(), texture);
  EXPECT_FALSE(Linked(instance, 1)->needs_writing());
  // One instance of the definition and one for each of its two links, although both lead to the
  // same texture: 1 + 2 = 3.
  EXPECT_EQ(library_.tmpAsset.objectCount(), 3u);

  // Only the links of this instance hold the connected ones, so dropping it must empty the
  // namespace.
  instance = nullptr;
  EXPECT_THAT(NamesIn(library_.tmpAsset), IsEmpty());
}

TEST_F(AssetCopies, ACloneResolvesItsDefinitionAndClonesWhatIsConnected) {
  const AssetPtr definition = NewDefinition("Paint"), texture = NewDefinition("Noise"), instance = NewAsset();
  // The instance has no base until ResolveDefinition runs, so the clone gets the right base only
  // if cloning resolves the source first.
  Fake(instance).deferred_definition = definition;
  // One link leads to an instance and the other to a definition. Either way the clone must link a
  // new asset whose base is the texture definition.
  Link(instance, InstantiateDefinition(*texture, {}));
  Link(instance, texture);

  const AssetPtr clone = CloneInstance(*instance, {}, "copy");
  EXPECT_EQ(clone->GetFullName(), ".copy");
  EXPECT_EQ(clone->GetBase(), definition);
  EXPECT_FALSE(clone->needs_writing());
  for (const std::size_t link : {0u, 1u}) {
    EXPECT_NE(Linked(clone, link), Linked(instance, link));
    EXPECT_EQ(Linked(clone, link)->GetBase(), texture);
    // Unlike the connected instances made by InstantiateDefinition, these are marked for writing,
    // though the clone itself is not.
    EXPECT_TRUE(Linked(clone, link)->needs_writing());
  }
}

TEST_F(AssetCopies, ADerivedDefinitionSharesLinksAndIsListedOnlyIfPinned) {
  const AssetPtr source = NewDefinition("Paint");
  Link(source, NewDefinition("Noise"));
  const AssetPtr loose = DeriveDefinition(*source, library_.asset, "loose", /*pinned=*/false);
  DeriveDefinition(*source, library_.asset, "kept", /*pinned=*/true);
  EXPECT_THAT(NamesIn(library_.asset), ElementsAre("kept"));
  // An unpinned definition still records its namespace, but the namespace does not list it.
  EXPECT_EQ(loose->space(), library_.asset);
  EXPECT_EQ(Linked(loose), Linked(source));
  // The schema is not taken over from the source, which is why NewDefinition sets it by hand after
  // deriving.
  EXPECT_EQ(loose->schema(), nullptr);
}

TEST_F(AssetCopies, ConnectedCopiesAreNamedAfterTheirOwner) {
  // A connected copy is named from the owner's name up to its last colon, the property, a number
  // from the second link on, and what follows the colon in the linked asset's name. "lib:Red"
  // linking "tex:Noise" gives "lib" + "_bump" + ":Noise", and the unnamed second asset gives
  // "lib_bump_1:". An owner without a colon contributes its whole name, and for a
  // materialappearance the part from the linked asset is then dropped too.
  const struct {
    const char* asset_type;
    const char* name;
    std::vector<std::string> expected;
  } cases[] = {
      {"physicalmaterial", "lib:Red", {"lib:Red", "lib_bump:Noise", "lib_bump_1:"}},
      {"physicalmaterial", "Red", {"Red", "Red_bump:Noise", "Red_bump_1:"}},
      {"materialappearance", "a:b:Red", {"a:b:Red", "a:b_bump:Noise", "a:b_bump_1:"}},
      {"materialappearance", "Red", {"Red", "Red_bump", "Red_bump_1"}},
  };
  for (const auto& row : cases) {
    const AssetPtr source = NewDefinition("Paint", row.asset_type);
    Link(source, NewDefinition("tex:Noise"));
    Link(source, NewAsset(AssetKind::kDefinition));
    const AssetPtr copy = CopyAssetTree(*source, library_.asset, row.name);
    EXPECT_EQ(NamesIn(library_.asset), row.expected);
    EXPECT_TRUE(copy->pinned() && Linked(copy)->pinned() && Linked(copy)->needs_writing());
    EXPECT_FALSE(copy->needs_writing());
    // The next row compares the whole namespace, so nothing from this row may stay listed.
    ReleaseNamespaceAssets(*registry_, library_.library);
  }
}

TEST_F(AssetCopies, ACopyTakesOverTheRecordsOfTheAssetThatItReplaces) {
  // The pin keeps the preset alive once the returned pointer is gone, so the reference stays valid
  // until the copy replaces it.
  PropertyTableImp& source = *NewPreset("Red");
  source.set_record_id(GroupId::kInstance, RecordId{3});
  source.set_record_id(GroupId::kDefinitionIterator, RecordId{4});

  const AssetPtr copy = CopyAssetTree(source, library_.asset, source.name());
  // The source is destroyed by the copy that takes its name, so from here on the records can be
  // compared only with literal numbers.
  EXPECT_EQ(alive_, 1);
  EXPECT_EQ(FindAsset(library_.asset, "Red"), copy.get());
  EXPECT_EQ(copy->record_id(GroupId::kInstance), RecordId{3});
  EXPECT_EQ(copy->record_id(GroupId::kDefinitionIterator), RecordId{4});
}

TEST_F(AssetCopies, AConnectedCopySparesWhatAnotherAssetLinks) {
  // Each tree links a texture named tex:Noise, which links one named tex:Grain.
  const auto tree = [&] {
    const AssetPtr root = NewDefinition("Paint", "physicalmaterial"), texture = NewDefinition("tex:Noise");
    Link(root, texture);
    Link(texture, NewDefinition("tex:Grain"));
    return root;
  };
  // Names build on the copy one level up: "ns:a" gives "ns_bump:Noise", which gives
  // "ns_bump_bump:Grain". For "ns:b" the first name is taken, so its texture becomes
  // "ns_bump_1:Noise" and the next level "ns_bump_1_bump:Grain".
  const AssetPtr a = CopyAssetTree(*tree(), library_.asset, "ns:a");
  const PropertyTableImp* const noise_of_a = Linked(a).get();
  const std::vector<std::string> names = {
      "ns:a", "ns:b", "ns_bump:Noise", "ns_bump_1:Noise", "ns_bump_1_bump:Grain", "ns_bump_bump:Grain"};

  AssetPtr b = CopyAssetTree(*tree(), library_.asset, "ns:b");
  EXPECT_EQ(NamesIn(library_.asset), names);
  EXPECT_EQ(Linked(b)->name(), "ns_bump_1:Noise");
  EXPECT_EQ(FindAsset(library_.asset, "ns_bump:Noise"), noise_of_a);

  // Replacing a preset takes the names of its own old tree again, and of none that another asset links.
  const auto tree_of = [](const AssetPtr& preset) {
    return std::vector<const PropertyTableImp*>{preset.get(), Linked(preset).get(),
                                                Linked(Linked(preset)).get()};
  };
  // The old tree is passed as raw pointers, and b keeps those assets alive until the result is
  // assigned to it.
  b = CopyAssetTree(*tree(), library_.asset, "ns:b", {.old_tree = tree_of(b)});
  const AssetPtr replaced_a = CopyAssetTree(*tree(), library_.asset, "ns:a", {.old_tree = tree_of(a)});
  EXPECT_EQ(NamesIn(library_.asset), names);
  EXPECT_EQ(FindAsset(library_.asset, "ns_bump_1:Noise"), Linked(b).get());
  EXPECT_EQ(FindAsset(library_.asset, "ns_bump_bump:Grain"), Linked(Linked(replaced_a)).get());
  // The variable a still holds the old texture, so its address cannot have been reused and a
  // different pointer means a new asset.
  EXPECT_NE(Linked(replaced_a).get(), noise_of_a);
}

TEST_F(AssetCopies, ConnectedCopiesOfOneTreeNeverShareAName) {
  const AssetPtr source = NewDefinition("Paint", "physicalmaterial");
  Link(source, NewDefinition("tex:Noise"));
  Link(source, NewDefinition("tex:Noise"));
  // The property is called "bump_1" so that its first choice of name equals the one numbered for
  // the second link of "bump". That name is taken by then, and a further number gives
  // "lib_bump_1_1:Noise".
  Add(source, ValueClass::kReferenceValue, "bump_1", kManyLinks).AppendLink(*NewDefinition("tex:Noise"));

  const AssetPtr copy = CopyAssetTree(*source, library_.asset, "lib:Red");
  EXPECT_THAT(NamesIn(library_.asset),
              ElementsAre("lib:Red", "lib_bump:Noise", "lib_bump_1:Noise", "lib_bump_1_1:Noise"));
  EXPECT_EQ(copy->FindPropertyByName("bump_1")->links()[0].asset->name(), "lib_bump_1_1:Noise");
}

TEST_F(AssetCopies, AConnectedCopyReplacesOnlyAnAssetOfTheOldTreeThatNothingElseLinks) {
  // "Red" links "Red_bump", and is replaced by a copy of a tree with two links. "Red_bump_1" is another
  // preset.
  const struct {
    const char* what;
    bool knows_old_tree;
    bool linked_late;  ///< By an asset whose record is read only when links are looked at.
    std::string copies[2];
    int reads;
  } kCases[] = {
      {"an asset of the old tree is replaced", true, false, {"Red_bump", "Red_bump_1_1"}, 1},
      {"one that a record read late links is spared", true, true, {"Red_bump_2", "Red_bump_1_1"}, 1},
      {"any other asset is spared unread", false, false, {"Red_bump_2", "Red_bump_1_1"}, 0},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.what);
    const AssetPtr red = NewPreset("Red"), bump = NewPreset("Red_bump"), other = NewPreset("Red_bump_1");
    const AssetPtr reader = NewPreset("reader");
    Link(red, bump);
    int reads = 0;
    // Stands for reading stored records on demand: a link that appears during this call must still
    // count when deciding whether an old asset can be replaced.
    const LinkReader read_links = [&] {
      ++reads;
      if (row.linked_late) Link(reader, bump);
    };
    const AssetPtr source = NewDefinition("Paint", "materialappearance");
    Link(source, NewDefinition("Noise"));
    Link(source, NewDefinition("Noise"));
    std::vector<const PropertyTableImp*> old_tree;
    if (row.knows_old_tree) old_tree = {red.get(), bump.get()};

    const AssetPtr copy = CopyAssetTree(*source, library_.asset, "Red", {old_tree, read_links});
    // The first link wants "Red_bump". If that asset must be spared, "Red_bump_1" is tried next,
    // is taken by the other preset, and "Red_bump_2" is used. The second link starts from
    // "Red_bump_1" and so ends at "Red_bump_1_1" in every row.
    EXPECT_EQ(Linked(copy, 0)->name(), row.copies[0]);
    EXPECT_EQ(Linked(copy, 1)->name(), row.copies[1]);
    EXPECT_EQ(reads, row.reads);
    // The link from "Red" does not protect "Red_bump" in the first row, because "Red" belongs to
    // the old tree itself.
    EXPECT_EQ(FindAsset(library_.asset, "Red_bump") == bump.get(), row.copies[0] != "Red_bump");
    EXPECT_EQ(FindAsset(library_.asset, "Red_bump_1"), other.get());
    ReleaseNamespaceAssets(*registry_, library_.library);
  }
}

TEST_F(AssetCopies, RebasingSkipsTheDefinitionOfAnInstance) {
  const AssetPtr definition = NewDefinition("Paint");
  const AssetPtr instance = InstantiateDefinition(*definition, {});
  EXPECT_EQ(CopyAssetTree(*instance, library_.asset, "a")->GetBase(), definition);
  // For an instance the rebased copy goes one step further up, to the base of its definition. A
  // definition keeps its own base, as the next line shows.
  EXPECT_EQ(CopyAssetTreeRebased(*instance, library_.asset, "b")->GetBase(), definition->GetBase());
  EXPECT_EQ(CopyAssetTreeRebased(*definition, library_.asset, "c")->GetBase(), definition->GetBase());
}

TEST_F(AssetCopies, ACycleIsRefusedBeforeAnythingChanges) {
  const AssetPtr a = NewPreset("a"), b = NewPreset("b");
  // This harmless link comes before the cycle, and the name "b" is already taken, so a copy that
  // began before the whole graph was checked could evict the preset b.
  Link(a, NewAsset());
  Link(a, b);
  Link(b, a);
  EXPECT_FALSE(InstantiateDefinition(*a, library_.asset));
  EXPECT_FALSE(CloneInstance(*a, library_.asset, "b"));
  EXPECT_FALSE(CopyAssetTree(*a, library_.asset, "b"));
  EXPECT_FALSE(CopyAssetTreeRebased(*a, library_.asset, "b"));
  EXPECT_THAT(ListAssets(library_.asset), ElementsAre(a.get(), b.get()));
}

TEST_F(AssetCopies, DepthIsMeasuredAlongTheLongestPath) {
  // 256 links in a row are the deepest tree accepted, and one more is refused.
  EXPECT_TRUE(CloneInstance(*NewChain(256, 1), {}, "deepest"));
  EXPECT_FALSE(CanCopyAssetTree(*NewChain(257, 1)));

  // Straight from top to chain the path has 1 + 255 = 256 links, which would pass. Through detour
  // it has 257, so a check that keeps the first depth found for a shared asset would miss it.
  const AssetPtr top = NewAsset(), detour = NewAsset(), chain = NewChain(255, 1);
  Link(top, chain);
  Link(top, detour);
  Link(detour, chain);
  EXPECT_FALSE(CanCopyAssetTree(*top));
}

TEST_F(AssetCopies, SharedAssetsCountOnceForEveryPath) {
  // With two links per step, 12 steps need 1 + 2 + ... + 4096 = 8191 copies and 13 steps need
  // 16383, so the limit lies between these numbers.
  EXPECT_TRUE(CanCopyAssetTree(*NewChain(12, 2)));
  EXPECT_FALSE(CanCopyAssetTree(*NewChain(13, 2)));
  // The depth is allowed here, but the copies would number 2^257 - 1. The count must therefore
  // neither walk each path nor wrap around in an integer.
  EXPECT_FALSE(CloneInstance(*NewChain(256, 2), {}, "widest"));
}

TEST_F(AssetCopies, RunningOutOfMemoryLeavesNoInstanceBehind) {
  const AssetPtr definition = NewDefinition("Paint");
  Link(definition, NewDefinition("Noise"));
  const int before = alive_;
  // Each round lets one more allocation succeed, so the failure moves through every step of the
  // operation until a round completes and ends the loop.
  for (std::size_t allocations = 0;; ++allocations) {
    heap_.FailAfter(allocations);
    try {
      InstantiateDefinition(*definition, library_.tmpAsset);
      break;
    } catch (const std::bad_alloc&) {
      ASSERT_EQ(alive_, before);
      ASSERT_THAT(NamesIn(library_.tmpAsset), IsEmpty());
    }
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
