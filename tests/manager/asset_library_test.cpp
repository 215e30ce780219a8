/*
 * Exercises an asset library through its public calls: creating, copying and removing presets,
 * saving and reopening, shared assets, and reading or exporting embedded files. The fixture gives
 * each test an empty working copy with the id "id" that embeds files on saving, and a material to
 * store in it. Refused calls run through ExpectRefusals, which checks the result and the reported
 * error together. Where a test is about saved data, it drops the library and often restarts the
 * manager before it reads again, so that nothing comes from memory.
 */
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/bytes.h"
#include "helpers/report_log.h"
#include "manager/library_fixture.h"

namespace quorvane::platform::assets {
namespace {

using namespace test;
using testing::ElementsAre;

// The fixture's library has to be reset before a test reopens its file or restarts the manager.
// Tests that do so must not use library_ afterwards.
class AssetLibraryTest : public LibraryTest {
 protected:
  struct Refused {
    std::function<bool()> call;
    const char* message;  ///< Null for a silent refusal.
  };

  // One log serves all the calls, and taking its errors empties it, so a message can't be counted
  // for the next call. A silent refusal must leave the log empty. The trace shows the index of the
  // failing call in the list.
  void ExpectRefusals(const std::vector<Refused>& refusals) {
    ReportLog log;
    for (const Refused& refused : refusals) {
      SCOPED_TRACE(&refused - refusals.data());
      EXPECT_FALSE(refused.call());
      EXPECT_EQ(log.TakeErrors(),
                refused.message ? ReportLog::Messages{refused.message} : ReportLog::Messages());
    }
  }

  /// Stores a texture with that image, saves, and answers the URI of the embedded file.
  std::string Embed(std::string_view image) {
    const auto texture = NewInstance("BitmapSchema");
    SetTexts(texture, "image", {folder_.Write("image.png", image)});
    // Saving is what moves the image into the library, so the preset is looked up afterwards. Its
    // property then holds an address inside the library instead of the path of image.png.
    EXPECT_TRUE(AddPreset(library_, "texture", texture) && Save(library_));
    return GetText(Preset(library_, "texture"), "image");
  }

  Held<IAssetLibrary> library_{
      manager().CreateAssetLibraryWorkingCopy(Utf8(Path("a.zip")), Utf8("id"), kEmbedFiles)};
  const Held<IAssetInstance> material_ = NewInstance();
  const core::string::UTF8String name_{"name"};
};

TEST_F(AssetLibraryTest, NamesTheStandardAssetTypes) {
  std::vector<std::string> types;
  ReportLog log;
  // The loop ends when index 7 is refused, and that single refusal accounts for the one error in
  // the log. The log has to exist before the loop to catch it.
  for (auto type = Utf8(); library_->GetAssetType(types.size(), type);) types.push_back(type.toUTF8());
  EXPECT_THAT(types, ElementsAre("materialappearance", "lightappearance", "environment", "texture",
                                 "swatchscene", "proceduralgeometry", "sceneeffect"));
  EXPECT_EQ(library_->GetAssetTypeCount(), 7);
  EXPECT_THAT(log.errors(), ElementsAre("Index is out of scope."));
}

TEST_F(AssetLibraryTest, EachFormOfCreatePresetSetsItsOwnValues) {
  // The connected texture shows which of the numbers reach the assets below a preset.
  const auto textured = NewInstance("TexturedSchema");
  Connect(textured, "diffuse", NewInstance("BitmapSchema"));
  ASSERT_TRUE(library_->CreatePreset(material_.get(), Utf8("oak"), true));
  EXPECT_TRUE(Preset(library_, "oak")->IsHidden());

  // This form replaces the existing "oak", while the form with the hidden flag refuses an
  // identifier that is taken. The version 2 goes to the preset, and the revision 3 reaches the
  // connected texture too.
  ASSERT_TRUE(library_->CreatePreset(textured.get(), Utf8("oak"), 2, 3));
  EXPECT_EQ(Preset(library_, "oak")->GetVersion(), 2);
  const auto edited = Instantiate(library_, "oak");
  EXPECT_EQ(GetInteger(Connected(edited, "diffuse"), "revision"), 3);

  SetScalar(edited, "gloss", 1);
  // Without an identifier, the edited instance is stored back into the preset it was made from.
  // Revision 0 is accepted here, although the form with an identifier refuses it, and the
  // connected texture keeps its 3.
  ASSERT_TRUE(library_->CreatePreset(edited.get(), 0));
  // A new instance is needed, because the edited one would show its own values whether or not they
  // were stored.
  const auto revised = Instantiate(library_, "oak");
  EXPECT_EQ(GetScalar(revised, "gloss"), 1);
  EXPECT_EQ(GetInteger(revised, "revision"), 0);
  EXPECT_EQ(GetInteger(Connected(revised, "diffuse"), "revision"), 3);
}

TEST_F(AssetLibraryTest, PresetsAreFoundCopiedAndRemovedAcrossLibraries) {
  const auto other = Create("b.zip");
  AddPreset(other, "oak", material_);
  AddPreset(library_, "bitmap", NewInstance("BitmapSchema"));
  const auto oak = Preset(other, "oak");

  // The definition comes from the other library, which is reason enough to refuse both calls. They
  // must not change it, as it's copied right below.
  ExpectRefusals(
      {{[&] { return library_->CreateInstance(oak.get()); },
        "Cannot instantiate an AssetDefinition from another Library."},
       {[&] { return library_->RemovePreset(oak.get()); }, "The Preset doesn't belong to this library."}});
  // Without a new name, the copy keeps the identifier "oak".
  EXPECT_TRUE(library_->CopyAssetDefinition(oak.get(), nullptr));
  EXPECT_TRUE(library_->CopyAssetDefinition(oak.get(), &name_));
  // The bitmap is missing from this list because its type is "texture".
  EXPECT_THAT(NamesOf(library_->GetAssetDefinitionIteratorByType(Utf8("materialappearance"))),
              ElementsAre("name", "oak"));
  EXPECT_THAT(NamesOf(library_->GetAssetDefinitionIteratorByName(oak.get())), ElementsAre("oak"));

  // The handle gives up its pointer with release() here, whereas the refused call above used get()
  // and kept it.
  EXPECT_TRUE(library_->RemovePreset(Preset(library_, "oak").release()));
  EXPECT_THAT(PresetNames(library_), ElementsAre("bitmap", "name"));

  // An iterator has to go back to the library that made it. The wrong library refuses it and
  // leaves it intact, so the right one can still release it.
  IAssetDefinition::IIterator* iterator = other->GetAssetDefinitionIterator();
  EXPECT_FALSE(library_->ReleaseAssetDefinitionIterator(iterator));
  EXPECT_TRUE(other->ReleaseAssetDefinitionIterator(iterator));
}

TEST_F(AssetLibraryTest, BadArgumentsAreRefused) {
  constexpr char kNoIdentifier[] = "New preset identifier shouldn't be NULL.";
  constexpr char kZero[] = "Cannot create a new asset preset of which version or revision number is 0.";
  AddPreset(library_, "taken", material_);
  // Without this, the rename below would stop at the missing permission for shared assets and
  // never get to its empty name.
  library_->EnableSharedAsset(true, Utf8("ENG"));
  // The first row is wrong in two ways, with an empty identifier and zeros, and shows that the
  // identifier is checked first. Null pointers are refused without a report, even where the other
  // arguments are good.
  ExpectRefusals({
      {[&] { return library_->CreatePreset(material_.get(), Utf8(), 0, 0); }, kNoIdentifier},
      {[&] { return library_->CreatePreset(material_.get(), Utf8(), false); }, kNoIdentifier},
      {[&] { return library_->CreatePreset(material_.get(), name_, 0, 1); }, kZero},
      {[&] { return library_->CreatePreset(material_.get(), name_, 1, 0); }, kZero},
      {[&] { return library_->CreatePreset(material_.get(), Utf8("taken"), false); }, nullptr},
      {[&] { return library_->SetVersion(0); }, "Cannot set version number to 0."},
      {[&] { return library_->RenameSharedAsset(name_, Utf8(), name_); }, "Empty Name is Not Allowed."},
      {[&] { return library_->CreatePreset(nullptr, name_, 1, 1); }, nullptr},
      {[&] { return library_->CreatePreset(nullptr, name_, false); }, nullptr},
      {[&] { return library_->CreatePreset(nullptr, 1); }, nullptr},
      {[&] { return library_->RemovePreset(nullptr); }, nullptr},
      {[&] { return library_->CreateInstance(nullptr); }, nullptr},
      {[&] { return library_->CopyAssetDefinition(nullptr, &name_); }, nullptr},
      {[&] { return library_->GetAssetDefinitionIteratorByName(static_cast<IAssetDefinition*>(nullptr)); },
       nullptr},
      {[&] { return library_->ReleaseAssetDefinitionIterator(nullptr); }, nullptr},
      {[&] { return library_->AddSharedAspects(nullptr); }, nullptr},
      {[&] { return library_->RebuildSharedPresets(nullptr); }, nullptr},
  });
  // No refused call left a preset behind.
  EXPECT_THAT(PresetNames(library_), ElementsAre("taken"));
}

TEST_F(AssetLibraryTest, IdentifiersAndNumbersThatNoSaveCanStoreAreRefused) {
  constexpr char kTooLarge[] =
      "Cannot create a new asset preset of which version or revision number is above 2147483647.";
  // Stands in the message for a byte that isn't valid UTF-8. Two such bytes in a row give two of
  // them.
  constexpr char kReplacement[] = "\xEF\xBF\xBD";
  // The loop runs 250 times, so the deepest accepted identifier has 251 parts once the final "a"
  // is added, and the refused one has 252.
  std::string deepest;
  for (int level = 1; level < 251; ++level) deepest += "a/";
  const std::string too_deep = deepest + "a/a";
  deepest += "a";
  // The longest that the shortest entry of a file can hold: a zip gives a name at most 65,535 bytes.
  const std::string longest(0xFFFF - std::string("x/Resources//x/0/x").size(), 'b');
  // The longest that the entries of a file image_png, and of those N_png of the accepted ones, leave room
  // for: "id/Resources/ID/image/0/image_png", and "id/Resources/ID/image/0/core.xml" that describes its
  // folder.
  const std::string too_long_for_its_file(0xFFFF - std::string("id/Resources//image/0/image_png").size() + 1,
                                          'c');
  // This has 65,505 characters, just like the refused one above. With "core.xml" the entry name is
  // exactly 65,535 bytes, while "image_png" is one letter longer and makes 65,536. The file's own
  // name decides.
  const std::string longest_beside_core_xml(0xFFFF - std::string("id/Resources//image/0/core.xml").size(),
                                            'd');
  // A part may not be empty, a dot or two dots, wherever it stands, and certain file names can't
  // be a part either. The backslash separates parts when it comes to dots, as in the case with
  // "a", a backslash and two dots.
  const struct {
    std::string identifier, reported;
  } refused[] = {
      {".", "."},
      {"..", ".."},
      {"a/..", "a/.."},
      {"./a", "./a"},
      {"cnx.xml", "cnx.xml"},
      {"a/core.xml/b", "a/core.xml/b"},
      {too_deep, too_deep},
      {"\xFF", kReplacement},
      {"a\xC0\xAF", std::string("a") + kReplacement + kReplacement},
      {"a//b", "a//b"},
      {"/a", "/a"},
      {"a/", "a/"},
      {R"(a\..)", R"(a\..)"},
      {longest + "a", longest + "a"},
      {too_long_for_its_file, too_long_for_its_file},
  };
  // Percent sequences are plain text: "%2e%2e" isn't taken for two dots, nor "%2F" for a slash.
  // Three dots are an ordinary name, and two backslashes in a row pass although two slashes don't.
  const std::vector<std::string> accepted = {
      " ",      "a b/c",      "z\xC3\xA4h",   "<&>",     "%",      ",",
      "...",    "a:b",        "C:x",          "%41",     "a%2F..", "%2e%2e",
      "a%5C..", "x/%2e%2e/y", "\xED\xA0\x80", R"(a\\b)", deepest,  longest_beside_core_xml};

  const auto texture = NewInstance("BitmapSchema");
  SetTexts(texture, "image", {folder_.Write("image.png", "pixels")});
  ASSERT_TRUE(AddPreset(library_, "texture", texture));
  ReportLog log;
  // Three ways of storing lead to the same check, so the same message must come three times, once
  // for each call.
  for (const auto& [identifier, reported] : refused) {
    SCOPED_TRACE(identifier);
    const auto id = Utf8(identifier);
    EXPECT_FALSE(library_->CreatePreset(texture.get(), id, false));
    EXPECT_FALSE(library_->CreatePreset(texture.get(), id, 1, 1));
    EXPECT_FALSE(library_->CopyAssetDefinition(Preset(library_, "texture").get(), &id));
    const std::string message = "Cannot store a preset under the identifier \"" + reported + "\".";
    EXPECT_THAT(log.TakeErrors(), ElementsAre(message, message, message));
  }
  // The limit is the largest signed 32-bit number, and 2147483648 is the first one above it. The
  // calls test the version, the revision, and the revision of the form without an identifier.
  EXPECT_FALSE(library_->CreatePreset(texture.get(), Utf8("large"), 2147483648U, 1));
  EXPECT_FALSE(library_->CreatePreset(texture.get(), Utf8("large"), 1, 4294967295U));
  EXPECT_FALSE(library_->CreatePreset(Instantiate(library_, "texture").get(), 3000000000U));
  EXPECT_THAT(log.TakeErrors(), ElementsAre(kTooLarge, kTooLarge, kTooLarge));

  // Each with a file of its own, which is stored in a folder named after it.
  std::map<std::string, std::string> images = {{"texture", "pixels"}};
  // The count of images names the source files, so they stay distinct and short. The new image
  // must be in the map before its size is read; the last file is then "19.png", short enough for
  // the longest identifier.
  for (const std::string& identifier : accepted) {
    const auto own = NewInstance("BitmapSchema");
    images[identifier] = "pixels of " + identifier;
    SetTexts(own, "image", {folder_.Write(std::to_string(images.size()) + ".png", images[identifier])});
    EXPECT_TRUE(AddPreset(library_, identifier, own));
  }
  // The largest permitted number must survive saving as well. This preset shares its source file
  // with "texture", hence the same pixels.
  EXPECT_TRUE(library_->CreatePreset(texture.get(), Utf8("largest"), 2147483647U, 2147483647U));
  images["largest"] = "pixels";
  EXPECT_THAT(log.errors(), ElementsAre());
  ASSERT_TRUE(Save(library_));
  // Both the library and the manager go, so the checks below depend on what the file holds.
  library_.reset();
  RestartManager();

  const auto reopened = Open("a.zip");
  std::vector<std::string> presets;
  for (const auto& [identifier, image] : images) {
    presets.push_back(identifier);
    // Since the images differ, this also shows that no two identifiers ended up in the same
    // folder. "%41", for instance, must not be mixed up with another name.
    EXPECT_EQ(ReadResource(reopened, GetText(Preset(reopened, identifier), "image")), image) << identifier;
  }
  EXPECT_THAT(PresetNames(reopened), testing::UnorderedElementsAreArray(presets));
  EXPECT_EQ(GetInteger(Preset(reopened, "largest"), "version"), 2147483647);
  EXPECT_EQ(GetInteger(Preset(reopened, "largest"), "revision"), 2147483647);
}

TEST_F(AssetLibraryTest, IdentifierIsRefusedWhereTheFilesOfItsTreeWouldGetTooLongEntryNames) {
  const auto texture_of = [&](const std::string& file_name, std::string_view content) {
    auto texture = NewInstance("BitmapSchema");
    SetTexts(texture, "image", {folder_.Write(file_name, content)});
    return texture;
  };
  // This preset has no image of its own. Its file belongs to the connected texture, whose longer
  // name sets the limit.
  const auto textured = NewInstance("TexturedSchema");
  Connect(textured, "diffuse", texture_of("image.png", "pixels"));
  ASSERT_TRUE(AddPreset(library_, "textured", textured));
  // With its ending, the file name has 250 characters, the number subtracted below.
  const auto long_named = texture_of(std::string(246, 'n') + ".png", "long");
  // A file's entry is "id/Resources/ID/image/0/" and its stored name; the folder's "core.xml" is there too.
  const std::string beside_long_name(0xFFFF - std::string("id/Resources//image/0/").size() - 250 + 1, 'f');
  // The stored name of "a.png" is shorter than "core.xml", so here the folder's description is
  // what exceeds the limit, by one byte.
  const std::string beside_core_xml(0xFFFF - std::string("id/Resources//image/0/core.xml").size() + 1, 'h');
  // The reference in the last row is bound to a temporary inside the braces of an aggregate, which
  // keeps that texture alive as long as the array.
  const struct {
    const Held<IAssetInstance>& source;
    std::string identifier;
  } refused[] = {
      // The connected copy is called "ID_diffuse".
      {textured, std::string(65500, 'e')},
      {long_named, beside_long_name},
      {texture_of("a.png", "short"), beside_core_xml},
  };

  ReportLog log;
  const auto refusal = [](const std::string& identifier) {
    return ReportLog::Messages{"Cannot store a preset under the identifier \"" + identifier + "\"."};
  };
  for (const auto& [source, identifier] : refused) {
    EXPECT_FALSE(library_->CreatePreset(source.get(), Utf8(identifier), false)) << identifier.size();
    EXPECT_EQ(log.TakeErrors(), refusal(identifier));
  }
  // Copying a stored preset must look at the connected assets too, not just at the identifier it's
  // given.
  const auto copy_name = Utf8(refused[0].identifier);
  EXPECT_FALSE(library_->CopyAssetDefinition(Preset(library_, "textured").get(), &copy_name));
  EXPECT_EQ(log.TakeErrors(), refusal(refused[0].identifier));

  // With "_diffuse" added, the name has 65,408 characters and the entry 65,439, which is under the
  // limit. The 65,500 letters above lead to 65,539.
  const std::string fits(65400, 'g');
  EXPECT_TRUE(library_->CreatePreset(textured.get(), Utf8(fits), false));
  // One letter less than the refused identifier is enough, so the limit is exact.
  EXPECT_TRUE(library_->CreatePreset(long_named.get(), Utf8(beside_long_name.substr(1)), false));
  ASSERT_TRUE(Save(library_));
  EXPECT_EQ(ReadResource(library_, GetText(Connected(Instantiate(library_, fits), "diffuse"), "image")),
            "pixels");
  EXPECT_EQ(ReadResource(library_, GetText(Preset(library_, beside_long_name.substr(1)), "image")), "long");
}

TEST_F(AssetLibraryTest, AReadOnlyLibraryRefusesEveryEditFirst) {
  constexpr char kNoPreset[] = "Cannot create new preset to read-only AssetLibrary.";
  constexpr char kNoEdit[] = "Cannot edit a read-only AssetLibrary.";
  AddPreset(library_, "oak", material_);
  const auto oak = Preset(library_, "oak");
  // The preset had to be stored before this, since nothing can be added from here on.
  library_->SetReadOnly();
  // Several calls have a second reason to fail, such as an empty identifier, version 0 or shared
  // assets that aren't enabled. The message about the read-only library must come first, whatever
  // else is wrong.
  ExpectRefusals({
      {[&] { return library_->CreatePreset(material_.get(), Utf8(), 0, 0); }, kNoPreset},
      {[&] { return library_->CreatePreset(material_.get(), name_, false); }, kNoPreset},
      {[&] { return library_->CreatePreset(material_.get(), 1); }, kNoPreset},
      {[&] { return library_->RemovePreset(oak.get()); },
       "Cannot remove preset from a read-only AssetLibrary."},
      {[&] { return library_->SetVersion(0); }, "Cannot set version on read-only library"},
      {[&] { return library_->CopyAssetDefinition(oak.get(), &name_); },
       "Cannot copy AssetDefinition to read-only AssetLibrary."},
      {[&] { return library_->RenameSharedAsset(name_, name_, name_); }, kNoEdit},
      {[&] { return library_->DeleteSharedAsset(name_, name_); }, kNoEdit},
      {[&] { return library_->AddSharedAspects(material_.get()); }, kNoEdit},
      {[&] { return library_->RebuildSharedPresets(material_.get()); }, kNoEdit},
  });
}

TEST_F(AssetLibraryTest, TheVersionIsSaved) {
  EXPECT_EQ(library_->GetVersion(), 1);
  ASSERT_TRUE(library_->SetVersion(7) && Save(library_));
  // The working copy is closed before the same file is opened again, so the 7 comes from the saved
  // file.
  library_.reset();
  EXPECT_EQ(Open("a.zip")->GetVersion(), 7);
}

TEST_F(AssetLibraryTest, SharedAssetsNeedEnablingAndStayEnabledThroughAReload) {
  const auto type = Utf8("materialappearance");
  // The new name is empty as well, but the missing permission is reported before it.
  ExpectRefusals({{[&] { return library_->RenameSharedAsset(name_, Utf8(), type); },
                   "Please call EnableSharedAsset API first."}});

  LoadSchema("PhysicalSchema", R"(<Reference id="physmat_aspects" allowconnectedassets="multiple"/>)",
             "CommonSchema", "physicalmaterial");
  const auto physical = NewInstance("PhysicalSchema");
  physical->SetUIName(Utf8("Timber"));
  material_->SetUIName(Utf8("Oak"));
  // The local type belongs to the schema, not to the instance. Together with the UI name it
  // identifies a shared asset in the calls below.
  SetText(Schema("DemoSchema"), "localtype", "Look");
  Connect(physical, "physmat_aspects", material_);
  ASSERT_TRUE(AddPreset(library_, "timber", physical) && Save(library_));
  // Storing the physical material also stored the connected one under a name of its own. That name
  // isn't known here, so it's taken from the list, where it comes after "timber".
  const std::string aspect = PresetNames(library_).at(1);

  // The reload comes after enabling, so the searches below work only if the setting survives it.
  ASSERT_TRUE(library_->EnableSharedAsset(true, Utf8("ENG")) && library_->Reload());
  // A search by the physical material's name yields its aspect in the first case and the material
  // itself in the second.
  EXPECT_THAT(NamesOf(library_->GetSharedAssetIteratorKind4(Utf8("Timber"))), ElementsAre(aspect));
  EXPECT_THAT(NamesOf(library_->GetSharedAssetIteratorKind6(Utf8("Timber"))), ElementsAre("timber"));
  EXPECT_TRUE(library_->RenameSharedAsset(Utf8("Oak"), Utf8("Ash"), Utf8("Look")));
  // After the rename, the aspect is found by its new name and type, and the next search leads from
  // there to the material that uses it. The identifier of the preset hasn't changed.
  EXPECT_THAT(NamesOf(library_->GetSharedAssetIteratorKind3(Utf8("Ash"), Utf8("Look"))), ElementsAre(aspect));
  EXPECT_THAT(NamesOf(library_->GetSharedAssetIteratorKind5(Utf8("Ash"), Utf8("Look"))),
              ElementsAre("timber"));
  EXPECT_TRUE(library_->DeleteSharedAsset(Utf8("Ash"), Utf8("Look")));
  // Deleting the aspect removes its preset but leaves the material that was connected to it.
  EXPECT_THAT(PresetNames(library_), ElementsAre("timber"));
}

TEST_F(AssetLibraryTest, AResourceStreamOutlivesReloadAndClose) {
  const std::string image = RandomBytes(3000);
  const std::string uri = Embed(image);
  // The address is made up of the library id, the preset, the property and the position of the
  // value. The dot of the file name has become an underscore.
  EXPECT_EQ(uri, "qel:?asset=/id/Resources/texture/image/0/image_png");
  IAssetLibrary::ResourceStream stream;
  ASSERT_TRUE(library_->GetResourceStream(stream, Utf8(uri), Utf8()));
  // The stream is opened before the reload and read only after the library is gone, so it must
  // keep hold of its data by itself.
  ASSERT_TRUE(library_->Reload());
  library_.reset();

  std::string bytes(image.size(), '\0');
  EXPECT_TRUE(stream->readExactly(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, image);
}

TEST_F(AssetLibraryTest, AStreamOfAFileNotReadYetOutlivesTheManager) {
  const std::string image = RandomBytes(3000);
  const std::string uri = Embed(image);
  library_.reset();
  IAssetLibrary::ResourceStream stream;
  // The opened library is a temporary that goes away at the end of this statement, and the manager
  // follows. No byte of the image has been read through this stream until then.
  ASSERT_TRUE(Open("a.zip")->GetResourceStream(stream, Utf8(uri)));
  RestartManager();

  std::string bytes(image.size(), '\0');
  EXPECT_TRUE(stream->readExactly(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, image);
}

TEST_F(AssetLibraryTest, ResourcesAreExportedWithoutReplacingFiles) {
  const auto uri = Utf8(Embed("pixels"));
  const auto folder = Utf8(Path("out"));
  auto path = Utf8();
  // The first round writes the file. The second may reuse it and answers the same path without
  // making another one.
  for (const bool reuse : {false, true}) {
    EXPECT_TRUE(library_->ExportResource(path, uri, folder, reuse));
    EXPECT_EQ(path.toUTF8(), Path("out/image.png"));
  }
  IAssetLibrary::ResourceStream stream;
  // Given a folder, opening a stream also exports the file. The name is taken by now, so the copy
  // becomes "image(1).png" and the existing file stays as it is.
  EXPECT_TRUE(library_->GetResourceStream(stream, uri, folder));
  EXPECT_THAT(FolderListing(Path("out")), ElementsAre("image(1).png", "image.png"));
  EXPECT_EQ(ReadResource(library_, Path("out/image(1).png")), "pixels");

  const auto missing = Utf8("qel:?asset=/id/missing_png");
  EXPECT_FALSE(library_->ExportResource(path, missing, folder, false));
  // A failed export leaves the path argument alone, while a failed request for a stream clears the
  // stream it was given.
  EXPECT_EQ(path.toUTF8(), Path("out/image.png"));
  EXPECT_FALSE(library_->GetResourceStream(stream, missing));
  EXPECT_FALSE(stream);
  EXPECT_FALSE(library_->GetResourceStream(stream, folder));
}

}  // namespace
}  // namespace quorvane::platform::assets
