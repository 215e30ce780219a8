/*
 * Stores, copies, replaces and removes presets in an asset library and follows what happens to the
 * assets connected to them, which become presets of their own under names built from the owner and
 * the property. Most tests edit a package through a library opened for writing, save it, and check
 * it through a newly opened one, so that the file is tested and not just the objects in memory.
 * The handle used for writing is let go before the file is opened again, which is why the edits
 * sit in an inner scope or end with a reset.
 */
#include <map>
#include <random>
#include <string>
#include <tuple>

#include <gmock/gmock.h>

#include "handmade_library.h"
#include "helpers/package_format.h"
#include "helpers/report_log.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;
using PresetsTest = StoredLibraryTest;

TEST_F(PresetsTest, PresetIsAStampedCopyOfTheWholeTree) {
  LoadDemoSchemas();
  {
    const auto material = NewInstance("TexturedSchema");
    const auto bitmap = NewInstance("BitmapSchema");
    SetScalar(bitmap, "scale", 3);
    Connect(material, "diffuse", bitmap);
    const auto library = Create(kFile, "lib");
    EXPECT_TRUE(library->CreatePreset(material.get(), Utf8("Brick"), 4, 6));
    // This call passes a flag instead of a version and revision. It hides the named preset but not
    // the bitmap stored along with it, as the last two checks show.
    EXPECT_TRUE(library->CreatePreset(material.get(), Utf8("Secret"), true));
    // Changed after the presets were made: "Brick_diffuse" must still read 3, which shows that the
    // connected bitmap was copied and is not shared with the host.
    SetScalar(bitmap, "scale", 9);
    EXPECT_TRUE(Save(library));
    EXPECT_EQ(GetText(bitmap, "AssetLibID"), "");
  }
  const auto library = OpenAfresh();
  // The bitmap is stored once for each call, named after owner and property: "Brick" and "diffuse"
  // give "Brick_diffuse".
  EXPECT_THAT(PresetNames(library), ElementsAre("Brick", "Brick_diffuse", "Secret", "Secret_diffuse"));
  const auto bitmap = Connected(Instantiate(library, "Brick"), "diffuse");
  EXPECT_EQ(GetScalar(bitmap, "scale"), 3);
  EXPECT_EQ(GetInteger(bitmap, "revision"), 6);
  EXPECT_EQ(GetText(bitmap, "AssetLibID"), "lib");
  EXPECT_TRUE(GetBoolean(Preset(library, "Secret"), "Hidden"));
  EXPECT_FALSE(GetBoolean(Preset(library, "Secret_diffuse"), "Hidden"));
}

TEST_F(PresetsTest, VersionAndRevisionReachTheDirectlyConnectedAssetsOnly) {
  Install(HandmadeLibrary({}));
  {
    const auto library = OpenForWriting(kFile);
    const auto top = NewNote(1), middle = NewNote(2);
    Connect(top, "next", middle);
    Connect(middle, "next", NewNote(3));
    // The chain is 1, 2, 3. Version 5 and revision 6 go to "t" and the note next to it, while the
    // third note, two links away, keeps its defaults.
    EXPECT_TRUE(library->CreatePreset(top.get(), Utf8("t"), 5, 6));
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  // The schema's defaults are 1 and 1.
  for (const auto& [name, version, revision] :
       {std::tuple("t", 5, 6), std::tuple("t_next", 5, 6), std::tuple("t_next_next", 1, 1)}) {
    EXPECT_EQ(GetInteger(Preset(library, name), "version"), version) << name;
    EXPECT_EQ(GetInteger(Preset(library, name), "revision"), revision) << name;
  }
}

TEST_F(PresetsTest, ConnectionsFollowAReplacementAndEndWithARemoval) {
  Install(
      HandmadeLibrary({{"a", 1, {"replaced"}}, {"b", 2, {"removed", "removed"}}, {"removed"}, {"replaced"}}));
  {
    const auto library = OpenForWriting(kFile);
    // Held across the replacement: the old object stays readable with its count of 1, but the
    // library no longer takes it for one of its presets and refuses to remove it.
    const auto old = Preset(library, "replaced");
    EXPECT_TRUE(Replace(library, "replaced", NewNote(9)));
    EXPECT_EQ(GetInteger(Connected(Instantiate(library, "a"), "next"), "count"), 9);
    EXPECT_EQ(GetInteger(old, "count"), 1);
    EXPECT_FALSE(library->RemovePreset(old.get()));

    EXPECT_TRUE(Remove(library, "removed"));
    // Takes the name that has just become free. Both links of "b" ended with the removal and must
    // not attach themselves to this newcomer, so "b" still has 0 links after reopening.
    AddPreset(library, "removed", NewNote(8));
    EXPECT_TRUE(Save(library));
  }
  const auto library = OpenAfresh();
  EXPECT_EQ(GetInteger(Connected(Instantiate(library, "a"), "next"), "count"), 9);
  EXPECT_EQ(LinkCount(library, "b", "next"), 0);
}

TEST_F(PresetsTest, PresetsOfOneNamespaceKeepTheirOwnConnectedAssets) {
  // The count of the preset that a step stores, whose connected note counts ten times as much; 0 removes it.
  // The host's "ns_next_2:Note" has a name that a connected copy would take.
  constexpr struct {
    const char* identifier;
    std::int32_t count;
  } kSteps[] = {{"ns:a", 1}, {"ns:b", 2},           {"ns:b", 3}, {"ns:a", 4},
                {"ns:b", 0}, {"ns_next_2:Note", 7}, {"ns:c", 5}, {"ns:b", 6}};
  // Every preset at the end. The note that "ns:b" connected when it was removed stays, and so does the
  // host's.
  const std::map<std::string, std::int32_t> kCounts = {{"ns:a", 4},
                                                       {"ns:b", 6},
                                                       {"ns:c", 5},
                                                       {"ns_next:Note", 40},
                                                       {"ns_next_1:Note", 30},
                                                       {"ns_next_2:Note", 7},
                                                       {"ns_next_2_next:Note", 70},
                                                       {"ns_next_3:Note", 50},
                                                       {"ns_next_4:Note", 60}};
  // Reads all presets, the connected copies included, so that comparing whole maps also finds a
  // copy left over or missing.
  const auto counts = [](const Held<IAssetLibrary>& library) {
    std::map<std::string, std::int32_t> found;
    for (const std::string& name : PresetNames(library)) {
      found[name] = GetInteger(Preset(library, name), "count");
    }
    return found;
  };
  // Checks the presets that the steps stored themselves, and that each still links to its own
  // note: a preset counting 4 must lead to one counting 40, whatever was stored under other names
  // since.
  const auto expect_model = [&](const Held<IAssetLibrary>& library, const std::map<std::string, int>& model) {
    for (const auto& [identifier, count] : model) {
      EXPECT_EQ(GetInteger(Preset(library, identifier), "count"), count) << identifier;
      EXPECT_EQ(GetInteger(Connected(Instantiate(library, identifier), "next"), "count"), count * 10)
          << identifier;
    }
  };

  // The second pass saves and reopens after each step. The names must come out the same whether
  // the library has the earlier steps in memory or has just the file to go by.
  for (const bool reopen_after_each_step : {false, true}) {
    Install(HandmadeLibrary({}));
    std::map<std::string, int> model;
    auto library = OpenForWriting(kFile);
    // The copies for "ns:a" and "ns:b" both want "ns_next:Note", so the second becomes
    // "ns_next_1:Note". Storing either preset again reuses its copy, which gives 40 and 30. After
    // "ns:b" is removed its copy stays, and the host takes "ns_next_2:Note", so "ns:c" gets number
    // 3 and the new "ns:b" number 4.
    for (const auto& [identifier, count] : kSteps) {
      if (count == 0) {
        EXPECT_TRUE(Remove(library, identifier));
        model.erase(identifier);
      } else {
        const auto note = NewNote(count);
        Connect(note, "next", NewNote(count * 10));
        EXPECT_TRUE(Replace(library, identifier, note));
        model[identifier] = count;
      }
      expect_model(library, model);
      if (!reopen_after_each_step) continue;
      ASSERT_TRUE(Save(library));
      library.reset();
      // The reader is a temporary that ends with this statement, before the file is opened for
      // writing again.
      expect_model(OpenAfresh(), model);
      library = OpenForWriting(kFile);
    }
    EXPECT_EQ(counts(library), kCounts);
    ASSERT_TRUE(Save(library));
    library.reset();
    library = OpenAfresh();
    expect_model(library, model);
    EXPECT_EQ(counts(library), kCounts);
    library.reset();
  }
}

TEST_F(PresetsTest, StoringAPresetAgainLeavesEveryOtherAssetAsItWas) {
  // "m" links the others; each row stores one of them again, unchanged. A cut record cannot be written again
  // without losing what it lacks, and an unknown name is a link that the library drops.
  const struct {
    const char* what;
    std::vector<std::string> links;
    std::size_t cut;
    const char* stored;
    // The counts of the notes that "m" still links afterwards, in the order of its links.
    std::vector<std::int32_t> linked_counts;
  } kCases[] = {
      {"the owner keeps the order of its links", {"m_next", "m_next_1"}, 0, "m_next", {2, 3}},
      {"a damaged owner is not written", {"m_next", "m_next_1"}, 4, "m_next", {2, 3}},
      {"a damaged byte unlinks the namesake of a copy", {"m_nexT", "m_next_1"}, 0, "m", {3}},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.what);
    RestartManager();
    Install(HandmadeLibrary({{.name = "m", .count = 1, .next = row.links, .cut = row.cut},
                             {.name = "m_next", .count = 2},
                             {.name = "m_next_1", .count = 3}}));
    std::string before;
    {
      const auto library = OpenForWriting(kFile);
      ASSERT_TRUE(Save(library));
      // Taken after a save without edits, so that both snapshots come from the same writer and a
      // difference can only stem from storing the preset again.
      before = ReadFile(Path(kFile));
      // Revision 5 changes the stored preset itself, which is why it is erased from both snapshots
      // before they are compared.
      EXPECT_TRUE(library->CreatePreset(Instantiate(library, row.stored).get(), Utf8(row.stored), 1, 5));
      ASSERT_TRUE(Save(library));
    }
    const auto library = OpenAfresh();
    EXPECT_THAT(PresetNames(library), ElementsAre("m", "m_next", "m_next_1"));
    for (const auto& [name, count] :
         std::map<std::string, std::int32_t>{{"m", 1}, {"m_next", 2}, {"m_next_1", 3}}) {
      EXPECT_EQ(GetInteger(Preset(library, name), "count"), count) << name;
    }
    const auto owner = Instantiate(library, "m");
    // In the last row "m_nexT" matches no preset, so one of the two links is left, and it leads to
    // the note counting 3.
    ASSERT_EQ(LinkCount(library, "m", "next"), row.linked_counts.size());
    for (std::size_t i = 0; i < row.linked_counts.size(); ++i) {
      EXPECT_EQ(GetInteger(Connected(owner, "next", i), "count"), row.linked_counts[i]) << i;
    }
    // The damaged owner is not written again, so this package still holds a cut record and is not
    // compared in decoded form.
    if (row.cut != 0) continue;
    StoredAssets decoded_before = DecodePackage(before), decoded_after = DecodePackage(ReadFile(Path(kFile)));
    decoded_before.erase(row.stored);
    decoded_after.erase(row.stored);
    EXPECT_EQ(decoded_after, decoded_before);
  }
}

TEST_F(PresetsTest, DefinitionIsCopiedInUnderAFreeNameOnly) {
  Install(HandmadeLibrary({{"a", 11, {"b"}}, {"b", 12}}));
  {
    const auto source = Open(kFile);
    const auto target = Create("target.zip", "target");
    const auto definition = Preset(source, "a");
    const auto other_name = Utf8("copy");
    // Without a name the copy keeps its own, "a". The second attempt fails because that name is
    // now taken, and the third succeeds under a free one.
    EXPECT_TRUE(target->CopyAssetDefinition(definition.get(), nullptr));
    EXPECT_FALSE(target->CopyAssetDefinition(definition.get(), nullptr));
    EXPECT_TRUE(target->CopyAssetDefinition(definition.get(), &other_name));

    ReportLog log;
    // The definition belongs to the source library. That the target has a copy with the same name
    // does not make it removable there.
    EXPECT_FALSE(target->RemovePreset(definition.get()));
    EXPECT_THAT(log.errors(), ElementsAre("The Preset doesn't belong to this library."));
    EXPECT_TRUE(Save(target));
  }
  RestartManager();
  const auto target = Open("target.zip");
  EXPECT_THAT(PresetNames(target), ElementsAre("a", "a_next", "copy", "copy_next"));
  // This is the source's "b" with its count of 12, renamed after its new owner "copy".
  EXPECT_EQ(GetInteger(Preset(target, "copy_next"), "count"), 12);
}

TEST_F(PresetsTest, WhatCannotBeCopiedChangesNothing) {
  // Neither can be copied: "a" links to itself, and "b" links to an asset whose schema is unknown.
  Install(HandmadeLibrary({{"a", 11, {"a"}}, {"b", 12, {"alien"}}, {.name = "alien", .schema = "Unknown"}}));
  const auto library = OpenForWriting(kFile);
  const auto name = Utf8("copy");
  EXPECT_FALSE(library->CopyAssetDefinition(Preset(library, "a").get(), &name));
  EXPECT_FALSE(library->CopyAssetDefinition(Preset(library, "b").get(), &name));

  const auto first = NewNote(1);
  const auto second = NewNote(2);
  Connect(first, "next", second);
  Connect(second, "next", first);
  EXPECT_FALSE(Replace(library, "a", first));
  // Breaks the ring, so that the two notes no longer hold each other when their handles go.
  PropertyOf(first, "next").ConnectAsset(nullptr);

  // No "copy" and no connected copy is left behind by the refused calls.
  EXPECT_THAT(PresetNames(library), ElementsAre("a", "alien", "b"));
  EXPECT_EQ(GetInteger(Preset(library, "a"), "count"), 11);
}

TEST_F(PresetsTest, OnlyTheHostsReferencesKeepALibraryOpen) {
  Install(HandmadeLibrary({{"a", 1, {"b"}}, {"b", 2, {"a"}}, {"c", 3, {"d_next"}}, {"d_next", 4, {"a"}}}));
  const auto library = OpenForWriting(kFile);
  // The handle is dropped at once, so the host does not hold "c" or the chain from "d_next" to "a"
  // and "b" behind it.
  Preset(library, "c");
  // Its connected copy spares "d_next", which "c" holds, and which holds "a".
  const auto tree = NewNote(5);
  Connect(tree, "next", NewNote(6));
  AddPreset(library, "d", tree);

  const auto held = Preset(library, "b");
  // Answers false, as the host still has the library and the preset "b" in hand.
  EXPECT_FALSE(manager().CloseAssetLibrary(library.get()));
}

TEST_F(PresetsTest, RandomEditsMatchAModelAfterEveryReopening) {
  Install(HandmadeLibrary({}));
  std::map<std::string, std::pair<std::int32_t, std::string>> model;
  // The fixed seed makes each run perform the same edits.
  std::mt19937 random(5);
  for (std::int32_t step = 0; step < 200;) {
    const auto library = OpenForWriting(kFile);
    // With equal sizes, finding each name of the model below also rules out presets that the model
    // lacks.
    ASSERT_EQ(PresetNames(library).size(), model.size());
    for (const auto& [name, values] : model) {
      EXPECT_EQ(GetInteger(Preset(library, name), "count"), values.first);
      EXPECT_EQ(GetText(Preset(library, name), "file"), values.second);
    }
    do {
      // Just twelve names, "0" to "11", so that edits soon hit presets that exist. About a third
      // of those hits remove the preset and the rest replace it.
      const std::string name = std::to_string(random() % 12);
      if (model.contains(name) && random() % 3 == 0) {
        EXPECT_TRUE(Remove(library, name));
        model.erase(name);
      } else {
        // The text has 0 to 599 characters, so a replaced record may grow or shrink.
        model[name] = {step, std::string(random() % 600, 'x')};
        EXPECT_TRUE(Replace(library, name, NewNote(step, model[name].second)));
      }
      // Saves at each fifth step. As 20 is a multiple of 5, a round ends right after a save, and
      // the model then matches the file that the next round opens.
      ASSERT_TRUE(++step % 5 != 0 || Save(library));
    } while (step % 20 != 0);
  }
}

}  // namespace
}  // namespace quorvane::platform::assets
