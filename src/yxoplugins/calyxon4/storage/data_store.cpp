#include "calyxon4/storage/data_store.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "rux/common/archive/binary.h"

namespace quorvane::platform::assets {
namespace {

constexpr BlockNumber kNoBlock = static_cast<BlockNumber>(kNoRecord);
constexpr std::uint16_t kBlockSize = 136;
constexpr std::uint16_t kDataPerBlock = 128;
constexpr std::uint16_t kHead = 1;
constexpr std::uint16_t kNotHead = 0;
constexpr std::uint32_t kVersion = 0;

// Readers of the format compute offsets in 32 bits.
constexpr std::uint64_t kLongestStream = 0xFFFFFFFF;

constexpr const char* kSource = "datastore";
constexpr rux::throw_site kBadBlockSize{kSource, 175};
constexpr rux::throw_site kBadVersion{kSource, 177};
constexpr rux::throw_site kHalfAFreeChain{kSource, 180};
constexpr rux::throw_site kBadFirstFree{kSource, 183};
constexpr rux::throw_site kBadLastFree{kSource, 186};
constexpr rux::throw_site kBadFreeChain{kSource, 200};
constexpr rux::throw_site kReadOnly{kSource, 260};
constexpr rux::throw_site kFull{kSource, 280};
constexpr rux::throw_site kBadRecordId{kSource, 329};
constexpr rux::throw_site kBadRecordChain{kSource, 340};
constexpr rux::throw_site kNotInUse{kSource, 350};
constexpr rux::throw_site kShortBuffer{kSource, 360};

constexpr const char* kCannotFree = "corrupted data: the record to free is not in use";

struct DataStoreHeader {
  std::uint16_t block_size = kBlockSize;
  std::uint16_t reserved = 0;
  BlockNumber first_free = kNoBlock;
  BlockNumber last_free = kNoBlock;
  std::uint32_t version = kVersion;
};
static_assert(sizeof(DataStoreHeader) == 16);

constexpr std::uint64_t OffsetOf(std::uint64_t block) { return sizeof(DataStoreHeader) + block * kBlockSize; }

/// The number of blocks of the longest stream: no record ever takes the block of that number or a higher one.
constexpr std::uint64_t kMostBlocks = (kLongestStream - OffsetOf(0)) / kBlockSize;

constexpr std::uint64_t DivideRoundingUp(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

void Validate(const DataStoreHeader& header, std::uint64_t block_count) {
  if (header.block_size != kBlockSize) rux::raise<bad_datastore>(kBadBlockSize, "incorrect block size");
  if (header.version != kVersion) rux::raise<bad_datastore>(kBadVersion, "unknown datastore version");
  if ((header.first_free == kNoBlock) != (header.last_free == kNoBlock)) {
    rux::raise<bad_datastore>(kHalfAFreeChain,
                              "correpted data: mismatch free block id and last free block id");
  }
  if (header.first_free == kNoBlock) return;
  if (header.first_free >= block_count) {
    rux::raise<bad_datastore>(kBadFirstFree, "correpted data: incorrect free block id");
  }
  if (header.last_free >= block_count) {
    rux::raise<bad_datastore>(kBadLastFree, "correpted data: incorrect last free block id");
  }
}

// What takes a block in a survey of chains: nobody, the free chain or the index of a record.
constexpr std::uint32_t kNobody = 0xFFFFFFFF;
constexpr std::uint32_t kFreeChain = kNobody - 1;

/// For each of `block_count` blocks, kFreeChain if `free` has it, else kNobody.
std::vector<std::uint32_t> TakenByTheFreeChain(const FreeBlockSet::Ranges& free, std::size_t block_count) {
  std::vector<std::uint32_t> taken_by(block_count, kNobody);
  for (const auto& [first, end] : free) {
    std::fill(taken_by.begin() + first, taken_by.begin() + std::min<std::size_t>(end, block_count),
              kFreeChain);
  }
  return taken_by;
}

/// Those of `records` whose flag is set, in ascending order.
std::vector<RecordId> Flagged(std::span<const RecordId> records, const std::vector<bool>& flags) {
  std::vector<RecordId> flagged;
  for (std::size_t index = 0; index < records.size(); ++index) {
    if (flags[index]) flagged.push_back(records[index]);
  }
  std::ranges::sort(flagged);
  return flagged;
}

/// Those of `records` that start no record, but name a block that `taken_by` gives to a chain, or one past
/// the blocks of `taken_by` that growth of the stream can reach. Only once every chain has been followed is
/// it known where each runs.
std::vector<RecordId> NamingTakenBlocks(std::span<const RecordId> records,
                                        const std::vector<bool>& starts_no_record,
                                        const std::vector<std::uint32_t>& taken_by) {
  // Growth of the stream gives the blocks past its end to the records that it appends there.
  const auto is_taken = [&](BlockNumber block) {
    return block < taken_by.size() ? taken_by[block] != kNobody : block < kMostBlocks;
  };
  std::vector<bool> names_taken_block(records.size());
  for (std::size_t index = 0; index < records.size(); ++index) {
    names_taken_block[index] = starts_no_record[index] && is_taken(static_cast<BlockNumber>(records[index]));
  }
  return Flagged(records, names_taken_block);
}

}  // namespace

/// The first bytes of a block; its data follows.
struct DataStore::BlockHeader {
  BlockNumber next;
  std::uint16_t used;
  std::uint16_t head;  ///< kHead on the first block of a record only.
};

DataStore::DataStore(rux::archive::archive_ptr stream)
    : stream_(std::move(stream)),
      reader_(*stream_->query_reader()),
      writer_(stream_->query_writer()),
      random_(*stream_->query_random()) {
  static_assert(sizeof(BlockHeader) + kDataPerBlock == kBlockSize);
  random_.seek(0);
  if (random_.size() == 0) {
    if (writer_) writer_->truncate(sizeof(DataStoreHeader));
    return;
  }
  const auto header = rux::archive::load_value<DataStoreHeader>(reader_);
  Validate(header, BlockCount());
  LoadFreeChain(header.first_free);
}

/// Calls visit(block, header) along the record's chain, which it checks on the way.
template <class Visit>
void DataStore::WalkRecord(RecordId id, Visit visit) {
  std::uint64_t blocks_left = BlockCount();
  for (auto block = static_cast<BlockNumber>(id); block != kNoBlock;) {
    const BlockHeader header = LoadBlockHeader(block);
    if (blocks_left-- == 0 || header.used > kDataPerBlock) {
      rux::raise<bad_datastore>(kBadRecordChain, "corrupted data: incorrect record chain");
    }
    visit(block, header);
    block = header.next;
  }
}

DataStoreRecord DataStore::CreateRecord(std::uint64_t size) {
  RequireWriter();
  const std::uint64_t block_count = std::max<std::uint64_t>(DivideRoundingUp(size, kDataPerBlock), 1);
  const std::optional<BlockNumber> reused = free_blocks_.TakeFirstFit(block_count);
  const BlockNumber first = reused ? *reused : Append(block_count);

  std::uint64_t bytes_left = size;
  for (BlockNumber block = first; block != kNoBlock;) {
    const auto used = static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes_left, kDataPerBlock));
    bytes_left -= used;
    const BlockNumber next = bytes_left > 0 ? block + 1 : kNoBlock;
    SaveBlockHeader(block, {next, used, block == first ? kHead : kNotHead});
    block = next;
  }
  return {*this, RecordId{first}, static_cast<std::uint32_t>(size)};
}

DataStoreRecord DataStore::OpenRecord(RecordId id) {
  const BlockHeader header = LoadBlockHeader(static_cast<BlockNumber>(id));
  if (header.head != kHead || header.used > kDataPerBlock) {
    rux::raise<bad_datastore>(kBadRecordId, "incorrect record id. may data corrupted or internal error");
  }
  return {*this, id, std::nullopt};
}

void DataStore::FreeRecord(RecordId id) {
  std::vector<BlockNumber> blocks;
  if (static_cast<BlockNumber>(id) >= BlockCount()) rux::raise<bad_datastore>(kNotInUse, kCannotFree);
  WalkRecord(id, [&](BlockNumber block, const BlockHeader& header) {
    // A second head would be another record's.
    if ((header.head == kHead) != blocks.empty() || free_blocks_.Contains(block)) {
      rux::raise<bad_datastore>(kNotInUse, kCannotFree);
    }
    blocks.push_back(block);
  });
  for (const BlockNumber block : blocks) free_blocks_.Add(block);
}

void DataStore::Flush() {
  if (!writer_) return;
  DataStoreHeader header;
  const FreeBlockSet::Ranges& ranges = free_blocks_.ranges();
  if (!ranges.empty()) header.last_free = ranges.rbegin()->second - 1;

  // From the top down, each block is put in front of the chain so far.
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    for (BlockNumber block = range->second; block-- > range->first;) {
      SaveBlockHeader(block, {std::exchange(header.first_free, block), 0, kNotHead});
    }
  }
  random_.seek(0);
  rux::archive::save_value(*writer_, header);
}

DataStore::ChainSurvey DataStore::SurveyChains(std::span<const RecordId> records) {
  const std::uint64_t stream_size = random_.size();
  const auto lies_in_stream = [&](BlockNumber block, std::uint16_t used) {
    return OffsetOf(block) + sizeof(BlockHeader) + used <= stream_size;
  };
  const std::vector<BlockHeader> headers = LoadBlockHeaders();
  // Each block is taken by the first record whose chain is found to run there.
  std::vector<std::uint32_t> taken_by = TakenByTheFreeChain(free_blocks_.ranges(), headers.size());

  ChainSurvey survey;
  std::vector<bool> shares_blocks(records.size());
  std::vector<bool> starts_no_record(records.size());
  for (std::uint32_t index = 0; index < records.size(); ++index) {
    auto block = static_cast<BlockNumber>(records[index]);
    // Past the end of the stream, or with its header cut, a block starts no record.
    BlockHeader header = block < headers.size() ? headers[block] : BlockHeader{};
    starts_no_record[index] = header.head != kHead || header.used > kDataPerBlock;
    if (starts_no_record[index]) continue;
    for (;;) {
      if (!lies_in_stream(block, std::min(header.used, kDataPerBlock))) {
        survey.keeps_apart = false;
        break;
      }
      const std::uint32_t earlier = std::exchange(taken_by[block], index);
      if (earlier != kNobody) {
        survey.keeps_apart = false;
        // Two chains that meet go on as one, so the first block that they share tells; a chain that comes
        // back to itself runs in a circle. A free block may hold what a removed record left, and becomes the
        // record's, for chains that meet there.
        if (earlier == index) break;
        shares_blocks[index] = true;
        if (earlier != kFreeChain) {
          shares_blocks[earlier] = true;
          break;
        }
      }
      block = header.next;
      if (block == kNoBlock) break;
      if (!lies_in_stream(block, 0)) {
        survey.keeps_apart = false;
        break;
      }
      header = headers[block];
    }
  }
  survey.sharing_blocks = Flagged(records, shares_blocks);
  survey.naming_taken_blocks = NamingTakenBlocks(records, starts_no_record, taken_by);
  return survey;
}

void DataStore::RequireWriter() const {
  if (!writer_) rux::raise<bad_datastore>(kReadOnly, "the datastore is read-only");
}

std::uint64_t DataStore::BlockCount() {
  const std::uint64_t size = random_.size();
  return size < OffsetOf(0) ? 0 : DivideRoundingUp(size - OffsetOf(0), kBlockSize);
}

void DataStore::LoadFreeChain(BlockNumber first) {
  for (BlockNumber block = first; block != kNoBlock;) {
    if (free_blocks_.Contains(block)) {
      rux::raise<bad_datastore>(kBadFreeChain, "corrupted data: cyclic free chain");
    }
    free_blocks_.Add(block);
    random_.seek(OffsetOf(block));
    block = rux::archive::load_u32(reader_);
  }
}

BlockNumber DataStore::Append(std::uint64_t block_count) {
  const std::uint64_t first = BlockCount();
  if (first + block_count > kMostBlocks) rux::raise<bad_datastore>(kFull, "the datastore is full");
  writer_->truncate(OffsetOf(first + block_count));
  return static_cast<BlockNumber>(first);
}

std::vector<DataStore::BlockHeader> DataStore::LoadBlockHeaders() {
  // Read one by one, the headers of a large store take longer than the whole stream read at once.
  constexpr std::uint64_t kBlocksPerRead = 256;
  const std::uint64_t stream_size = random_.size();
  std::vector<BlockHeader> headers(BlockCount());
  std::vector<std::uint8_t> blocks(kBlocksPerRead * kBlockSize);
  for (std::uint64_t first = 0; first < headers.size(); first += kBlocksPerRead) {
    random_.seek(OffsetOf(first));
    const std::size_t size = rux::archive::block_read(
        reader_, {blocks.data(), static_cast<std::size_t>(
                                     std::min<std::uint64_t>(blocks.size(), stream_size - OffsetOf(first)))});
    // A block whose header is cut keeps zeros, which nobody reads: it does not lie in the stream.
    for (std::uint64_t block = first; block < headers.size(); ++block) {
      const std::size_t at = static_cast<std::size_t>(block - first) * kBlockSize;
      if (at + sizeof(BlockHeader) > size) break;
      std::memcpy(&headers[block], blocks.data() + at, sizeof(BlockHeader));
    }
  }
  return headers;
}

DataStore::BlockHeader DataStore::LoadBlockHeader(BlockNumber block) {
  random_.seek(OffsetOf(block));
  return rux::archive::load_value<BlockHeader>(reader_);
}

void DataStore::SaveBlockHeader(BlockNumber block, const BlockHeader& header) {
  random_.seek(OffsetOf(block));
  rux::archive::save_value(*writer_, header);
}

std::uint32_t DataStoreRecord::Size() const {
  if (size_) return *size_;
  std::uint64_t size = 0;
  store_->WalkRecord(id_, [&](BlockNumber block, const DataStore::BlockHeader& header) {
    // The chain of a store that was cut short leads to whatever has been appended since.
    if (header.head == kHead && RecordId{block} != id_) {
      rux::raise<bad_datastore>(kBadRecordChain, "corrupted data: the chain leads into another record");
    }
    size += header.used;
  });
  if (size > kLongestStream) rux::raise<bad_datastore>(kBadRecordChain, "corrupted data: record too long");
  return size_.emplace(static_cast<std::uint32_t>(size));
}

/// Calls transfer(portion) for each block's portion of `bytes`, with the stream at that block's data.
template <class Span, class Transfer>
Span DataStoreRecord::TransferBlocks(Span bytes, Transfer transfer) const {
  if (bytes.size() < Size()) rux::raise<bad_datastore>(kShortBuffer, "the buffer is shorter than the record");
  auto block = static_cast<BlockNumber>(id_);
  for (Span rest = bytes.first(Size()); !rest.empty();) {
    block = store_->LoadBlockHeader(block).next;
    const std::size_t count = std::min<std::size_t>(rest.size(), kDataPerBlock);
    transfer(rest.first(count));
    rest = rest.subspan(count);
  }
  return bytes.subspan(Size());
}

rux::byte_span DataStoreRecord::Read(rux::byte_span into) const {
  return TransferBlocks(into,
                        [&](rux::byte_span portion) { rux::archive::load_bytes(store_->reader_, portion); });
}

rux::const_byte_span DataStoreRecord::Write(rux::const_byte_span bytes) {
  store_->RequireWriter();
  return TransferBlocks(
      bytes, [&](rux::const_byte_span portion) { rux::archive::block_write(*store_->writer_, portion); });
}

}  // namespace quorvane::platform::assets
