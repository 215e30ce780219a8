/*
 * Checks the text table of stream versions: lenient parsing, writing it back with the current
 * formats, and the schema format derived from it.
 */
#include "calyxon4/storage/stream_version_table.h"

#include <optional>

#include <gmock/gmock.h>

namespace quorvane::platform::assets {
namespace {

TEST(StreamVersionTable, ParsesWhatItCanAndSkipsTheRest) {
  // An empty version means that "v" must be missing from the map. A later entry replaces an
  // earlier one unless it cannot be parsed: "v:1.1,v:2.2,v:junk" leaves 2.2. The number 4294967296
  // is one more than 32 bits hold, so its entry is skipped.
  const struct {
    const char* text;
    std::optional<StreamVersion> version;
  } cases[] = {
      {" v :\t3 . 1\r\n", {{3, 1}}},
      {"v:7-3", {{7, 3}}},
      {"v:-4.+2 and more", {{-4, 2}}},
      {"v:1.1,v:2.2,v:junk", {{2, 2}}},
      {"other:9,v:1.5,no colon 6.6", {{1, 5}}},
      {"v:3", {}},
      {"v:3.", {}},
      {"v:4294967296.1", {}},
      {"V:3.1", {}},
      {"x,v:3.1", {}},
  };
  for (const auto& c : cases) {
    const StreamVersionMap versions = ParseVersionTable(c.text);
    const auto found = versions.find("v");
    EXPECT_EQ(found == versions.end() ? std::nullopt : std::optional(found->second), c.version) << c.text;
  }
}

TEST(StreamVersionTable, WritesItsOwnFormatsAndTheContentVersionThatWasRead) {
  StreamVersionTable table;
  table.Read("AssetTableOfContents:3.7,InstanceProperties:3.0,AssetLibVersion:2.5");
  // Dirty because the formats read differ from those that Text writes.
  EXPECT_TRUE(table.IsDirty());
  // Sets the first number alone: it is written as -1, while the 5 read from "2.5" stays. Reading
  // -1 back gives 0xFFFFFFFF again.
  table.SetAssetLibVersion(0xFFFFFFFF);
  EXPECT_EQ(table.Text(),
            "AssetTableOfContents:3.1,\nDefinitionIteratorProperties:3.2,\nInstanceProperties:3.1,\n"
            "AssetLibVersion:-1.5\n");

  table.Read(table.Text());
  EXPECT_FALSE(table.IsDirty());
  EXPECT_EQ(table.GetAssetLibVersion(), 0xFFFFFFFF);
}

TEST(StreamVersionTable, TellsWhichOldSchemasNeedAllowances) {
  const auto format_of = [](const char* text) {
    StreamVersionTable table;
    table.Read(text);
    return table.GetSchemaFormat();
  };
  // The definition version is enough for this answer. The instance version counts once that one is
  // 3.1, and a missing instance entry asks for no allowance.
  EXPECT_EQ(format_of("DefinitionIteratorProperties:3.0"), SchemaOwner::Format::kPlainTextureUris);
  EXPECT_EQ(format_of("DefinitionIteratorProperties:3.1,InstanceProperties:3.0"),
            SchemaOwner::Format::kStrayMetadataFlags);
  EXPECT_EQ(format_of("DefinitionIteratorProperties:3.1"), SchemaOwner::Format::kCurrent);
}

}  // namespace
}  // namespace quorvane::platform::assets
