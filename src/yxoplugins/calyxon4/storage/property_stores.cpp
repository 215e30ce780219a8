#include "calyxon4/storage/property_stores.h"

#include <algorithm>
#include <utility>

#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_paths.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kCannotOpenStore{kLibrarySource, 1057};

/// Whether one of `kept` is in `naming_taken_blocks`, which is in ascending order.
///
/// An asset whose id names a block of the free chain or of another's chain, or one that growth of the store
/// would give to a new record, gives its defaults as a damaged asset, which can be removed. Nothing shows or
/// removes an entry that is kept for its records, and a hidden one would come back as a preset of defaults
/// once the asset that hides it is gone.
bool NamesATakenBlock(std::span<const RecordId> kept, std::span<const RecordId> naming_taken_blocks) {
  return std::ranges::any_of(
      kept, [&](RecordId id) { return std::ranges::binary_search(naming_taken_blocks, id); });
}

}  // namespace

void PropertyStores::Open(StoreAccess access) {
  auto definition_iterator = OpenPropertyStore(GroupId::kDefinitionIterator, access);
  auto instance = OpenPropertyStore(GroupId::kInstance, access);
  StoreOf(GroupId::kDefinitionIterator).records = std::move(definition_iterator);
  StoreOf(GroupId::kInstance).records = std::move(instance);
  for (Store& store : stores_) store.survey.reset();
  access_ = access;
}

std::unique_ptr<DataStore> PropertyStores::OpenPropertyStore(GroupId group, StoreAccess access) {
  const rux::string path = PathOf(group);
  rux::archive::archive_ptr archive;
  if (access == StoreAccess::kReadOnly) {
    archive = package_.OpenInputArchive(path);
  } else if (StoreOf(group).uses.empty() || package_.fs().entryState(path).is_file()) {
    // An empty store in place of a lost one would leave the records that the library names without bytes.
    archive = package_.OpenOutputArchive(path);
  }
  if (!archive) rux::raise<QelFsErr>(kCannotOpenStore);
  return std::make_unique<DataStore>(std::move(archive));
}

rux::string PropertyStores::PathOf(GroupId group) const {
  return package_.root_path() + (group == GroupId::kInstance ? kInstanceStream : kDefinitionIteratorStream);
}

void PropertyStores::Close() { stores_ = {}; }

void PropertyStores::Read(const PropertyTableImp& asset, GroupId group, rux::buffer& bytes) {
  ReadRecord(group, asset.record_id(group), bytes);
}

void PropertyStores::ReadRecord(GroupId group, RecordId id, rux::buffer& bytes) {
  const DataStoreRecord record = StoreOf(group).records->OpenRecord(id);
  bytes.set_size(record.Size());
  record.Read(bytes);
}

PropertyStores::Sharing PropertyStores::SharingOf(const PropertyTableImp& asset, GroupId group) {
  const Survey& survey = StoreOf(group).Surveyed();
  const RecordId id = asset.record_id(group);
  if (std::ranges::binary_search(survey.sharing_blocks, id)) return Sharing::kSharesBlocks;
  if (std::ranges::binary_search(survey.named_twice, id)) return Sharing::kNamedTwice;
  return Sharing::kAlone;
}

void PropertyStores::KeepRecordsOf(std::span<const TableOfContentsRecord> entries) {
  for (Store& store : stores_) store.kept.clear();
  for (const TableOfContentsRecord& entry : entries) {
    for (const GroupId group : kStoredGroups) {
      if (entry.record(group) != kNoRecord) StoreOf(group).kept.push_back(entry.record(group));
    }
  }
}

void PropertyStores::SetAssets(std::span<PropertyTableImp* const> assets) {
  for (const GroupId group : kStoredGroups) {
    Store& store = StoreOf(group);
    UseCounts uses(assets.size() + store.kept.size());
    for (const PropertyTableImp* asset : assets) {
      if (asset->record_id(group) != kNoRecord) ++uses[asset->record_id(group)];
    }
    for (const RecordId id : store.kept) ++uses[id];
    for (const auto& earlier : std::exchange(store.uses, std::move(uses))) {
      if (!store.uses.contains(earlier.first)) store.FreeIfSound(earlier.first);
    }
  }
}

void PropertyStores::Write(PropertyTableImp& asset, GroupId group, rux::const_byte_span bytes) {
  Store& store = StoreOf(group);
  store.Drop(asset.record_id(group));
  asset.set_record_id(group, kNoRecord);

  DataStoreRecord record = store.CreateUnnamedRecord(bytes.size());
  ++store.uses[record.Id()];
  asset.set_record_id(group, record.Id());
  record.Write(bytes);
}

void PropertyStores::Flush() {
  StoreOf(GroupId::kDefinitionIterator).Flush();
  StoreOf(GroupId::kInstance).Flush();
}

std::optional<rux::string> PropertyStores::FindEntangledStore() {
  for (const GroupId group : kStoredGroups) {
    if (!StoreOf(group).Surveyed().keeps_records_apart) return PathOf(group);
  }
  return std::nullopt;
}

// The records as they were opened: those written since take no block of a record that was named then.
const PropertyStores::Survey& PropertyStores::Store::Surveyed() {
  if (survey) return *survey;
  std::vector<RecordId> named;
  named.reserve(uses.size());
  std::vector<RecordId> named_twice;
  for (const auto& [id, count] : uses) {
    named.push_back(id);
    if (count > 1) named_twice.push_back(id);
  }
  DataStore::ChainSurvey chains = records->SurveyChains(named);
  std::ranges::sort(named_twice);
  const bool keeps_apart = chains.keeps_apart && !NamesATakenBlock(kept, chains.naming_taken_blocks);
  survey = Survey{keeps_apart, std::move(chains.sharing_blocks), std::move(named_twice)};
  return *survey;
}

// The wrong id of a damaged asset may name a free block. A record that began there would pass for its own.
DataStoreRecord PropertyStores::Store::CreateUnnamedRecord(std::uint64_t size) {
  DataStoreRecord record = records->CreateRecord(size);
  while (uses.contains(record.Id())) {
    set_aside.push_back(record.Id());
    record = records->CreateRecord(size);
  }
  return record;
}

void PropertyStores::Store::Flush() {
  for (; !set_aside.empty(); set_aside.pop_back()) FreeIfSound(set_aside.back());
  records->Flush();
}

void PropertyStores::Store::Drop(RecordId id) {
  const auto use = uses.find(id);
  if (use == uses.end() || --use->second > 0) return;
  uses.erase(use);
  FreeIfSound(id);
}

void PropertyStores::Store::FreeIfSound(RecordId id) {
  try {
    records->FreeRecord(id);
  } catch (const rux::exception&) {
    // Whatever a wrong id leads to may belong to another asset.
  }
}

}  // namespace quorvane::platform::assets
