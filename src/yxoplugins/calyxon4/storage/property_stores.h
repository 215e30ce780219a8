#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/data_store.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/table_of_contents.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {

/// A library's two record stores, one for each stored group.
///
/// Record ids come from a file, where two assets may share one and any may be wrong. So the stores count who
/// names each record, and free it when nobody does any more and it really is one. Entries of the table of
/// contents that stand for no asset name records too, which are kept for them.
class PropertyStores {
 public:
  explicit PropertyStores(LibraryPackage& package) : package_(package) {}

  /// Opens both, in place of those that were open. Throws QelFsErr or bad_datastore with nothing changed.
  /// For writing, a store that the package lacks is made anew, but only while nothing that SetAssets() was
  /// last told of, or that KeepRecordsOf() was, has a record in it.
  void Open(StoreAccess access);
  void Close();

  bool IsOpen() const { return stores_.front().records != nullptr; }
  bool IsWritable() const { return IsOpen() && access_ == StoreAccess::kReadWrite; }

  /// Makes `bytes` the record of one group of `asset`. Throws if that is damaged.
  void Read(const PropertyTableImp& asset, GroupId group, rux::buffer& bytes);

  /// How the record of one group of an asset stands to the others that the library names.
  enum class Sharing {
    kAlone,
    kNamedTwice,    ///< Two assets or entries name it, so it may be taken for another's.
    kSharesBlocks,  ///< Its chain shares a block with that of another or with the free chain.
  };

  /// Whether the record of one group of `asset` may hold bytes of another, or be taken for another; where
  /// both hold, kSharesBlocks. Each store is looked at once after it is opened, as by FindEntangledStore().
  Sharing SharingOf(const PropertyTableImp& asset, GroupId group);

  /// Says, before the first SetAssets(), that these entries of the table of contents stand for no asset but
  /// keep the records that they name. Those count as named from then on: none is freed, and no new record
  /// takes its place. Since no asset stands for them, nothing could show that such a record is damaged, and
  /// nobody can remove the entry: one that names a block that writing may give to a record (a free one, one
  /// of another's chain, or one at or past the end of the store) makes its store damaged.
  void KeepRecordsOf(std::span<const TableOfContentsRecord> entries);

  /// The records that KeepRecordsOf() was told of, in one store.
  std::span<const RecordId> kept_records(GroupId group) { return StoreOf(group).kept; }

  /// Makes `bytes` the record `id` of the store of `group`. Throws if that is damaged.
  void ReadRecord(GroupId group, RecordId id, rux::buffer& bytes);

  /// Says that the library has exactly these assets now. The records of those that it had at the previous
  /// call, and that no asset has taken over, are freed unless they are kept.
  void SetAssets(std::span<PropertyTableImp* const> assets);

  /// Gives one of those assets a new record in place of its old one, if it has any.
  void Write(PropertyTableImp& asset, GroupId group, rux::const_byte_span bytes);

  void Flush();

  /// The package path of a store in which writing could harm a record that SetAssets() was last told of, or
  /// a kept one, since its chains run into each other or out of the stream, or a kept one names a block that
  /// writing may give to a record; nothing if there is none. Each store is looked at once after it is opened,
  /// when first asked and before it is first written.
  std::optional<rux::string> FindEntangledStore();

 private:
  using UseCounts = std::unordered_map<RecordId, std::uint32_t>;

  /// What one look at a store finds, by its block headers and by who names which record.
  struct Survey {
    bool keeps_records_apart;
    std::vector<RecordId> sharing_blocks;  ///< In ascending order.
    std::vector<RecordId> named_twice;     ///< In ascending order.
  };

  struct Store {
    DataStoreRecord CreateUnnamedRecord(std::uint64_t size);
    void Flush();
    void Drop(RecordId id);
    void FreeIfSound(RecordId id);

    const Survey& Surveyed();

    std::unique_ptr<DataStore> records;
    UseCounts uses;
    std::vector<RecordId> kept;
    std::optional<Survey> survey;     ///< Made when first asked, before the first write; nothing until then.
    std::vector<RecordId> set_aside;  ///< Created but not used; free again with the next flush.
  };

  std::unique_ptr<DataStore> OpenPropertyStore(GroupId group, StoreAccess access);
  rux::string PathOf(GroupId group) const;
  Store& StoreOf(GroupId group) { return stores_.at(static_cast<std::size_t>(group)); }

  LibraryPackage& package_;
  std::array<Store, std::size(kStoredGroups)> stores_;
  StoreAccess access_ = StoreAccess::kReadOnly;
};

}  // namespace quorvane::platform::assets
