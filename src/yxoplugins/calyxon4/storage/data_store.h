#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calyxon4/properties/record_id.h"
#include "calyxon4/storage/free_block_set.h"
#include "rux/common/bytes.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

struct bad_datastore : rux::exception {};

class DataStore;

/// A handle of one record. It must not outlive its store. Operations throw as the store's do.
class DataStoreRecord {
 public:
  RecordId Id() const { return id_; }

  /// The number of bytes, found once per handle. It is less than the size of the stream.
  std::uint32_t Size() const;

  /// Copies the record to the front of `into`, and answers the rest of `into`. Throws bad_datastore if it
  /// does not fit.
  rux::byte_span Read(rux::byte_span into) const;

  /// Fills the record from the front of `bytes`, and answers the rest of `bytes`. Throws bad_datastore if
  /// there are too few, or the store is read-only.
  rux::const_byte_span Write(rux::const_byte_span bytes);

 private:
  friend class DataStore;

  DataStoreRecord(DataStore& store, RecordId id, std::optional<std::uint32_t> size)
      : store_(&store), id_(id), size_(size) {}

  template <class Span, class Transfer>
  Span TransferBlocks(Span bytes, Transfer transfer) const;

  DataStore* store_;
  RecordId id_;
  mutable std::optional<std::uint32_t> size_;
};

/// Records of any length in one stream: a 16-byte header, then chains of 136-byte blocks. Records go to the
/// stream at once; the header and the chain of free blocks only with Flush(). The stream never shrinks.
///
/// Operations on a damaged stream throw bad_datastore, or rux::archive::read_failed where it ends too soon.
class DataStore {
 public:
  /// Opens the store in `stream`, which has a reader and random access; an empty stream is an empty store.
  /// Without a writer the store is read-only. Destruction does not flush.
  explicit DataStore(rux::archive::archive_ptr stream);
  DataStore(const DataStore&) = delete;
  DataStore& operator=(const DataStore&) = delete;

  /// Makes room for `size` bytes, to be filled by DataStoreRecord::Write(). Throws bad_datastore if the store
  /// is read-only or would reach 4 GiB.
  DataStoreRecord CreateRecord(std::uint64_t size);

  /// Throws bad_datastore if `id` does not start a record. A freed record still opens until the next Flush().
  DataStoreRecord OpenRecord(RecordId id);

  /// Returns every block of the record to the free set. Nothing is written until Flush().
  /// Throws, with the free set unchanged, if `id` does not start a record or any of its blocks is free.
  void FreeRecord(RecordId id);

  /// Writes the chain of free blocks and the header. Does nothing in a read-only store.
  void Flush();

  /// What the chains of some records are to each other and to the free chain, by their block headers alone.
  struct ChainSurvey {
    /// Whether writing can harm none of the records: the chain of each lies in the stream with all the bytes
    /// that it uses, and shares no block with the chain of another or with the free chain.
    bool keeps_apart = true;
    /// Those whose chains share a block with the chain of another or with the free chain, in ascending order.
    /// Each may hold bytes of the other, whichever it is, or what a removed record left.
    std::vector<RecordId> sharing_blocks;
    /// Those that start no record, but name a block that writing may give to a record: one of the free chain
    /// or of the chain of another, or one at or past the end of the stream that the stream can grow to hold.
    /// In ascending order.
    std::vector<RecordId> naming_taken_blocks;
  };

  /// Surveys the chains of `records`, which are distinct. An id that starts no record, as one at or past the
  /// end of the stream, has no chain to harm, and counts in naming_taken_blocks alone.
  ChainSurvey SurveyChains(std::span<const RecordId> records);

 private:
  friend class DataStoreRecord;
  struct BlockHeader;

  void RequireWriter() const;
  std::uint64_t BlockCount();
  void LoadFreeChain(BlockNumber first);
  BlockNumber Append(std::uint64_t block_count);

  /// Those of all blocks of the stream, by number; zeros for a block whose header is cut.
  std::vector<BlockHeader> LoadBlockHeaders();
  /// Both leave the stream at the block's data.
  BlockHeader LoadBlockHeader(BlockNumber block);
  void SaveBlockHeader(BlockNumber block, const BlockHeader& header);

  template <class Visit>
  void WalkRecord(RecordId id, Visit visit);

  rux::archive::archive_ptr stream_;
  rux::archive::reader& reader_;
  rux::archive::writer* writer_;
  rux::archive::random& random_;
  FreeBlockSet free_blocks_;
};

}  // namespace quorvane::platform::assets
