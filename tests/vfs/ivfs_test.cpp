/*
 * Runs one set of tests against every file system in the table. The fixture builds a full set of
 * them for each test, and the table row picks one by reference. Where the answers differ, the row
 * holds the expected error; the other expectations are shared. None of the file systems is mounted
 * in a tree, so a path with a leading slash has nothing to resolve against.
 */
#include "rux/torvek/vfs/ivfs.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/file_systems.h"
#include "helpers/files.h"
#include "rux/torvek/vfs/local_fs.h"

namespace torvek::fs {
namespace {

using test::Get;
using test::NamesIn;
using test::Put;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using enum rux::fs::open_mode;
using enum rux::fs::open_flags;

/// One of each file system, all empty.
struct FileSystems {
  // Members are built in this order and destroyed in reverse, so a folder, cache or package must
  // stand above the file system that uses it.
  test::TempFolder folder;
  LocalFs local{folder.path().c_str()};
  InMemory memory{"memory"};
  test::MemoryZip zip;
  test::MemoryZip package;
  test::TempFolder cache_folder;
  LocalFs local_cache{cache_folder.path().c_str()};
  ZipFs zip_with_local_cache{package.package.get(), &local_cache, "zip", false};
};

// One row names a file system, picks it from the set and gives the errors that depend on the kind.
// The lambdas in the table capture nothing, so they convert to plain function pointers and the
// table can be constexpr.
struct Kind {
  const char* name;
  IVfs& (*pick)(FileSystems&);
  fs_error missing_parent;
  fs_error directory_not_empty;
  fs_error truncated_directory;
  fs_error truncated_nothing;
};

constexpr Kind kKinds[] = {
    {"Local", [](FileSystems& all) -> IVfs& { return all.local; }, fs_failed, fs_failed, fs_failed,
     fs_failed},
    {"InMemory", [](FileSystems& all) -> IVfs& { return all.memory; }, fs_not_found, fs_dir_not_empty,
     fs_failed, fs_not_found},
    {"Zip", [](FileSystems& all) -> IVfs& { return all.zip.fs; }, fs_not_found, fs_dir_not_empty,
     fs_not_a_file, fs_not_found},
    {"ZipWithLocalCache", [](FileSystems& all) -> IVfs& { return all.zip_with_local_cache; }, fs_not_found,
     fs_dir_not_empty, fs_not_a_file, fs_not_found},
};

class EveryVfs : public testing::TestWithParam<Kind> {
 protected:
  // Held by pointer so that a test can destroy every file system while the fixture lives on; fs_
  // must not be used after that.
  std::unique_ptr<FileSystems> all_ = std::make_unique<FileSystems>();
  IVfs& fs_ = GetParam().pick(*all_);
};

INSTANTIATE_TEST_SUITE_P(, EveryVfs, testing::ValuesIn(kKinds),
                         [](const auto& row) { return row.param.name; });

TEST_P(EveryVfs, MakesAndRemovesEntries) {
  EXPECT_EQ(fs_.makeDirectory("a/b"), GetParam().missing_parent);
  EXPECT_THAT(NamesIn(fs_), IsEmpty());
  EXPECT_EQ(fs_.makeDirectory("a"), fs_ok);
  EXPECT_EQ(fs_.makeDirectory("a"), fs_already_exists);
  Put(fs_, "a/f", "x");
  EXPECT_EQ(fs_.makeDirectory("a/f"), fs_already_exists);

  EXPECT_EQ(fs_.removeEntry(""), fs_invalid_path);
  EXPECT_EQ(fs_.removeEntry("missing"), fs_not_found);
  EXPECT_EQ(fs_.removeEntry("a"), GetParam().directory_not_empty);
  EXPECT_EQ(fs_.removeEntry("a/f"), fs_ok);
  EXPECT_EQ(fs_.removeEntry("a"), fs_ok);
  EXPECT_THAT(NamesIn(fs_), IsEmpty());
}

TEST_P(EveryVfs, DescribesAndListsEntries) {
  Put(fs_, "d/five", "12345");
  // The backslash is an ordinary character of the name, and the byte FF, which no valid UTF-8
  // holds, must come back unchanged.
  Put(fs_, "d/back\\slash\xFF", "");

  const VfsEntryState file = fs_.entryState("d/five");
  EXPECT_EQ(file.state, state_file);
  EXPECT_EQ(file.size, 5u);
  EXPECT_EQ(file.node.path, "d/five");
  EXPECT_EQ(file.node.fs, &fs_);
  EXPECT_EQ(fs_.entryState("d").state, state_dir);
  EXPECT_EQ(fs_.entryState("d").size, 0u);
  EXPECT_EQ(fs_.entryState("").state, state_dir);
  EXPECT_EQ(fs_.entryState("D").state, state_not_found);

  EXPECT_THAT(NamesIn(fs_, "d"), UnorderedElementsAre("five", "back\\slash\xFF"));
  EXPECT_EQ(fs_.listChildren("d").begin()->fs, &fs_);
  EXPECT_TRUE(fs_.listChildren("d/five").empty());
  EXPECT_TRUE(fs_.listChildren("missing").empty());
}

TEST_P(EveryVfs, OpensByModeAndFlag) {
  Put(fs_, "d/f", "content");
  EXPECT_FALSE(fs_.openArchive("new", read_write, must_exist));
  EXPECT_FALSE(fs_.openArchive("d/f", write, must_not_exist));
  EXPECT_FALSE(fs_.openArchive("d/f", none, must_exist));
  EXPECT_FALSE(fs_.openArchive("d", read, must_exist));
  EXPECT_FALSE(fs_.openArchive("", read_write, open_or_create));
  EXPECT_FALSE(fs_.openArchive("missing/f", write, open_or_create));
  // Opening creates the entry even though nothing is written, while the refused calls above leave
  // none behind.
  EXPECT_TRUE(fs_.openArchive("new", write, must_not_exist));
  EXPECT_THAT(NamesIn(fs_), UnorderedElementsAre("d", "new"));

  EXPECT_FALSE(fs_.openArchive("d/f", VfsOpenMode{6}, must_exist)->query_writer());
  const auto writer = fs_.openArchive("d/f", write, open_or_create);
  EXPECT_FALSE(writer->query_reader());
  // Writing starts at offset 0 and does not truncate, so one byte turns "content" into "Content".
  test::WriteText(*writer, "C");
  EXPECT_EQ(Get(fs_, "d/f"), "Content");
}

TEST_P(EveryVfs, TruncatesAndExtendsWithZeros) {
  Put(fs_, "d/f", "content");
  EXPECT_EQ(fs_.truncateFile("d/f", 2), fs_ok);
  EXPECT_EQ(fs_.truncateFile("d/f", 4), fs_ok);
  // The explicit length keeps the two zeros, at which the string would otherwise end. The bytes
  // cut off by the first call do not return.
  EXPECT_EQ(Get(fs_, "d/f"), std::string("co\0\0", 4));
  EXPECT_EQ(fs_.truncateFile("d", 0), GetParam().truncated_directory);
  EXPECT_EQ(fs_.truncateFile("missing", 0), GetParam().truncated_nothing);
}

TEST_P(EveryVfs, CopiesOverALongerFile) {
  Put(fs_, "from", "short");
  Put(fs_, "to", "much longer");
  EXPECT_EQ(fs_.copyFrom("from", "to"), fs_ok);
  EXPECT_EQ(fs_.copyFrom("to", "to"), fs_ok);
  EXPECT_EQ(Get(fs_, "to"), "short");

  EXPECT_EQ(fs_.copyFrom("missing", "new"), fs_cannot_open);
  EXPECT_EQ(fs_.copyFrom("from", "missing/new"), fs_cannot_open);
  // A leading slash asks for a path in a tree of mounts, and this file system is in none.
  EXPECT_EQ(fs_.copyFrom("/from", "new"), fs_invalid_path);
  EXPECT_FALSE(fs_.entryState("new").exists());
}

TEST_P(EveryVfs, ArchiveOutlivesItsFileAndItsFileSystem) {
  Put(fs_, "removed", "old");
  Put(fs_, "kept", "bytes");
  const auto removed = fs_.openArchive("removed", read_write, must_exist);
  const auto kept = fs_.openArchive("kept", read, must_exist);
  ASSERT_EQ(fs_.removeEntry("removed"), fs_ok);
  // The new file under the old name starts empty, although the removed one is still open with its
  // bytes.
  EXPECT_EQ(test::ContentOf(*fs_.openArchive("removed", read_write, open_or_create)), "");

  all_.reset();
  EXPECT_EQ(test::ContentOf(*removed), "old");
  EXPECT_EQ(test::ContentOf(*kept), "bytes");
}

}  // namespace
}  // namespace torvek::fs
