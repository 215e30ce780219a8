/*
 * Checks how ZipFs turns changed entries back into a package: the bytes it writes, which entries
 * are copied or deflated again, and what survives a commit that fails. Most tests change entries
 * through the file system, commit, and then read the resulting bytes with separate zip helpers, so
 * that writer and reader are not judged only against each other. Changed content sits in a cache
 * file system, while unopened entries exist only in the package until a commit carries them over.
 * Package and cache are borrowed by ZipFs, so tests that build one themselves declare both before
 * it.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/file_systems.h"
#include "helpers/throws.h"
#include "helpers/zip_tool.h"
#include "rux/torvek/vfs/zip.h"
#include "rux/torvek/vfs/zip_file_header.h"

namespace torvek::fs {
namespace {

using rux::archive::archive_ptr;
using rux::archive::iarchive;
using test::ContentOf;
using test::Get;
using test::Hex;
using test::MakeZip;
using test::MemoryZip;
using test::Put;
using test::ReadZip;
using test::ThrowsAt;
using test::ZipEntry;
using testing::ElementsAre;
using enum rux::fs::open_mode;
using enum rux::fs::open_flags;

/// The method, time and date of the first entry.
std::string MethodOf(const std::string& zip) { return zip.substr(8, 2); }
// In a local header the signature, version and flags fill bytes 0 to 7, the method 8 and 9, the
// time 10 and 11, the date 12 and 13. This holds only for a package that starts with an entry.
std::string TimeOf(const std::string& zip) { return zip.substr(10, 4); }

/// A package on a disk that fills up.
class SmallDisk : public rux::archive::mem_read_write_archive {
 public:
  // The check comes before the write, so a refused block leaves no bytes, but earlier blocks stay.
  // With room for 20000, 2000 bytes at offset 19000 would end at 21000 and throw.
  std::size_t write(rux::const_byte_span bytes) override {
    if (offset() + bytes.size() > room) throw std::runtime_error("disk full");
    return buffer_io::write(bytes);
  }

  // Limits the end position, not the total written, so overwriting in place uses up no room.
  std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
};

TEST(ZipCommit, OtherToolsReadEveryEntryInTheOrderOfCreation) {
  // The names are not in alphabetical order, so a writer that sorts them would fail the
  // comparison. The sizes cover no data, exactly 65536 bytes, and several times that, both for
  // repetitive and for random content.
  const std::vector<ZipEntry> entries = {
      {"z/nested/text", std::string(300'000, 'x')},
      {"empty", ""},
      {"gr\xC3\xBCn", "UTF-8"},
      {"noise", test::RandomBytes(200'000)},
      {"one window", test::RandomBytes(65536)},
      {"inflates to one window", std::string(65536, 'y')},
  };
  MemoryZip zip;
  for (const ZipEntry& entry : entries) Put(zip.fs, entry.name, entry.content);
  zip.fs.makeDirectory("directories are not stored");

  const std::string bytes = zip.Committed();
  EXPECT_TRUE(test::UnzipAccepts(bytes));
  EXPECT_EQ(ReadZip(bytes), entries);
  MemoryZip reloaded(bytes);
  for (const ZipEntry& entry : entries) EXPECT_EQ(Get(reloaded.fs, entry.name), entry.content);
}

TEST(ZipCommit, WritesExactlyTheseRecords) {
  MemoryZip zip;
  EXPECT_EQ(zip.Committed(), Hex("504B0506 0000 0000 0000 0000 00000000 00000000 0000"));

  // Opening for reading creates the entry but does not stamp it, hence the zero time and date
  // below.
  zip.fs.openArchive("f", read, open_or_create);
  // The local record takes 30 bytes of header, 1 of name and 2 of deflated nothing: 33, or 0x21,
  // the offset of the directory. The directory takes 46 + 1 = 47, or 0x2F.
  EXPECT_EQ(zip.Committed(),
            Hex("504B0304 1400 0608 0800 0000 0000 00000000 02000000 00000000 0100 0000 66 0300"
                "504B0102 1400 1400 0608 0800 0000 0000 00000000 02000000 00000000 0100 0000"
                "         0000 0000 0000 00000000 00000000 66"
                "504B0506 0000 0000 0100 0100 2F000000 21000000 0000"));
}

TEST(ZipCommit, PacksTheTimeTheDosWay) {
  file_header header;
  // The date is (2013 - 1980) << 9 | 6 << 5 | 20 = 0x42D4. The time is 14 << 11 | 35 << 5 | 7 / 2
  // = 0x7463; seconds are kept in steps of two, so 7 becomes 3.
  stamp_dos_time(header, {2013, 6, 20, 14, 35, 7});
  EXPECT_EQ(header.dos_date, 0x42D4);
  EXPECT_EQ(header.dos_time, 0x7463);
}

TEST(ZipCommit, UnopenedIsCopiedReadIsDeflatedAndWrittenIsStamped) {
  const std::string original = MakeZip({{"f", "payload"}}, test::ZipMethod::kStored);
  // The directory follows the only entry, so its offset is also the length of that entry's header
  // and data.
  const std::size_t entry_size = original.find("PK\1\2");
  MemoryZip zip(original);
  EXPECT_EQ(zip.Committed().substr(0, entry_size), original.substr(0, entry_size));

  Get(zip.fs, "f");
  EXPECT_EQ(MethodOf(zip.Committed()), test::U16(8));
  zip.fs.truncateFile("f", 3);
  EXPECT_THAT(ReadZip(zip.Committed()), ElementsAre(ZipEntry{"f", "pay"}));
  EXPECT_EQ(TimeOf(zip.Committed()), TimeOf(original));

  // The view is dropped unwritten: opening for writing is enough to stamp the entry, whereas the
  // truncation above kept its time.
  zip.fs.openArchive("f", write, must_exist);
  EXPECT_NE(TimeOf(zip.Committed()), TimeOf(original));
  EXPECT_NE(TimeOf(zip.Committed()).substr(0, 2), test::U16(0xFFFF));
}

TEST(ZipCommit, WritesThroughAViewHeldAcrossCommitsAreSaved) {
  MemoryZip zip(MakeZip({{"removed", "gone"}, {"store", ""}, {"unopened", "kept"}}));
  archive_ptr view = zip.fs.openArchive("store", read_write, must_exist);
  zip.fs.removeEntry("removed");
  for (const char* text : {"a", "b"}) {
    test::WriteText(*view, text);
    zip.fs.openArchive("store", write, must_exist);
    zip.fs.flush();
  }
  // Written after the last flush and without reopening the entry, so only the view itself can make
  // the next commit notice it.
  test::WriteText(*view, "c");
  view.reset();

  const std::string saved = zip.Committed();
  EXPECT_THAT(ReadZip(saved), ElementsAre(ZipEntry{"store", "abc"}, ZipEntry{"unopened", "kept"}));
  EXPECT_EQ(zip.Committed(), saved);
  // "unopened" moved when "removed" went away, yet it was copied without passing through the
  // cache.
  EXPECT_THAT(test::NamesIn(zip.cache), ElementsAre("store"));
}

/// A package whose second entry moves when the first one grows.
class FailedCommit : public testing::Test {
 protected:
  // Random bytes hardly deflate, so the package surely outgrows 20000 bytes and still fits into
  // 100000.
  const std::string grown_ = test::RandomBytes(50'000);
  const std::string original_ = MakeZip({{"grows", ""}, {"unopened", "kept"}});
  const std::vector<ZipEntry> saved_ = {{"grows", grown_}, {"unopened", "kept"}};
  MemoryZip zip_{original_};
};

TEST_F(FailedCommit, WhileBuildingLeavesThePackageAndCanBeRepeated) {
  Put(zip_.fs, "grows", grown_);
  Put(zip_.fs, "last", "");
  // Taken from the cache behind the file system's back, so the commit finds no content for an
  // entry it still lists.
  zip_.cache.removeEntry("last");
  EXPECT_THROW(zip_.fs.flush(), vfs_runtime_error);
  EXPECT_EQ(ContentOf(*zip_.package), original_);
  EXPECT_THAT(test::NamesIn(zip_.cache), ElementsAre("grows"));

  zip_.fs.removeEntry("last");
  EXPECT_EQ(ReadZip(zip_.Committed()), saved_);
}

TEST_F(FailedCommit, WhileOverwritingLosesNoEntryAndCanBeRepeated) {
  SmallDisk disk;
  test::WriteText(disk, original_);
  ZipFs fs(&disk, &zip_.cache, "zip", false);
  Put(fs, "grows", grown_);
  disk.room = 20'000;
  EXPECT_THROW(fs.flush(), std::runtime_error);
  // The second attempt must fail too: a failed flush may not count the changes as saved.
  EXPECT_THROW(fs.flush(), std::runtime_error);

  disk.room = 100'000;
  fs.flush();
  EXPECT_EQ(ReadZip(ContentOf(disk)), saved_);
}

TEST_F(FailedCommit, OfTheReplacerChangesNothingAndASuccessMovesToTheNewPackage) {
  Put(zip_.fs, "grows", grown_);
  zip_.fs.setPackageReplacer([](iarchive&) -> iarchive& { throw std::runtime_error("disk full"); });
  EXPECT_THROW(zip_.fs.flush(), std::runtime_error);
  EXPECT_EQ(ContentOf(*zip_.package), original_);

  zip_.fs.setPackageReplacer([&](iarchive& zip) -> iarchive& {
    // The content is copied into an archive the fixture keeps, because the file system goes on
    // reading from the one returned here.
    zip_.package = test::MemoryArchive(ContentOf(zip));
    return *zip_.package;
  });
  zip_.fs.flush();
  EXPECT_EQ(ReadZip(zip_.Committed()), saved_);
  // First opened here, so it has to come from the new package, at its new offset.
  EXPECT_EQ(Get(zip_.fs, "unopened"), "kept");
}

TEST_F(FailedCommit, RefusesANameThatIsTooLong) {
  // The name length is a 16-bit field, which ends at 65535.
  Put(zip_.fs, std::string(65536, 'n'), "");
  EXPECT_THAT([&] { zip_.fs.flush(); }, ThrowsAt<archive_io_fatal_error>(375));
  EXPECT_EQ(ContentOf(*zip_.package), original_);
}

TEST(ZipCommit, RefusesToWrapCountsAndOffsets) {
  rux::archive::mem_write_archive out;
  write_end_central_dir(out, 3, 150, 1000);
  EXPECT_EQ(rux::as_text(out.content()), Hex("504B0506 0000 0000 0300 0300 96000000 E8030000 0000"));

  EXPECT_NO_THROW(write_end_central_dir(out, 65535, 0, 0xFFFFFFFE));
  // Cut to their fields, 65536 would be stored as 0 in 16 bits, and 0x100000000 as 0 in 32.
  EXPECT_THROW(write_end_central_dir(out, 65536, 0, 0), archive_io_fatal_error);
  EXPECT_THROW(write_end_central_dir(out, 1, 0x100000000, 0), archive_io_fatal_error);
  EXPECT_THROW(write_end_central_dir(out, 1, 0, 0x100000000), archive_io_fatal_error);
}

TEST(ZipCommit, OnCloseHappensOnlyIfAskedForAndNeverThrows) {
  InMemory cache("cache");
  SmallDisk disk;
  const auto write_and_close = [&](bool commits) {
    // Constructed with the opposite setting, so the option set next decides. The commit, if any,
    // runs in the destructor when the lambda ends.
    ZipFs fs(&disk, &cache, "zip", !commits);
    EXPECT_TRUE(rux::any_cast<bool>(fs.setOption(VfsOptionId::kCommitOnClose, rux::any(commits), nullptr)));
    EXPECT_EQ(rux::any_cast<bool>(fs.getOption(VfsOptionId::kCommitOnClose, {})), commits);
    Put(fs, "f", "x");
  };
  write_and_close(false);
  EXPECT_EQ(ContentOf(disk), "");
  // The commit on close now fails at its first byte, and the exception must stay inside the
  // destructor.
  disk.room = 0;
  write_and_close(true);
  disk.room = 1000;
  write_and_close(true);
  EXPECT_THAT(ReadZip(ContentOf(disk)), ElementsAre(ZipEntry{"f", "x"}));
}

TEST(ZipCreate, NewFileNameNeverEndsInASlash) {
  MemoryZip zip(MakeZip({{"kept", "data"}}));
  EXPECT_FALSE(zip.fs.openArchive("full/", write, open_or_create));
  EXPECT_FALSE(zip.fs.openArchive("emptyfile/", read_write, open_or_create));
  EXPECT_EQ(zip.fs.copyFrom("kept", "copy/"), fs_invalid_path);
  for (const char* name : {"full", "emptyfile", "copy"})
    EXPECT_FALSE(zip.fs.entryState(name).exists()) << name;
  EXPECT_THAT(ReadZip(zip.Committed()), ElementsAre(ZipEntry{"kept", "data"}));
}

TEST(ZipCreate, NewEntryNeedsANameThatAZipMayHold) {
  MemoryZip zip;
  // The directory exists, so a missing parent cannot be why the names below "a" are refused.
  ASSERT_EQ(zip.fs.makeDirectory("a"), fs_ok);
  // Escapes count as what they stand for: %2F is a slash and %2E a dot, so "a/%2E%2E" means
  // "a/..".
  for (const char* name : {"/x", "C:x", "\\..\\x", "..%2Fx", "a//%2E%2E", "a/%2E%2E"}) {
    EXPECT_THAT([&] { zip.fs.openArchive(name, write, open_or_create); },
                ThrowsAt<vfs_runtime_error>(135, "failed to create cached file."))
        << name;
  }
  EXPECT_THAT(test::NamesIn(zip.fs), ElementsAre("a"));
  EXPECT_THAT(ReadZip(zip.Committed()), ElementsAre());
}

TEST(ZipFs, IsReadOnlyOverAPackageWithoutAWriter) {
  InMemory cache("cache");
  const archive_ptr package = test::ReadOnlyArchive(MakeZip({{"f", "x"}}));
  ZipFs fs(package.get(), &cache, "zip", /*commit_on_close=*/true);
  // An empty answer means the option was refused; an accepted one answers with a value.
  EXPECT_TRUE(fs.setOption(VfsOptionId::kReadOnly, rux::any(false), nullptr).empty());
  EXPECT_TRUE(rux::any_cast<bool>(fs.getOption(VfsOptionId::kReadOnly, {})));

  EXPECT_EQ(fs.removeEntry("f"), fs_read_only);
  EXPECT_EQ(fs.makeDirectory("d"), fs_read_only);
  EXPECT_EQ(fs.copyFrom("f", "g"), fs_read_only);
  EXPECT_EQ(fs.truncateFile("f", 0), fs_read_only);
  EXPECT_FALSE(fs.openArchive("f", read_write, must_exist));
  // With nothing to save, a flush must pass quietly even without a writer.
  fs.flush();
  EXPECT_EQ(Get(fs, "f"), "x");
}

}  // namespace
}  // namespace torvek::fs
