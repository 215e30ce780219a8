/*
 * Tests a store that keeps records in one stream: 16 bytes of header, then blocks of 136 bytes, 8
 * for the block's own header and 128 for data. Records and free blocks are both chains of block
 * numbers, and a record's id is the number of its first block. Header() and Block() spell such
 * streams out by hand, as input or as the expected result, and Store keeps the stream beside the
 * DataStore so that its raw bytes can be compared. Freed blocks reach the stream with Flush(), so
 * tests flush before they look for them there.
 */
#include "calyxon4/storage/data_store.h"

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "helpers/archives.h"
#include "helpers/bytes.h"
#include "helpers/throws.h"

namespace quorvane::platform::assets {
namespace {

using rux::archive::read_failed;
using test::ThrowsAt;
using test::U16;
using test::U32;

// Ends a chain. As both ends of the free chain it says that no block is free.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Block size, a reserved field, the first and last free block, then the version. Tests spoil
// single fields by offset: 0 for the size, 2 for the reserved field, 12 for the version.
std::string Header(std::uint32_t first_free = kNone, std::uint32_t last_free = kNone) {
  return U16(136) + U16(0) + U32(first_free) + U32(last_free) + U32(0);
}

// The data is padded to 128 bytes whatever `used` says, so a test can claim too much: Block(kNone,
// 129, 1) is a complete block with an impossible length. In a sound stream `head` is 1 in the
// first block of a record and 0 in later and free ones.
std::string Block(std::uint32_t next, std::uint16_t used, std::uint16_t head, std::string data = {}) {
  data.resize(128);
  return U32(next) + U16(used) + U16(head) + data;
}

std::string Times(std::size_t count, char c) { return std::string(count, c); }

/// A store whose stream can be looked at, and outlives it.
class Store {
 public:
  explicit Store(std::string_view bytes = {}) : stream_(test::MemoryArchive(bytes)) { Reopen(); }

  // The new DataStore learns about earlier work from the bytes in the stream alone, which is how a
  // test proves that a flush wrote enough.
  void Reopen() { store_.emplace(multiplex_deletor(*stream_, rux::archive::view_access::read_write)); }
  DataStore* operator->() { return &*store_; }
  std::string Bytes() { return test::ContentOf(*stream_); }
  void Free(std::uint32_t id) { store_->FreeRecord(RecordId{id}); }

  std::uint32_t Put(std::string_view bytes) {
    DataStoreRecord record = store_->CreateRecord(bytes.size());
    record.Write(rux::as_bytes(bytes));
    return static_cast<std::uint32_t>(record.Id());
  }

  std::string Get(std::uint32_t id) {
    const DataStoreRecord record = store_->OpenRecord(RecordId{id});
    std::vector<std::uint8_t> bytes(record.Size());
    record.Read(bytes);
    return {bytes.begin(), bytes.end()};
  }

 private:
  // Declared before store_ and so destroyed after it, because store_ works on this stream until
  // its own end.
  rux::archive::archive_ptr stream_;
  std::optional<DataStore> store_;
};

/// For each block of a flushed stream, the number of chains it lies in: the free one and those of `records`.
std::vector<int> ChainsPerBlock(const std::string& bytes,
                                const std::map<std::uint32_t, std::string>& records) {
  const auto number_at = [&](std::size_t offset) {
    std::uint32_t number;
    std::memcpy(&number, &bytes.at(offset), sizeof number);
    return number;
  };
  std::vector<int> chains((bytes.size() - 16) / 136);
  const auto walk = [&](std::uint32_t block) {
    // A block number past the end makes at() throw. The walk stops at kNone, so it needs chains
    // that end.
    for (; block != kNone; block = number_at(16 + 136 * block)) ++chains.at(block);
  };
  // Offset 4 of the header holds the first free block.
  walk(number_at(4));
  for (const auto& record : records) walk(record.first);
  return chains;
}

TEST(DataStore, WritesTheExactBytes) {
  Store store;
  EXPECT_EQ(store.Bytes(), Times(16, '\0'));
  EXPECT_EQ(store.Put(Times(100, 'a')), 0u);
  // 300 bytes fill 128 + 128 + 44 and so take blocks 1 to 3, which makes the next record block 4.
  EXPECT_EQ(store.Put(Times(300, 'b')), 1u);
  EXPECT_EQ(store.Put(Times(128, 'c')), 4u);
  store.Free(1);
  // Two of the three freed blocks are enough for 129 bytes. The record reuses 1 and 2 and leaves 3
  // free.
  EXPECT_EQ(store.Put(Times(129, 'd')), 1u);
  store.Free(0);
  EXPECT_EQ(store.Put(Times(200, 'e')), 5u) << "two free blocks apart hold no record of two";
  EXPECT_EQ(store.Get(0), Times(100, 'a')) << "a freed record opens until the flush";
  store->Flush();

  // The flush links free block 0 to 3 and clears their used and head fields, but wipes no data:
  // block 2 still has 127 old 'b' behind its single 'd', and the free blocks keep their text.
  EXPECT_EQ(store.Bytes(), Header(0, 3) + Block(3, 0, 0, Times(100, 'a')) +
                               Block(2, 128, 1, Times(128, 'd')) + Block(kNone, 1, 0, "d" + Times(127, 'b')) +
                               Block(kNone, 0, 0, Times(44, 'b')) + Block(kNone, 128, 1, Times(128, 'c')) +
                               Block(6, 128, 1, Times(128, 'e')) + Block(kNone, 72, 0, Times(72, 'e')));
}

TEST(DataStore, FreedNeighboursJoinButAFreeTailIsNotExtended) {
  Store store;
  for (const char* text : {"a", "b", "c"}) store.Put(text);
  // Freeing the middle block last makes it join a free neighbour on both sides.
  for (const std::uint32_t id : {0, 2, 1}) store.Free(id);
  // Four blocks do not fit into the three free ones. Though those end the stream, the record
  // starts behind them at 3 instead of growing out of block 0. The three blocks of the next record
  // then fit exactly.
  EXPECT_EQ(store.Put(Times(4 * 128, 'x')), 3u);
  EXPECT_EQ(store.Put(Times(3 * 128, 'y')), 0u);
}

TEST(DataStore, RandomUseLosesNoRecordAndNoBlock) {
  Store store;
  std::map<std::uint32_t, std::string> model;
  std::mt19937 draw(1);
  for (unsigned step = 1; step <= 2000; ++step) {
    // Five draws in nine create a record, so the store grows slowly while blocks are freed and
    // reused. The fixed seed of the generator makes a failure repeatable.
    if (model.empty() || draw() % 9 < 5) {
      // Up to 699 bytes, so a record takes between one and six blocks.
      const std::string bytes = test::RandomBytes(draw() % 700, step);
      // The insertion fails if the new id still belongs to a live record.
      ASSERT_TRUE(model.emplace(store.Put(bytes), bytes).second);
    } else {
      store.Free(model.extract(std::next(model.begin(), draw() % model.size())).key());
    }
    if (step % 100 != 0) continue;
    store->Flush();
    store.Reopen();
    // A count of 0 is a block that was lost, and 2 is one that lies in two chains.
    ASSERT_THAT(ChainsPerBlock(store.Bytes(), model), testing::Each(1));
    for (const auto& [id, bytes] : model) ASSERT_EQ(store.Get(id), bytes);
  }
}

TEST(DataStore, AnEmptyRecordTakesOneBlock) {
  Store store(Header());
  EXPECT_EQ(store.Get(store.Put("")), "");
  // With nothing used, the head field of 1 is what tells this block from a free one.
  EXPECT_EQ(store.Bytes(), Header() + Block(kNone, 0, 1));
}

TEST(DataStore, AcceptsChainsInAnyOrderAndAnyReservedField) {
  // Record 2 runs backwards from block 2 to 0, and the free chain from 3 to 1.
  Store store(Header(3, 1).replace(2, 2, "??") + Block(kNone, 2, 0, "yz") + Block(kNone, 0, 0) +
              Block(0, 128, 1, Times(128, 'x')) + Block(1, 0, 0));
  EXPECT_EQ(store.Get(2), Times(128, 'x') + "yz");
  store.Free(2);
  store->Flush();
  EXPECT_THAT(store.Bytes(), testing::StartsWith(Header(0, 3)));
}

TEST(DataStore, AppendsBehindABlockThatIsCutShort) {
  // The stream ends after the block header and the 4 used bytes, 124 bytes short of a full block.
  Store store(Header() + Block(kNone, 4, 1, "kept").substr(0, 12));
  // The short block still counts as block 0, so the new record starts at 16 + 136 = 152 and not
  // where the stream ended.
  EXPECT_EQ(store.Put("new"), 1u);
  EXPECT_EQ(store.Get(0), "kept");
}

TEST(DataStore, RefusesShortBuffersAndGrowthBeyondFourGibibytes) {
  Store store;
  DataStoreRecord record = store->CreateRecord(4);
  std::uint8_t three[3] = {};
  EXPECT_THROW(record.Write(three), bad_datastore);
  EXPECT_THROW(record.Read(three), bad_datastore);
  // This size needs 33554432 blocks, and 136 times that is 4563402752 bytes, more than 4 GiB. With
  // the size after it, adding 127 to round up to blocks would wrap to 126 and ask for none.
  EXPECT_THROW(store->CreateRecord(0xFFFFFFFF), bad_datastore);
  EXPECT_THROW(store->CreateRecord(~0ull), bad_datastore);
  // The refused calls added nothing: one block is there, that of the first record.
  EXPECT_EQ(store.Bytes().size(), 16u + 136);
}

TEST(DataStore, AReadOnlyStoreRefusesWriting) {
  DataStore store(test::ReadOnlyArchive(Header() + Block(kNone, 1, 1, "a")));
  EXPECT_THROW(store.CreateRecord(1), bad_datastore);
  EXPECT_THROW(store.OpenRecord(RecordId{0}).Write(rux::as_bytes("b")), bad_datastore);
  // With nothing to write, a flush is accepted, even on an empty stream that has no header yet.
  EXPECT_NO_THROW(store.Flush());
  EXPECT_NO_THROW(DataStore(test::ReadOnlyArchive("")).Flush());
}

TEST(DataStore, DamagedStreamsAreRefused) {
  const auto bad = ThrowsAt<bad_datastore>;
  const auto cut = ThrowsAt<read_failed>(274);
  const std::string free_block = Block(kNone, 0, 0);
  // The id 0x20000000 is chosen because 136 times it is a multiple of 2^32: computed in 32 bits,
  // its offset would be that of block 0, and 0x20000001 would pass for block 1. Other rows have
  // chains that run in circles, a second block marked as a head, and a record cut one byte before
  // its 100 used bytes end.
  const std::pair<std::string, testing::Matcher<std::function<void()>>> kCases[] = {
      {Header().replace(0, 2, U16(137)), bad(175, "incorrect block size")},
      {Header().replace(12, 4, U32(1)), bad(177, "unknown datastore version")},
      {Header(0, kNone) + free_block,
       bad(180, "correpted data: mismatch free block id and last free block id")},
      {Header(0x20000000, 0) + free_block, bad(183, "correpted data: incorrect free block id")},
      {Header(0, 1) + free_block, bad(186, "correpted data: incorrect last free block id")},
      {Header(0, 1) + Block(1, 0, 0) + Block(0, 0, 0), bad(200, "")},
      {Header() + Block(kNone, 1, 0), bad(329, "incorrect record id. may data corrupted or internal error")},
      {Header() + Block(kNone, 129, 1), bad(329, "")},
      {Header() + Block(1, 128, 1) + Block(kNone, 129, 0), bad(340, "")},
      {Header() + Block(1, 128, 1) + Block(1, 128, 0), bad(340, "")},
      {Header() + Block(1, 128, 1) + Block(kNone, 1, 1), bad(340, "")},
      {Header().substr(0, 15), cut},
      {Header(0, 0) + Block(0x20000000, 0, 0), cut},
      {Header() + Block(0x20000001, 128, 1) + Block(kNone, 1, 0), cut},
      {Header() + Block(kNone, 100, 1).substr(0, 107), cut},
  };
  // Opening and reading share one callable, since some damage shows when the store is built and
  // some when record 0 is read.
  for (const auto& damage : kCases) {
    EXPECT_THAT([&] { Store(damage.first).Get(0); }, damage.second) << "case " << &damage - kCases;
  }
}

// Expected ids are in ascending order, whatever the order of the request: {2, 0} gives {0, 2}.
// Block 1 is reported as taken where record 0 is also asked for, and passed over where it is not.
// Circles and cut records clear `keeps_apart` without naming a sharer.
TEST(DataStore, FindsChainsThatWritingWouldHarmAndRecordsThatShareBlocks) {
  const std::string two_blocks = Block(1, 128, 1) + Block(kNone, 5, 0);
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::uint32_t> records;
    bool apart;
    std::vector<std::uint32_t> sharing = {};
    std::vector<std::uint32_t> naming_taken = {};
  } cases[] = {
      {"sound", Header(2, 2) + two_blocks + Block(kNone, 0, 0) + Block(kNone, 1, 1), {0, 3}, true},
      {"last block without the bytes after its used ones",
       Header() + Block(kNone, 4, 1).substr(0, 12),
       {0},
       true},
      // Block 31580640 ends at byte 16 + 136 * 31580641 = 4294967192 of a stream below 4 GiB; the next one
      // would end past it.
      {"ids that start no record", Header() + two_blocks, {1, 31580641, 0x20000000, kNone}, true},
      {"ids at and past the end of the stream",
       Header() + two_blocks,
       {2, 9, 31580640},
       true,
       {},
       {2, 9, 31580640}},
      {"ids of a free block and of the tail of another record",
       Header(2, 2) + two_blocks + Block(kNone, 0, 0),
       {2, 0, 1},
       true,
       {},
       {1, 2}},
      {"free chain into a record", Header(1, 1) + two_blocks, {0}, false, {0}},
      {"free block that still says it starts a record", Header(0, 0) + Block(kNone, 3, 1), {0}, false, {0}},
      {"records that share a tail", Header() + two_blocks + Block(1, 128, 1), {0, 2}, false, {0, 2}},
      {"record that leads into another", Header() + two_blocks + Block(0, 128, 1), {2, 0}, false, {0, 2}},
      {"records that meet in a free block",
       Header(2, 2) + Block(2, 128, 1) + Block(2, 128, 1) + Block(kNone, 0, 0) + Block(kNone, 1, 1),
       {3, 1, 0},
       false,
       {0, 1}},
      {"record that runs in a circle", Header() + Block(1, 128, 1) + Block(0, 128, 0), {0}, false},
      {"record cut at the end of a block", Header() + Block(1, 128, 1), {0}, false},
      {"record cut inside its used bytes", Header() + Block(kNone, 100, 1).substr(0, 8 + 99), {0}, false},
      {"record cut inside a header",
       Header() + Block(1, 128, 1) + Block(kNone, 5, 0).substr(0, 6),
       {0},
       false},
  };
  for (const auto& c : cases) {
    Store store(c.bytes);
    std::vector<RecordId> records;
    for (const std::uint32_t id : c.records) records.push_back(RecordId{id});
    const DataStore::ChainSurvey survey = store->SurveyChains(records);
    EXPECT_EQ(survey.keeps_apart, c.apart) << c.name;
    std::vector<std::uint32_t> sharing;
    for (const RecordId id : survey.sharing_blocks) sharing.push_back(static_cast<std::uint32_t>(id));
    EXPECT_EQ(sharing, c.sharing) << c.name;
    std::vector<std::uint32_t> naming_taken;
    for (const RecordId id : survey.naming_taken_blocks) {
      naming_taken.push_back(static_cast<std::uint32_t>(id));
    }
    EXPECT_EQ(naming_taken, c.naming_taken) << c.name;
    // The survey reads without repairing, so even a damaged stream keeps its bytes.
    EXPECT_EQ(store.Bytes(), c.bytes) << c.name;
  }
}

TEST(DataStore, FreeingWhatIsNoRecordFreesNothing) {
  // Blocks 0 and 1 are a sound record and 2 is free. Block 3 leads into the free one, 4 into
  // record 0, and 5 into 6, which points to itself.
  const std::string bytes = Header(2, 2) + Block(1, 128, 1) + Block(kNone, 1, 0) + Block(kNone, 0, 0) +
                            Block(2, 128, 1) + Block(0, 128, 1) + Block(6, 128, 1) + Block(6, 128, 0);
  Store store(bytes);
  // A second block, a free one, chains into a free block, into another record and into themselves, no block.
  for (const std::uint32_t id : {1u, 2u, 3u, 4u, 5u, 0x20000000u, kNone}) {
    EXPECT_THROW(store.Free(id), bad_datastore) << id;
  }
  // The flush would bring out any block that a refused call had put on the free list.
  store->Flush();
  EXPECT_EQ(store.Bytes(), bytes);

  store.Free(0);
  // The first call counts at once, without a flush, though a freed record can still be opened
  // until then.
  EXPECT_THROW(store.Free(0), bad_datastore);
}

}  // namespace
}  // namespace quorvane::platform::assets
