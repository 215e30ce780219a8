/*
 * Writes small translation files into a temporary folder, registers libraries beside them and
 * checks which file answers a lookup. Registering ties a key to a library path; the files are read
 * when a message or a table is first asked for, and the result is kept. Most tests call the
 * manager directly, while the later ones go through the handle types that wrap it. The order of
 * writing, registering and looking up matters, because a file written after the first read goes
 * unnoticed until a table is created again.
 */
#include "quorvane/platform/assets/localization.h"

#include <initializer_list>
#include <string>

#include <gmock/gmock.h>

#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/string_conversions.h"
#include "calyxon4/services/xml_text.h"
#include "helpers/files.h"
#include "quorvane/platform/assets/localization_manager.h"

namespace quorvane::platform::assets {
namespace {

// The target is pasted in unescaped, so a caller can put markup into it and must escape a plain
// ampersand itself.
std::string Unit(const std::string& id, const std::string& target) {
  return "<trans-unit id='" + id + "'><source>source</source><target>" + target + "</target></trans-unit>";
}

class LocalizationTest : public testing::Test {
 protected:
  void WriteUnits(const std::string& file, const std::string& units) {
    folder_.Write(file, "<xliff><file><body>" + units + "</body></file></xliff>");
  }

  /// The text of each message is the name of the file, which shows where a lookup ended.
  void WriteKeys(const std::string& file, std::initializer_list<const char*> keys) {
    std::string units;
    for (const char* key : keys) units += Unit(key, file);
    WriteUnits(file, units);
  }

  // The library file itself need not exist. Its folder and its name without the last extension
  // lead to the translations: Wood.v2.lib finds Wood.v2-Deu.xlf, whatever the letter case.
  void Register(const std::string& file, std::string_view key) {
    manager_.RegisterLibraryFile(folder_ / file, key);
  }

  rux::string Lookup(std::string_view key, std::string_view locale = "deu",
                     std::string_view library = "wood") {
    // A lookup that finds nothing returns the text "default", which no test file contains as a
    // message.
    return manager_.GetLocalizedMessage(key, locale, "default", library);
  }

  test::TempFolder folder_;
  ILocalizationManagerImp manager_;
  // Holds a pointer to manager_, so it is declared after it and destroyed before it.
  ILocalizationManager handle_{&manager_};
};

TEST_F(LocalizationTest, FallsBackToOtherLibrariesThenToEnglishThenToTheDefault) {
  WriteKeys("Wood.v2-Deu.xlf", {"1"});
  WriteKeys("METALS-DEU.XLF", {"1", "2"});
  WriteKeys("stone-deu.xlf", {"1", "2", "3"});
  WriteKeys("wood.v2-eng.xlf", {"1", "2", "3", "4"});
  WriteKeys("metals-eng.xlf", {"1", "2", "3", "4", "5"});
  // The order of registration differs from the order of the keys on purpose: the other libraries
  // are searched by key, so metals comes before stone although it is registered last.
  Register("Wood.v2.lib", "wood");
  Register("Stone", "stone");
  Register("Metals.lib", "metals");

  EXPECT_EQ(Lookup("1"), "Wood.v2-Deu.xlf");
  EXPECT_EQ(Lookup("2"), "METALS-DEU.XLF");
  // Key 3 also stands in the English file of wood itself, but the German files of the other
  // libraries go first.
  EXPECT_EQ(Lookup("3"), "stone-deu.xlf");
  EXPECT_EQ(Lookup("4"), "wood.v2-eng.xlf");
  EXPECT_EQ(Lookup("5"), "metals-eng.xlf");
  EXPECT_EQ(Lookup("6"), "default");
  // With an unknown library there is no preferred one, so the search begins at metals. The locale
  // is matched without regard to letter case.
  EXPECT_EQ(Lookup("1", "DEU", "unknown"), "METALS-DEU.XLF");
  // An empty locale does not fall back to English, although wood.v2-eng.xlf has this key.
  EXPECT_EQ(Lookup("1", ""), "default");
}

TEST_F(LocalizationTest, TakesTheFirstTextThatStandsDirectlyInATarget) {
  // The nested unit yields "a" and "&\nc" joined together, because the b belongs to the inner
  // element and not to the target.
  WriteUnits("wood-deu.xlf", Unit("twice", "first") + Unit("twice", "second") +
                                 Unit("nested", "a<g>b</g>&amp;\nc") + Unit("blank", " ") +
                                 Unit("empty", "") + "<trans-unit><target>no id</target></trans-unit>");
  Register("wood.lib", "wood");

  EXPECT_EQ(Lookup("twice"), "first");
  EXPECT_EQ(Lookup("nested"), "a&\nc");
  EXPECT_EQ(Lookup("blank"), " ");
  // An empty target, a unit without an id and a key in another letter case each count as a miss.
  for (const char* key : {"empty", "", "Twice"}) EXPECT_EQ(Lookup(key), "default") << key;
}

TEST_F(LocalizationTest, TheSmallestMatchingNameIsReadAndALocaleNamesNoPath) {
  // Three of the names differ only in letter case, so this needs a case-sensitive file system.
  // Capitals sort before small letters, which puts WOOD-deu.xlf first. The last name is a file
  // X.XLF in a folder WOOD-, which the locale "/X" would reach if it were taken as part of a path.
  for (const char* file : {"wood-deu.xlf", "WOOD-deu.xlf", "Wood-DEU.xlf", "WOOD-/X.XLF"}) {
    WriteKeys(file, {"1"});
  }
  Register("wood.lib", "wood");

  EXPECT_EQ(Lookup("1"), "WOOD-deu.xlf");
  EXPECT_EQ(Lookup("1", "/X"), "default");
}

TEST_F(LocalizationTest, TheFirstRegistrationHoldsUntilItIsRemoved) {
  WriteKeys("wood-deu.xlf", {"1"});
  WriteKeys("stone-deu.xlf", {"1"});
  Register("wood.lib", "wood");
  Register("stone.lib", "wood");
  // Registering alone loads no table; the lookup below does that.
  EXPECT_EQ(manager_.GetILocalization("deu", "wood"), nullptr);
  EXPECT_EQ(Lookup("1"), "wood-deu.xlf");
  EXPECT_NE(manager_.GetILocalization("Deu", "wood"), nullptr);

  manager_.UnregisterLibrary("wood");
  // Removing the library also drops its loaded table, so the key can then be bound to stone.lib.
  EXPECT_EQ(manager_.GetILocalization("deu", "wood"), nullptr);
  EXPECT_EQ(Lookup("1"), "default");
  Register("stone.lib", "wood");
  EXPECT_EQ(Lookup("1"), "stone-deu.xlf");
}

TEST_F(LocalizationTest, ALookupDoesNotReadAFolderTwice) {
  Register("wood.lib", "wood");
  EXPECT_EQ(Lookup("1"), "default");
  // The miss above has already been remembered, so this file comes too late.
  WriteKeys("wood-deu.xlf", {"1"});
  EXPECT_EQ(Lookup("1"), "default");
}

TEST_F(LocalizationTest, AMalformedFileThrowsOnceAndKeepsWhatCameBefore) {
  // The unclosed element makes the file malformed only after the first unit is complete.
  WriteUnits("wood-deu.xlf", Unit("1", "eins") + "<open>");
  Register("wood.lib", "wood");

  EXPECT_THROW(Lookup("1"), xml_malformed_ex);
  // The file is not read a second time, so the failure does not repeat and the unit stored before
  // it is found.
  EXPECT_EQ(Lookup("1"), "eins");
}

TEST_F(LocalizationTest, CreatingReadsAgainButKeepsStoredTexts) {
  // Tables are addressed here by the path of the library, with no registration before.
  const UTF8String library(folder_ / "wood.lib");
  const UTF8String locale("deu");
  EXPECT_FALSE(handle_.GetILocalization(locale, library).IsValid());
  ILocalization table = handle_.CreateILocalization(locale, library);
  EXPECT_TRUE(table.AddLocalizedMessage(UTF8String("first"), UTF8String("1")));
  // False means that the key existed already, yet the new text replaces the old one, as the lookup
  // below shows.
  EXPECT_FALSE(table.AddLocalizedMessage(WideString(u"gr\u00FCn"), UTF8String("1")));

  WriteKeys("wood-deu.xlf", {"1", "2"});
  // Reads the folder again and adds key 2, but key 1 keeps the text stored by hand.
  handle_.CreateILocalization(locale, library);

  UTF8String message;
  EXPECT_TRUE(handle_.GetILocalization(locale, library).GetLocalizedMessage(message, UTF8String("1")));
  EXPECT_EQ(message.view(), "gr\u00FCn");
  // The handle from the first creation sees the new key too, so both refer to the same table.
  EXPECT_TRUE(table.HasLocalizedMessage(UTF8String("2")));
  EXPECT_TRUE(handle_.GetLocalizedMessage(message, locale, UTF8String("2")));
  EXPECT_EQ(message.view(), "wood-deu.xlf");
}

TEST_F(LocalizationTest, AMissLeavesTheCallersStringAlone) {
  const UTF8String locale("deu");
  const UTF8String key("key");
  // A missing folder is no error: the result is a valid table without messages.
  const ILocalization table = handle_.CreateILocalization(locale, UTF8String(folder_ / "missing/wood.lib"));
  UTF8String message("untouched");

  EXPECT_TRUE(table.IsValid());
  EXPECT_FALSE(table.HasLocalizedMessage(key));
  EXPECT_FALSE(table.GetLocalizedMessage(message, key));
  EXPECT_FALSE(handle_.GetLocalizedMessage(message, locale, key));
  EXPECT_EQ(message.view(), "untouched");
}

TEST(LocalizationHandles, InvalidHandlesRefuseEverything) {
  UTF8String text("text");
  ILocalizationManager manager;
  EXPECT_FALSE(manager.IsValid());
  EXPECT_FALSE(manager.GetLocalizedMessage(text, text, text));
  EXPECT_FALSE(manager.GetILocalization(text, text).IsValid());

  // An invalid manager hands out an invalid table, whose calls are refused in the same way instead
  // of failing on a null pointer.
  ILocalization table = manager.CreateILocalization(text, text);
  EXPECT_FALSE(table.IsValid());
  EXPECT_FALSE(table.AddLocalizedMessage(text, text));
  EXPECT_FALSE(table.HasLocalizedMessage(text));
  EXPECT_FALSE(table.GetLocalizedMessage(text, text));
}

}  // namespace
}  // namespace quorvane::platform::assets
