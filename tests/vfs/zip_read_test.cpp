/*
 * Loads zip archives written by other tools or by the test helper, many of them with bytes changed
 * on purpose, and reads them back. A typical case patches a field at a known offset of a small
 * valid archive and expects a given error, at load if the headers cannot be true or at extraction
 * if the data is wrong. Other cases commit an archive and read the result, to show that entries
 * nobody touched are carried over. The tests of foreign tools and of the cache also need a
 * temporary folder.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/bytes.h"
#include "helpers/file_systems.h"
#include "helpers/files.h"
#include "helpers/process.h"
#include "helpers/throws.h"
#include "helpers/zip_tool.h"
#include "rux/torvek/vfs/local_fs.h"
#include "rux/torvek/vfs/zip.h"

namespace torvek::fs {
namespace {

using test::Get;
using test::MakeZip;
using test::MemoryZip;
using test::ThrowsAt;
using test::U16;
using test::U32;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr char kLocalHeader[] = "PK\3\4";
constexpr char kCentralHeader[] = "PK\1\2";
constexpr char kEndRecord[] = "PK\5\6";

// Where the fields are in a central header. Those that a local header has too lie two bytes earlier there.
constexpr std::size_t kFlags = 8;
constexpr std::size_t kMethod = 10;
constexpr std::size_t kCrc = 16;
constexpr std::size_t kCompressedSize = 20;
constexpr std::size_t kUncompressedSize = 24;
// A local header has no such field, so this offset must not go to PatchedInBoth.
constexpr std::size_t kLocalHeaderOffset = 42;

/// `zip` with `bytes` at `offset` of the first record that has the signature.
std::string Patched(std::string zip, const char* signature, std::size_t offset, const std::string& bytes) {
  // The new bytes replace as many old ones, so the zip keeps its length and the offsets in it stay
  // true. The signature must occur in the zip; it can be any text, such as the payload itself.
  return zip.replace(zip.find(signature) + offset, bytes.size(), bytes);
}

/// The same field changed in the first local and the first central header.
std::string PatchedInBoth(const std::string& zip, std::size_t central_offset, const std::string& bytes) {
  return Patched(Patched(zip, kLocalHeader, central_offset - 2, bytes), kCentralHeader, central_offset,
                 bytes);
}

std::uint32_t FieldOf(const std::string& zip, std::size_t central_offset) {
  std::uint32_t value = 0;
  // Copies four bytes as they lie, so the result is right for a four-byte field on a little-endian
  // host.
  zip.copy(reinterpret_cast<char*>(&value), sizeof value, zip.find(kCentralHeader) + central_offset);
  return value;
}

auto Loading(std::string zip) {
  // The load is put off until the lambda is called, where a matcher can catch the exception. The
  // zip is captured by value, since the parameter is gone by that time.
  return [zip] { MemoryZip loaded(zip); };
}

std::string Extract(const std::string& zip, const char* path) {
  MemoryZip loaded(zip);
  return Get(loaded.fs, path);
}

auto Reading(std::string zip) {
  return [zip] { Extract(zip, "f"); };
}

struct ForeignTool {
  const char* name;
  const char* command;  ///< Packs the folder d into out.zip.
};

constexpr ForeignTool kForeignTools[] = {
    {"LongerLocalExtraFields", "zip -qr out.zip d"},
    {"Stored", "zip -qr0 out.zip d"},
    {"DataDescriptors", "zip -qrX -fd out.zip d"},
    {"Comments", "printf 'a\\nb\\nc\\nd\\ne\\n' | zip -qrc out.zip d && echo note | zip -qz out.zip"},
    // With a time field ahead of the zip64 field in every header.
    {"Zip64SizesInLocalHeaders",
     "python3 - <<'E'\n"
     "import os, zipfile\n"
     "with zipfile.ZipFile('out.zip', 'w') as z:\n"
     "    for n in sorted(os.listdir('d')):\n"
     "        i = zipfile.ZipInfo('d/' + n)\n"
     "        i.compress_type, i.extra = zipfile.ZIP_DEFLATED, b'UT\\x05\\x00\\x01\\x00\\x00\\x00\\x00'\n"
     "        with open('d/' + n, 'rb') as f, z.open(i, 'w', force_zip64=True) as e:\n"
     "            e.write(f.read())\n"
     "E"},
    // Each entry is read from standard input, and then named.
    {"Zip64SizesFromStandardInput",
     "cd d && for f in *; do zip -q ../out.zip - < $f && printf '@ -\\n@=d/%s\\n' $f | zipnote -w "
     "../out.zip; done"},
};

class ForeignZip : public testing::TestWithParam<ForeignTool> {};

INSTANTIATE_TEST_SUITE_P(, ForeignZip, testing::ValuesIn(kForeignTools),
                         [](const auto& row) { return row.param.name; });

TEST_P(ForeignZip, IsReadAndSurvivesAChange) {
  const std::string text(100'000, 't');
  const std::string noise = test::RandomBytes(70'000);
  const test::TempFolder folder;
  folder.Write("d/text", text);
  folder.Write("d/noise", noise);
  folder.Write("d/empty", "");
  folder.Write("d/changed", "old");
  // The folder path is passed as $0, the first argument after the command, so the shell takes it
  // as data and spaces do not split it.
  ASSERT_EQ(
      test::RunTool({"sh", "-c", "cd \"$0\" && " + std::string(GetParam().command), folder.path()}).exit_code,
      0);
  const std::string foreign = test::ReadFile(folder / "out.zip");

  MemoryZip read(foreign);
  EXPECT_EQ(read.fs.entryState("d/text").size, text.size());
  EXPECT_EQ(Get(read.fs, "d/text"), text);
  EXPECT_EQ(Get(read.fs, "d/noise"), noise);
  EXPECT_EQ(Get(read.fs, "d/empty"), "");

  // Nothing has been read through this instance, so the three other files have to be carried over
  // from the foreign archive when it is committed.
  MemoryZip changed(foreign);
  test::Put(changed.fs, "d/changed", "new");
  const std::string rewritten = changed.Committed();
  EXPECT_TRUE(test::UnzipAccepts(rewritten));
  using Entry = test::ZipEntry;
  EXPECT_THAT(test::ReadZip(rewritten),
              UnorderedElementsAre(Entry{"d/text", text}, Entry{"d/noise", noise}, Entry{"d/empty", ""},
                                   Entry{"d/changed", "new"}));
}

TEST(ZipLoad, DirectoryEntriesAreKnownByTheirSlashOrAsEmptyEntriesWithTheAttribute) {
  MemoryZip by_slash(
      MakeZip({{"/", ""}, {"early/", ""}, {"early/f", "x"}, {"late/f", "y"}, {"late/", ""}, {"empty/", ""}}));
  EXPECT_THAT(test::NamesIn(by_slash.fs), ElementsAre("early", "empty", "late"));
  EXPECT_TRUE(by_slash.fs.entryState("empty").is_dir());
  EXPECT_EQ(Get(by_slash.fs, "late/f"), "y");

  // The folder attribute makes no folder of a file that holds data, as no other tool takes it for one.
  const auto with_folder_attribute = [](const std::string& zip) {
    // Offset 38 holds the external attributes and 0x10 is the DOS directory bit; the OR keeps the
    // other bits. The patch reaches the first central header, so the entry to be marked has to be
    // listed first.
    return Patched(zip, kCentralHeader, 38, U32(FieldOf(zip, 38) | 0x10));
  };
  const std::string marked_file = with_folder_attribute(MakeZip({{"f", "data"}, {"e", ""}}));
  EXPECT_EQ(Extract(marked_file, "f"), "data");
  MemoryZip rewritten(MemoryZip(marked_file).Committed());
  EXPECT_EQ(Get(rewritten.fs, "f"), "data");
  EXPECT_TRUE(rewritten.fs.entryState("e").is_file());
  // Where the attribute alone marks a folder, the entry is empty.
  MemoryZip marked_folder(with_folder_attribute(MakeZip({{"d", ""}, {"d/f", "x"}})));
  EXPECT_TRUE(marked_folder.fs.entryState("d").is_dir());
  EXPECT_EQ(Get(marked_folder.fs, "d/f"), "x");

  // A name that ends in '/' and holds bytes is a folder only by the attribute.
  EXPECT_EQ(Extract(MakeZip({{"has data/", "x"}}), "has data"), "x");
  EXPECT_TRUE(
      MemoryZip(with_folder_attribute(MakeZip({{"has data/", "x"}}))).fs.entryState("has data").is_dir());
}

TEST(ZipLoad, EmptyEntryWithTheFolderAttributeIsAFolderOnlyAboveAnotherEntry) {
  using Entry = test::ZipEntry;
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::vector<const char*> marked;  ///< The entries that have the folder attribute.
    std::vector<const char*> folders;
    std::vector<Entry> files;
  } cases[] = {
      {"nothing below it", {{"e", ""}, {"f", "x"}}, {"e"}, {}, {{"e", ""}, {"f", "x"}}},
      {"an entry below it, listed after it", {{"d", ""}, {"d/f", "x"}}, {"d"}, {"d"}, {{"d/f", "x"}}},
      {"an entry below it, listed before it", {{"d/f", "x"}, {"d", ""}}, {"d"}, {"d"}, {{"d/f", "x"}}},
      {"an entry deeper below it", {{"d", ""}, {"d/e/f", "x"}}, {"d"}, {"d", "d/e"}, {{"d/e/f", "x"}}},
      {"only an empty entry with the attribute below it",
       {{"d/e", ""}, {"d", ""}},
       {"d", "d/e"},
       {"d"},
       {{"d/e", ""}}},
      {"a name that ends in '/'", {{"d/", ""}, {"f", "x"}}, {"d/"}, {"d"}, {{"f", "x"}}},
  };
  // The fifth case shows the rule: "d" has an entry below it and becomes a folder, while "d/e" has
  // the attribute too but nothing below it, and stays an empty file.
  for (const auto& [what, entries, marked, folders, files] : cases) {
    SCOPED_TRACE(what);
    std::string zip = MakeZip(entries, test::ZipMethod::kStored);
    for (const char* name : marked) test::MarkAsFolder(zip, name);

    MemoryZip read(zip);
    for (const char* folder : folders) EXPECT_TRUE(read.fs.entryState(folder).is_dir()) << folder;
    for (const Entry& file : files) {
      EXPECT_TRUE(read.fs.entryState(file.name).is_file()) << file.name;
    }
    // Saved with nothing read, every file is copied as it is stored, and then reads as the same file.
    const std::string committed = read.Committed();
    const std::vector<Entry> saved = test::ReadZip(committed);
    EXPECT_EQ(saved, files);
    if (saved != files) continue;
    MemoryZip reread(committed);
    for (const Entry& file : files) {
      EXPECT_EQ(test::StoredEntry(committed, file.name), test::StoredEntry(zip, file.name)) << file.name;
      EXPECT_EQ(Get(reread.fs, file.name), file.content);
    }
  }
}

TEST(ZipLoad, SizesInALocalZip64FieldAreThoseOfTheEntry) {
  using Entry = test::ZipEntry;
  const std::string text(1000, 't');
  // Two methods and three places for the sizes give six archives. Each is read once, and committed
  // once with a new file added, so that both ways through the code have to find the sizes.
  for (const test::ZipMethod method : {test::ZipMethod::kStored, test::ZipMethod::kDeflated}) {
    for (const test::ZipSizes sizes : {test::ZipSizes::kLocalZip64Field, test::ZipSizes::kZip64EndRecords,
                                       test::ZipSizes::kZip64DataDescriptor}) {
      const std::string zip = MakeZip({{"d/text", text}, {"d/empty", ""}}, method, sizes);
      EXPECT_EQ(Extract(zip, "d/text"), text);
      MemoryZip changed(zip);
      test::Put(changed.fs, "d/new", "new");
      EXPECT_THAT(test::ReadZip(changed.Committed()),
                  ElementsAre(Entry{"d/text", text}, Entry{"d/empty", ""}, Entry{"d/new", "new"}));
    }
  }
}

TEST(ZipLoad, EmptyFileWithoutADeflateStreamIsReadAndRewrittenWithOne) {
  const std::string stored = MakeZip({{"f", ""}}, test::ZipMethod::kStored);
  // Method 8 is deflate, set at offset 8 in the local header and at 10 in the central one. Even an
  // empty deflate stream takes two bytes, but this entry has none, so unzip refuses it.
  const std::string old_form = Patched(Patched(stored, "PK\3\4", 8, U16(8)), kCentralHeader, 10, U16(8));
  ASSERT_FALSE(test::UnzipAccepts(old_form));
  EXPECT_EQ(Extract(old_form, "f"), "");
  EXPECT_TRUE(test::UnzipAccepts(MemoryZip(old_form).Committed()));
}

TEST(ZipLoad, DamagedDirectoryIsRefused) {
  const std::string zip = MakeZip({{"f", "x"}, {"g", "y"}});
  const auto end_record = [&](std::size_t offset, const std::string& bytes) {
    return Loading(Patched(zip, kEndRecord, offset, bytes));
  };
  const auto header = [&](std::size_t offset, const std::string& bytes) {
    return Loading(Patched(zip, kCentralHeader, offset, bytes));
  };

  EXPECT_THAT(Loading("PK"),
              ThrowsAt<bad_end_central_dir_signature>(188, "end central dir signature is not found"));
  // The end record takes 22 bytes and has to start within the last 65,536: 22 + 65,514 is just
  // that, and one space more puts it out of reach.
  EXPECT_THAT(Loading(zip + std::string(65515, ' ')), ThrowsAt<bad_end_central_dir_signature>(188));
  EXPECT_NO_THROW(Loading(zip + std::string(65514, ' '))());
  EXPECT_THAT(Loading(zip + kEndRecord), ThrowsAt<rux::archive::read_failed>(274));
  EXPECT_THAT(Loading("prefix" + zip), ThrowsAt<bad_central_file_header_signature>(221));
  EXPECT_THAT(end_record(12, U32(0xFFFFFFFF)), ThrowsAt<bad_central_dir_offset_or_size>(209));
  EXPECT_THAT(end_record(16, U32(0xFFFFFFFF)), ThrowsAt<bad_central_dir_offset_or_size>(209));
  // The zip has two entries. A count of 0 or 1 leaves part of the directory unread, and a count of
  // 3 reads on past its end.
  EXPECT_THAT(end_record(10, U16(0)), ThrowsAt<bad_central_dir_offset_or_size>(209));
  EXPECT_THAT(end_record(10, U16(1)), ThrowsAt<bad_central_dir_offset_or_size>(209));
  EXPECT_THAT(end_record(10, U16(3)), ThrowsAt<rux::archive::read_failed>(274));
  EXPECT_THAT(header(28, U16(1000)), ThrowsAt<bad_no_enough_head_content>(247));
  EXPECT_THAT(header(32, U16(1000)), ThrowsAt<bad_no_enough_head_content>(256));
}

// The signature then stands at the start of the record and again four bytes into it, and the
// reader has to settle on the first.
TEST(ZipLoad, EndRecordMaySpellItsSignatureInItsOwnFields) {
  // The disk numbers stand in for a directory that happens to start at 0x06054b50.
  EXPECT_EQ(Extract(Patched(MakeZip({{"f", "x"}}), kEndRecord, 4, kEndRecord), "f"), "x");
}

TEST(ZipLoad, NamesThatMakeNoTreeAreRefused) {
  // An empty name between separators is dropped, so both entries mean "a/f"; the message shows the
  // name as it was written.
  EXPECT_THAT(Loading(MakeZip({{"a/f", "1"}, {"a//f", "2"}})), ThrowsAt<duplicated_file_name>(367, "a//f"));
  // "d/f" alone makes the folder "d", so a file of that name comes too late.
  EXPECT_THAT(Loading(MakeZip({{"d/f", ""}, {"d", "x"}})), ThrowsAt<duplicated_file_name>(367, "d"));
  EXPECT_THAT(Loading(MakeZip({{"d", "x"}, {"d/", ""}})), ThrowsAt<duplicated_file_name>(367, "d/"));
  EXPECT_THAT(Loading(MakeZip({{"/", "x"}})), ThrowsAt<duplicated_file_name>(367));
  EXPECT_THAT(Loading(MakeZip({{"f", "x"}, {"f/g", ""}})), ThrowsAt<not_all_parent_are_dir>(163));
  EXPECT_THAT(Loading(MakeZip({{test::NestedPath(30'000), ""}})), ThrowsAt<archive_runtime_error>(361));
}

TEST(ZipLoad, EntryWhoseSizesCannotBeTrueIsRefused) {
  const std::string data = test::RandomBytes(256);
  const std::string deflated = MakeZip({{"f", data}});
  const std::string stored = MakeZip({{"f", data}}, test::ZipMethod::kStored);
  // Deflate gives at most 258 bytes for each two bits.
  const std::uint32_t most_inflated = FieldOf(deflated, kCompressedSize) * 1032;
  const auto size = [](std::size_t value) { return U32(static_cast<std::uint32_t>(value)); };
  // The data of the only entry follows its local header and its one-byte name.
  const std::size_t room = stored.size() - 31;
  // Bit 3 of the flags says that the sizes follow the data, so the zeros written over the checksum
  // and both sizes, three fields side by side, must not count as a mismatch.
  const std::string no_local_sizes = Patched(Patched(deflated, kLocalHeader, kFlags - 2, U16(0x0008)),
                                             kLocalHeader, kCrc - 2, U32(0) + U32(0) + U32(0));
  const std::string local_zip64 =
      MakeZip({{"f", data}}, test::ZipMethod::kDeflated, test::ZipSizes::kLocalZip64Field);
  // The zip64 field follows the one-byte name: its identifier and length, then the two sizes.
  constexpr std::size_t kLocalZip64Sizes = 30 + 1 + 4;

  // Each of these must fail at load, before its data is asked for. A stored entry needs equal
  // sizes, so with 256 bytes both 255 and 257 are refused. In the zip64 field each size takes
  // eight bytes, the uncompressed one first, so adding 8 reaches the compressed one.
  const struct {
    const char* what;
    std::string zip;
  } refused[] = {
      {"a damaged uncompressed size", Patched(deflated, kCentralHeader, kUncompressedSize, U32(0xFFFFFFF0))},
      {"more than deflate gives", PatchedInBoth(deflated, kUncompressedSize, U32(most_inflated + 1))},
      {"more than was stored", PatchedInBoth(stored, kUncompressedSize, U32(257))},
      {"less than was stored", PatchedInBoth(stored, kUncompressedSize, U32(255))},
      {"data past the end", PatchedInBoth(stored, kCompressedSize, size(room + 1))},
      {"a local header past the end",
       Patched(stored, kCentralHeader, kLocalHeaderOffset, size(stored.size()))},
      {"another local uncompressed size", Patched(deflated, kLocalHeader, kUncompressedSize - 2, U32(255))},
      {"another local compressed size", Patched(deflated, kLocalHeader, kCompressedSize - 2, U32(3))},
      {"a local size for zip64 without a zip64 field",
       Patched(deflated, kLocalHeader, kUncompressedSize - 2, U32(0xFFFFFFFF))},
      {"another uncompressed size in the local zip64 field",
       Patched(local_zip64, kLocalHeader, kLocalZip64Sizes, U32(255))},
      {"another compressed size in the local zip64 field",
       Patched(local_zip64, kLocalHeader, kLocalZip64Sizes + 8, U32(3))},
      {"a size that only a central zip64 field could give",
       Patched(local_zip64, kCentralHeader, kUncompressedSize, U32(0xFFFFFFFF))},
  };
  for (const auto& [what, zip] : refused) {
    EXPECT_THAT(Loading(zip), ThrowsAt<archive_runtime_error>(150, "data lost.")) << what;
  }

  // The limit itself is accepted: a byte has four pairs of bits, each good for 258 bytes, hence
  // the factor 1032. Loading does not inflate the data, so the false size goes unnoticed here.
  EXPECT_NO_THROW(Loading(PatchedInBoth(deflated, kUncompressedSize, U32(most_inflated)))());
  // The limit on the inflated size belongs to deflate and must not be applied to another method.
  const std::string other_method = PatchedInBoth(deflated, kMethod, U16(12));
  EXPECT_NO_THROW(Loading(PatchedInBoth(other_method, kUncompressedSize, U32(most_inflated + 1)))());
  // Flag bit 0 marks encryption, where the stored size need not equal the plain one. The data may
  // then reach exactly to the end of the archive.
  const std::string encrypted = PatchedInBoth(stored, kFlags, U16(0x0001));
  EXPECT_NO_THROW(Loading(PatchedInBoth(encrypted, kCompressedSize, size(room)))());
  EXPECT_EQ(Extract(no_local_sizes, "f"), data);
}

TEST(ZipLoad, NamesThatOtherToolsPlaceOutsideTheirFolderAreRefused) {
  // A "." or ".." as a whole name is refused even where it stays inside, as in "a/..". Backslashes
  // count as separators in this check, and the percent forms of dot, slash, backslash and colon
  // count as the characters they encode. A leading separator or a drive letter is refused as well.
  for (const char* name :
       {"../x",       "a/../../x", "a/..",     "./x",     "a/./x",  "a//../x",         "../",
        "//x",        "/etc/x",    "\\x",      "C:/x",    "c:x",    "\\..\\x",         "a\\..\\..\\x",
        "a\\\\..\\x", "..%2Fx",    "%2e%2E/x", "a/%2E/x", "C%3A/x", "a%5C..%5C..%5Cx", "%2Fetc/x",
        "%5Cx",       "c%3A%5Cx"}) {
    EXPECT_THAT(Loading(MakeZip({{"a/f", "1"}, {name, "2"}})),
                ThrowsAt<archive_runtime_error>(369, std::string("an entry has an unsafe name: ") + name))
        << name;
  }

  // Every tool drops an empty name between separators.
  const std::vector<test::ZipEntry> kept_entries = {
      {"/", ""},   {"dir/", ""},     {"..x/a..", "1"},  {".hidden", ""},  {"50%", ""},
      {"%zz", ""}, {"ab:c/...", ""}, {"c%3Alib/f", ""}, {"lib%5C/f", ""}, {"e//f", "2"},
      {"g//", ""}, {"h/", ""},       {"h\\\\i", "3"},   {"j\\", "4"},     {"k/%2F%2Fl", "5"}};
  // These names come close to the refused ones: "..x" and "..." are plain names, "%zz" is no
  // escape, and "ab:c" has two letters before the colon. A name that is kept is not decoded, so
  // "lib%5C" is listed as written.
  MemoryZip kept(MakeZip(kept_entries));
  EXPECT_THAT(test::NamesIn(kept.fs), ElementsAre("%zz", "..x", ".hidden", "50%", "ab:c", "c%3Alib", "dir",
                                                  "e", "g", "h", "h\\\\i", "j\\", "k", "lib%5C"));
  EXPECT_EQ(Get(kept.fs, "..x/a.."), "1");
  EXPECT_EQ(Get(kept.fs, "e/f"), "2");
  test::Put(kept.fs, "m//n", "6");
  std::vector<test::ZipEntry> files;
  for (const test::ZipEntry& entry : kept_entries) {
    if (!entry.name.ends_with('/')) files.push_back(entry);
  }
  files.push_back({"m//n", "6"});
  // The spelling survives the commit: "e//f" was read as "e/f" but is saved with both separators,
  // and so is the new "m//n".
  EXPECT_EQ(test::ReadZip(kept.Committed()), files);
}

TEST(ZipExtract, DamagedDataIsNeverHandedOut) {
  const std::string deflated = MakeZip({{"f", std::string(1000, 'x')}});
  const std::string stored = MakeZip({{"f", "payload"}}, test::ZipMethod::kStored);
  const auto lost = ThrowsAt<archive_runtime_error>(150, "data lost.");

  // The data is stored as it is, so this changes one letter of the content while the checksum is
  // still that of the old one.
  EXPECT_THAT(Reading(Patched(stored, "payload", 0, "P")), lost);
  EXPECT_THAT(Reading(Patched(stored, "PK\3\4", 0, "pk")), lost);
  EXPECT_THAT(Reading(Patched(stored, kCentralHeader, 20, U32(5000) + U32(5000))), lost);
  EXPECT_THAT(Reading(Patched(stored, kCentralHeader, 42, U32(0xFFFFFFFF))), lost);
  EXPECT_THAT(Reading(Patched(deflated, kCentralHeader, 16, U32(1))), lost);
  // The true size is 1000. One less must not give a cut file, and one more must not give a padded
  // one.
  for (const std::uint32_t size : {999u, 1001u, 0xFFFFFFFEu}) {
    EXPECT_THAT(Reading(PatchedInBoth(deflated, kUncompressedSize, U32(size))), lost) << size;
  }
  // Three bytes could inflate to 3 * 1032 = 3096, so the size check at load lets 1000 pass, and
  // the lack of data shows up while inflating.
  EXPECT_THAT(Reading(PatchedInBoth(deflated, kCompressedSize, U32(3))),
              ThrowsAt<archive_runtime_error>(113, "bad data, need more"));
  // The local header takes 30 bytes and the name one, so offset 31 is the first byte of the
  // stream. FF there selects block type 3, which deflate does not define.
  EXPECT_THAT(Reading(Patched(deflated, "PK\3\4", 31, "\xFF")),
              ThrowsAt<archive_runtime_error>(103, "inflate bad data"));
}

TEST(ZipExtract, DamagedEntryStaysAsItWasThroughACommit) {
  MemoryZip zip(Patched(MakeZip({{"f", "payload"}}, test::ZipMethod::kStored), "payload", 0, "P"));
  // Opening an existing entry to write keeps its content, which has to be extracted first, so the
  // write fails with it. The commit then copies the damaged bytes, and they are still refused
  // afterwards.
  EXPECT_THROW(test::Put(zip.fs, "f", "new"), archive_runtime_error);
  EXPECT_THAT(zip.Committed(), testing::HasSubstr("Payload"));
  EXPECT_THROW(Get(zip.fs, "f"), archive_runtime_error);
}

TEST(ZipExtract, NoCutOrChangedByteGivesWrongData) {
  const std::string content = "some text, some text, some text";
  const std::string zip = MakeZip({{"f", content}});
  for (std::size_t i = 0; i < zip.size(); ++i) {
    for (const std::string& damaged :
         {zip.substr(0, i), std::string(zip).replace(i, 1, 1, static_cast<char>(~zip[i]))}) {
      try {
        MemoryZip loaded(damaged);
        // Reading goes through a commit, so a rewrite that gave damaged data a new checksum would
        // be caught.
        MemoryZip rewritten(loaded.Committed());
        if (rewritten.fs.entryState("f").is_file()) {
          EXPECT_EQ(Get(rewritten.fs, "f"), content) << i;
        }
      } catch (const rux::exception&) {
        // A refusal is as good as the right data.
      }
    }
  }
}

TEST(ZipExtract, DotsDoNotLeadOutOfTheCache) {
  const test::TempFolder folder;
  const std::string outside = folder.Write("outside", "precious");
  // This also creates the cache folder. The file outside lies next to it, just where "../outside"
  // would lead from the cache.
  folder.Write("cache/other", "");
  LocalFs cache((folder / "cache").c_str());
  const auto package = test::MemoryArchive(MakeZip({{"../outside", "x"}}));
  EXPECT_THAT([&] { ZipFs(package.get(), &cache, "zip", false); }, ThrowsAt<archive_runtime_error>(369));
  const auto empty_package = test::MemoryArchive();
  ZipFs fs(empty_package.get(), &cache, "zip", false);
  // Here ".." is just a name in the zip. With that parent in place, the calls below get as far as
  // the cache, which has to refuse them.
  ASSERT_EQ(fs.makeDirectory(".."), fs_ok);

  const auto refused = ThrowsAt<vfs_runtime_error>(135, "failed to create cached file.");
  EXPECT_THAT([&] { fs.openArchive("../outside", VfsOpenMode::read_write, VfsOpenFlag::open_or_create); },
              refused);
  EXPECT_THAT([&] { fs.openArchive("../new", VfsOpenMode::write, VfsOpenFlag::open_or_create); }, refused);
  EXPECT_FALSE(fs.entryState("../new").exists());
  EXPECT_EQ(recursive_remove(fs, ".."), fs_ok);
  EXPECT_EQ(test::ReadFile(outside), "precious");
}

TEST(ZipExtract, UsedCacheLendsNoBytesAndNoSizes) {
  MemoryZip zip(MakeZip({{"f", "real"}}));
  // The old cache file is longer than "real", so writing over it without truncation would leave a
  // tail.
  test::Put(zip.cache, "f", "stale and longer");
  test::Put(zip.cache, "new", "stale");
  EXPECT_EQ(zip.fs.entryState("f").size, 4u);
  EXPECT_EQ(Get(zip.fs, "f"), "real");
  // "new" exists in the cache but not in the zip, so it has to start empty.
  EXPECT_EQ(test::ContentOf(*open_archive_create_dirs(zip.fs, "new")), "");
}

}  // namespace
}  // namespace torvek::fs
