/*
 * Tests the iterator that lists the presets of a library. Most tests install a handmade package or
 * save a library first, take an iterator from it and step it with Next() and Previous(). The
 * iterator starts on the first match and has one position past the last, where getters give
 * nothing and from which Previous() leads back. It depends on the live library: edits show through
 * it, and it turns empty once the library is gone.
 */
#include <string>

#include <gmock/gmock.h>

#include "calyxon4/storage/library_errors.h"
#include "handmade_library.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using Iterator = IAssetDefinition::IIterator;
using DefinitionIteratorTest = StoredLibraryTest;

std::string NameOf(const Held<Iterator>& iterator) { return TextOf(iterator, &Iterator::GetName); }

// "ä" begins with the byte 0xC3 in UTF-8, which is -61 as a signed char and so sorts before 'a'
// with 97. Unsigned comparison would put it last.
TEST_F(DefinitionIteratorTest, WalksBothWaysInSignedByteOrder) {
  Install(HandmadeLibrary({{"b"}, {"a"}, {"ä"}}));
  const auto library = Open(kFile);
  EXPECT_THAT(PresetNames(library), ElementsAre("ä", "a", "b"));

  const auto all = Hold(library->GetAssetDefinitionIterator());
  // A refused step back leaves the iterator on "ä": the next two steps reach "a" and "b".
  EXPECT_FALSE(all->Previous());
  EXPECT_TRUE(all->Next() && all->Next());
  // The first call moves past the end and the second stays there, so a single Previous() is enough
  // to return to "b".
  EXPECT_FALSE(all->Next() || all->Next());
  EXPECT_EQ(NameOf(all), "");
  EXPECT_EQ(all->GetDefinition(), nullptr);
  EXPECT_TRUE(all->Previous());
  EXPECT_EQ(NameOf(all), "b");

  const auto one = Hold(library->GetAssetDefinitionIteratorById(Utf8("a")));
  // Both calls run, since the first gives false. The second moves past the only match.
  EXPECT_FALSE(one->Previous() || one->Next());
  EXPECT_TRUE(one->Previous());
  EXPECT_EQ(NameOf(one), "a");
  // Ids are compared with their case.
  EXPECT_THAT(NamesOf(library->GetAssetDefinitionIteratorById(Utf8("A"))), IsEmpty());
}

TEST_F(DefinitionIteratorTest, TypeFilterSkipsOtherTypesBothWays) {
  LoadDemoSchemas();
  const auto library = Create(kFile);
  // The names interleave the two types, so every step between textures has to pass over another
  // preset.
  for (const char* name : {"a", "c", "e"}) AddPreset(library, name, NewInstance());
  for (const char* name : {"b", "d"}) AddPreset(library, name, NewInstance("BitmapSchema"));

  const auto textures = Hold(library->GetAssetDefinitionIteratorByType(Utf8("texture")));
  EXPECT_TRUE(textures->Next());
  EXPECT_EQ(NameOf(textures), "d");
  EXPECT_TRUE(textures->Previous());
  // Only "a" lies before "b", and it has the other type. The iterator stays on "b" instead of
  // stopping at a preset that the filter excludes.
  EXPECT_FALSE(textures->Previous());
  EXPECT_EQ(NameOf(textures), "b");
}

TEST_F(DefinitionIteratorTest, ShowsWhatABrowserNeeds) {
  LoadDemoSchemas();
  {
    const auto library = Create(kFile);
    const auto material = NewInstance();
    SetText(material, "UIName", " Red brick  ");
    SetText(material, "description", "Old ");
    SetTexts(material, "keyword", {"wall", "clay"});
    SetTexts(material, "category", {"Masonry"});
    SetTexts(material, "thumbnail", {"a\\b.png", "second.png"});
    SetText(material, "VersionGUID", "");
    // The third argument hides the preset. The same instance is changed afterwards and stored as
    // "Plain", so "Brick" must have kept its own values.
    library->CreatePreset(material.get(), Utf8("Brick"), true);
    SetTexts(material, "thumbnail", {"", "second.png"});
    SetText(material, "VersionGUID", "guid");
    AddPreset(library, "Plain", material);
    Save(library);
  }
  // Reopening makes the answers come from the saved file.
  const auto library = OpenAfresh();
  const auto shown = Hold(library->GetAssetDefinitionIterator());
  auto text = Utf8();
  // The getter runs as the argument and fills `text` before the body reads it, so one expression
  // checks both the answer and the text.
  const auto gives = [&](bool answer) { return answer ? text.toUTF8() : "(false)"; };

  // The UI name loses its trailing blanks but not the leading one, while the description below
  // keeps its trailing blank.
  EXPECT_EQ(gives(shown->GetUIName(text, Utf8("en"))), " Red brick");
  EXPECT_EQ(gives(shown->GetDescription(text, Utf8("en"))), "Old ");
  EXPECT_EQ(shown->GetKeywordCount(), 2);
  EXPECT_EQ(gives(shown->GetKeyword(1, text, Utf8())), "clay");
  EXPECT_EQ(shown->GetCategoryCount(), 1);
  EXPECT_EQ(gives(shown->GetCategory(0, text, Utf8())), "Masonry");
  EXPECT_EQ(gives(shown->GetCategory(1, text, Utf8())), "(false)");
  EXPECT_EQ(gives(shown->GetThumbnailName(0, text)), "thumbnail");
  EXPECT_EQ(gives(shown->GetThumbnail(0, text)), "a\\b.png");
  // Two thumbnails were stored, but the iterator offers the first alone.
  EXPECT_EQ(gives(shown->GetThumbnail(1, text)), "(false)");
  EXPECT_EQ(gives(shown->GetBaseSchema(text)), "DemoSchema");
  // An empty version GUID is replaced by the name of the preset.
  EXPECT_EQ(TextOf(shown, &Iterator::GetVersionGUID), "Brick");
  EXPECT_TRUE(shown->IsHidden());

  shown->Next();
  // An empty first entry means no thumbnail. The second one does not take its place.
  EXPECT_EQ(shown->GetThumbnailCount(), 0);
  EXPECT_EQ(TextOf(shown, &Iterator::GetVersionGUID), "guid");
  EXPECT_FALSE(shown->IsHidden());

  shown->Next();
  // Past the end the call fails and also clears `text`, which still held "DemoSchema".
  EXPECT_FALSE(shown->GetUIName(text, Utf8()));
  EXPECT_EQ(text.toUTF8(), "");
}

TEST_F(DefinitionIteratorTest, SurvivesEditsAndItsLibrary) {
  Install(HandmadeLibrary({{"a"}, {"b"}, {"c"}}));
  auto library = OpenForWriting(kFile);
  const auto all = Hold(library->GetAssetDefinitionIterator());
  all->Next();
  Replace(library, "b", NewNote(9));
  // The iterator stands on "b" and hands out the replacement, not the instance from before the
  // edit.
  EXPECT_EQ(GetInteger(Hold(all->GetDefinition()), "count"), 9);

  Remove(library, "a");
  Remove(library, "b");
  // The current preset is gone and so is the one before it, but the position remains good for a
  // step forward to "c".
  EXPECT_EQ(all->GetDefinition(), nullptr);
  EXPECT_FALSE(all->Previous());
  EXPECT_TRUE(all->Next());
  EXPECT_EQ(NameOf(all), "c");

  // Holding an iterator does not keep the library open. Later calls answer as for an empty list.
  library.reset();
  EXPECT_TRUE(all->IsEmpty());
  EXPECT_EQ(all->GetKeywordCount(), 0);
  EXPECT_FALSE(all->Previous() || all->Next());
}

TEST_F(DefinitionIteratorTest, AssetWithoutSchemaIsListedButNotHandedOut) {
  Install(HandmadeLibrary({{.name = "alien", .schema = "Unknown"}}));
  const auto library = Open(kFile);
  const auto all = Hold(library->GetAssetDefinitionIterator());
  EXPECT_EQ(NameOf(all), "alien");
  EXPECT_EQ(TextOf(all, &Iterator::GetBaseSchema), "");
  EXPECT_EQ(all->GetDefinition(), nullptr);
  // Filtering by type needs the schema of the asset, so what a plain listing tolerates is an error
  // here.
  EXPECT_THAT([&] { library->GetAssetDefinitionIteratorByType(Utf8("texture")); },
              ThrowsAt<SchemaNotFoundErr>(1084, "Unknown"));
}

TEST_F(DefinitionIteratorTest, MistypedPropertiesReadAsAbsent) {
  PackageFiles files = HandmadeLibrary({{"a"}});
  std::string& common = files[kCommonSchemaFile];
  // The edits give known ids another type: a number for the name, a string for the flag, a number
  // for the thumbnail.
  common = Replaced(common, R"(<String id="UIName")", R"(<Integer val="1" id="UIName")");
  common = Replaced(common, R"(<Boolean id="Hidden")", R"(<String id="Hidden")");
  common = Replaced(common, R"(<URL id="thumbnail")", R"(<Integer val="1" id="thumbnail")");
  common = Replaced(common, "<ui ", R"(<Integer id="AssetLibID" val="1"/><ui )");
  Install(files);

  const auto library = Open(kFile);
  const auto all = Hold(library->GetAssetDefinitionIterator());
  auto name = Utf8("unchanged");
  // The call succeeds, unlike past the end, but the text is emptied instead of keeping
  // "unchanged".
  EXPECT_TRUE(all->GetUIName(name, Utf8("en")));
  EXPECT_EQ(name.toUTF8(), "");
  EXPECT_FALSE(all->IsHidden());
  EXPECT_EQ(all->GetThumbnailCount(), 0);
  EXPECT_NE(Hold(all->GetDefinition()), nullptr);
}

}  // namespace
}  // namespace quorvane::platform::assets
