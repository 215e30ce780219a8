#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/bytes.h"
#include "helpers/manager_fixture.h"
#include "helpers/zip_tool.h"

// Libraries put together byte by byte, in any format and with any damage.
namespace test {

using PackageFiles = std::map<std::string, std::string>;

inline constexpr char kVersionTableFile[] = "lib/AssetData/StreamVersionTable.inf";
inline constexpr char kContentsFile[] = "lib/AssetData/AssetTableOfContents.bin";
inline constexpr char kIteratorStoreFile[] = "lib/AssetData/DefinitionIteratorProperties.bin";
inline constexpr char kInstanceStoreFile[] = "lib/AssetData/InstanceProperties.bin";
inline constexpr char kCommonSchemaFile[] = "lib/Schemas/CommonSchema.xml";
inline constexpr char kNoteSchemaFile[] = "lib/Schemas/NoteSchema.xml";

/// The properties of "NoteSchema".
inline constexpr char kNoteProperties[] = R"(
  <Integer id="count" val="7"/>
  <URL id="file" val=""/>
  <Reference id="next" allowconnectedassets="multiple"/>)";

inline std::string VersionTable(std::string_view contents = "3.1", std::string_view iterator = "3.2",
                                std::string_view instance = "3.1") {
  return "AssetTableOfContents:" + std::string(contents) +
         ",\nDefinitionIteratorProperties:" + std::string(iterator) +
         ",\nInstanceProperties:" + std::string(instance) + ",\nAssetLibVersion:1.0\n";
}

/// An asset of "NoteSchema". Its UI name is its name and a '!', and its revision is 5.
struct Note {
  std::string name;
  std::uint32_t count = 1;
  std::vector<std::string> next = {};
  std::string file = {};
  std::string schema = "NoteSchema";
  /// The number of bytes missing at the end of its instance record.
  std::size_t cut = 0;
  /// What the table of contents gives in place of the id of its instance record.
  std::optional<std::uint32_t> instance_id = {};
};

struct HandmadeFormat {
  bool base_schema_in_contents = true;
  bool version_guid = true;
  bool base_schema_in_instance_record = false;
};

/// The layout of a record store: a header, then blocks of a header and the data.
inline constexpr std::size_t kStoreHeader = 16, kBlock = 136, kBlockHeader = 8, kData = kBlock - kBlockHeader;

/// What a table of contents gives in place of the id of a record that an asset lacks.
inline constexpr std::uint32_t kNoRecordId = 0xFFFFFFFF;

/// Where block `block` of a record store starts.
constexpr std::size_t BlockOffset(std::size_t block) { return kStoreHeader + block * kBlock; }

/// Appends a record to a store without free blocks, and answers its id.
inline std::uint32_t AppendRecord(std::string& store, std::string_view record) {
  if (store.empty()) store = U16(kBlock) + U16(0) + U32(kNoRecordId) + U32(kNoRecordId) + U32(0);
  const auto id = static_cast<std::uint32_t>((store.size() - kStoreHeader) / kBlock);
  for (std::uint32_t block = id; !record.empty(); ++block) {
    std::string data(record.substr(0, kData));
    record.remove_prefix(data.size());
    store += U32(record.empty() ? kNoRecordId : block + 1) + U16(static_cast<std::uint16_t>(data.size())) +
             U16(block == id);
    data.resize(kData);
    store += data;
  }
  return id;
}

/// The blocks of the record that starts at block `id` of `store`, along its chain.
inline std::string RecordBlocks(std::string_view store, std::uint32_t id) {
  std::string blocks;
  for (std::uint32_t block = id; block != kNoRecordId;) {
    const std::string_view bytes = store.substr(BlockOffset(block), kBlock);
    blocks += bytes;
    std::memcpy(&block, bytes.data(), sizeof block);
  }
  return blocks;
}

inline std::string IteratorRecord(const Note& note, HandmadeFormat format) {
  return (format.base_schema_in_instance_record ? "" : Counted(note.schema)) + Hex("00") +
         Counted(note.name + "!") + (format.version_guid ? Counted("guid") : "") + U32(0) + Counted("about") +
         U32(0) + U32(0);
}

inline std::string InstanceRecord(const Note& note, HandmadeFormat format) {
  std::string record = Counted(note.schema) + Counted(note.name) + Counted("lib");
  if (format.base_schema_in_instance_record) record += Counted(note.schema);
  record += U32(note.count) + Counted(note.file);
  record += note.next.empty() ? Hex("00") : Hex("01 01") + U32(static_cast<std::uint32_t>(note.next.size()));
  for (const std::string& name : note.next) record += Counted(name);
  record += U32(5) + U32(1);
  return record.substr(0, record.size() - note.cut);
}

/// An entry of a table of contents. The oldest format has no `schema`.
inline std::string ContentsEntry(std::string_view name, std::uint32_t iterator_record,
                                 std::uint32_t instance_record, std::optional<std::string_view> schema) {
  std::string entry =
      Counted(name) + Counted("materialappearance") + U32(iterator_record) + U32(instance_record);
  return schema ? entry + Counted(*schema) : entry;
}

/// The files of a library "lib" that holds `notes`.
inline PackageFiles HandmadeLibrary(const std::vector<Note>& notes, HandmadeFormat format = {}) {
  PackageFiles files = {
      {kVersionTableFile,
       VersionTable(format.base_schema_in_contents ? "3.1" : "3.0", format.version_guid ? "3.2" : "3.1")},
      {kCommonSchemaFile, std::string(kCommonSchemaXml)},
      {kNoteSchemaFile, SchemaXml("NoteSchema", kNoteProperties)},
  };
  if (format.base_schema_in_instance_record) {
    files[kCommonSchemaFile] = Replaced(files[kCommonSchemaFile], R"( definitionIteratorData="true")", "");
  }
  std::string& contents = files[kContentsFile];
  std::string& iterator_store = files[kIteratorStoreFile];
  std::string& instance_store = files[kInstanceStoreFile];
  for (const Note& note : notes) {
    const std::uint32_t iterator_record = AppendRecord(iterator_store, IteratorRecord(note, format));
    const std::uint32_t instance_record =
        note.instance_id.value_or(AppendRecord(instance_store, InstanceRecord(note, format)));
    contents += ContentsEntry(
        note.name, iterator_record, instance_record,
        format.base_schema_in_contents ? std::optional<std::string_view>(note.schema) : std::nullopt);
  }
  return files;
}

/// A manager without schemas, and one library file.
class StoredLibraryTest : public ManagerTest {
 protected:
  static constexpr char kFile[] = "library.zip";

  void Install(const PackageFiles& files) { folder_.Write(kFile, MakeZipOf(files)); }
  PackageFiles Saved() const { return ZipFiles(ReadFile(Path(kFile))); }

  /// The library as a new process would find it.
  Held<IAssetLibrary> OpenAfresh() {
    RestartManager();
    return Open(kFile);
  }

  /// Whether saving answers false and leaves the file alone.
  bool RefusesToSave(const Held<IAssetLibrary>& library) {
    const std::string before = ReadFile(Path(kFile));
    return !Save(library) && ReadFile(Path(kFile)) == before;
  }

  Held<IAssetInstance> NewNote(std::int32_t count, std::string_view file = "") {
    auto note = NewInstance("NoteSchema");
    SetInteger(note, "count", count);
    SetText(note, "file", file);
    return note;
  }
};

inline bool Remove(const Held<IAssetLibrary>& library, std::string_view identifier) {
  auto preset = Preset(library, identifier);
  if (!library->RemovePreset(preset.get())) return false;
  static_cast<void>(preset.release());
  return true;
}

/// Stores `instance` under `identifier`, in place of a preset that has it.
inline bool Replace(const Held<IAssetLibrary>& library, std::string_view identifier,
                    const Held<IAssetInstance>& instance) {
  return library->CreatePreset(instance.get(), Utf8(identifier), 1, 1);
}

inline std::uint64_t LinkCount(const Held<IAssetLibrary>& library, std::string_view preset,
                               std::string_view property) {
  return PropertyOf(Preset(library, preset), property).GetConnectedAssetCount();
}

}  // namespace test
