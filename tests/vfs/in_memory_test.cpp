/*
 * Checks what the in-memory file system does with list order, odd paths, deep paths, several views
 * of one file and the read-only option. Each test builds its own instance, so no state passes
 * between them. Entries are set up through the file helpers and then checked through the file
 * system's own calls.
 */
#include "rux/torvek/vfs/in_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/file_systems.h"
#include "helpers/throws.h"

namespace torvek::fs {
namespace {

using test::Put;
using testing::ElementsAre;
using enum rux::fs::open_mode;
using enum rux::fs::open_flags;

TEST(InMemory, ListsInSignedByteOrder) {
  InMemory fs("memory");
  // As a signed char the first byte of "\xC3\xA9" is -61, which sorts before 'B' at 66 and 'a' at
  // 97.
  for (const char* name : {"b", "a", "\xC3\xA9", "B", "ab"}) Put(fs, name, "");
  EXPECT_THAT(test::NamesIn(fs), ElementsAre("\xC3\xA9", "B", "a", "ab", "b"));
}

TEST(InMemory, IgnoresExtraSeparatorsButASeparatorAloneIsNothing) {
  InMemory fs("memory");
  Put(fs, "a/b", "x");
  for (const char* path : {"/a/b", "a//b", "a/b/"}) EXPECT_TRUE(fs.entryState(path).is_file()) << path;
  EXPECT_EQ(fs.entryState("/").state, state_not_found);
  EXPECT_FALSE(fs.openArchive("/", read_write, open_or_create));
  EXPECT_TRUE(fs.entryState("").is_dir());
}

TEST(InMemory, NothingIsCreatedBelowAFileOrBeyondTheDepthLimit) {
  InMemory fs("memory");
  Put(fs, "f", "");
  EXPECT_THAT([&] { fs.makeDirectory("f/x"); }, test::ThrowsAt<not_all_parent_are_dir>(163));
  EXPECT_THAT([&] { fs.openArchive("f/x/y", write, open_or_create); },
              test::ThrowsAt<not_all_parent_are_dir>(163));

  EXPECT_EQ(recursive_create_dir(fs, test::NestedPath(256)), fs_ok);
  EXPECT_EQ(fs.makeDirectory(test::NestedPath(257)), fs_not_found);
}

TEST(InMemory, ViewsShareTheBytesButNotThePosition) {
  InMemory fs("memory");
  const auto reader = fs.openArchive("f", read, open_or_create);
  const auto writer = fs.openArchive("f", write, must_exist);
  test::WriteText(*writer, "hello");
  EXPECT_EQ(fs.entryState("f").size, 5u);
  // The write moved its own view to 5; the reader, opened while the file was still empty, starts
  // at 0 and sees the new bytes.
  EXPECT_EQ(rux::archive::load_u8(*reader->query_reader()), 'h');
  EXPECT_EQ(writer->query_sequence()->offset(), 5u);
}

TEST(InMemory, ReadOnlyOptionRefusesEveryChange) {
  InMemory fs("memory");
  Put(fs, "f", "x");
  // The option wants a bool; an int throws and leaves it off.
  EXPECT_THROW(fs.setOption(VfsOptionId::kReadOnly, rux::any(1), nullptr), rux::bad_any_cast);
  EXPECT_TRUE(fs.setOption(VfsOptionId::kCommitOnClose, rux::any(true), nullptr).empty());
  EXPECT_FALSE(rux::any_cast<bool>(fs.getOption(VfsOptionId::kReadOnly, {})));

  EXPECT_TRUE(rux::any_cast<bool>(fs.setOption(VfsOptionId::kReadOnly, rux::any(true), nullptr)));
  // "f" exists and "missing" does not, yet both calls answer read-only: that check comes before
  // any look at the entries.
  EXPECT_EQ(fs.makeDirectory("f"), fs_read_only);
  EXPECT_EQ(fs.removeEntry("missing"), fs_read_only);
  EXPECT_EQ(fs.copyFrom("f", "g"), fs_read_only);
  EXPECT_EQ(fs.truncateFile("f", 0), fs_read_only);
  EXPECT_FALSE(fs.openArchive("f", read_write, must_exist));
  EXPECT_EQ(test::Get(fs, "f"), "x");
}

}  // namespace
}  // namespace torvek::fs
