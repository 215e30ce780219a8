#include "rux/torvek/vfs/zip_file_header.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "platform/core/string_algorithm.h"
#include "rux/common/archive/binary.h"
#include "rux/torvek/vfs/errors.h"

namespace torvek::fs {
namespace {

using namespace rux::archive;

constexpr rux::throw_site kDataLost{kZipRecordSource, 150};
constexpr rux::throw_site kTailUnreadable{kZipRecordSource, 177};
constexpr rux::throw_site kNoEndRecord{kZipRecordSource, 188};
constexpr rux::throw_site kBadDirectory{kZipRecordSource, 209};
constexpr rux::throw_site kBadHeaderSignature{kZipRecordSource, 221};
constexpr rux::throw_site kNameCutShort{kZipRecordSource, 247};
constexpr rux::throw_site kExtrasCutShort{kZipRecordSource, 256};
constexpr rux::throw_site kNeedsZip64{kZipRecordSource, 375};

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::string_view kEndSignatureBytes = "PK\x05\x06";

constexpr std::uint16_t kZipVersion = 20;
constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::uint64_t kSearchedTail = 65536;

/// No deflate stream grows by more than this when it is inflated: 258 bytes for each two bits.
constexpr std::uint64_t kGreatestExpansion = 1032;

/// A size field of a local header that leaves the size to the header's zip64 field.
constexpr std::uint32_t kSizeInZip64Field = 0xFFFFFFFF;
constexpr std::uint16_t kZip64FieldId = 0x0001;

constexpr std::string_view kSeparators = "/\\";

// The fixed parts of the three records, as they lie in the file.
#pragma pack(push, 1)

/// What the local and the central header of an entry both say.
struct entry_fields {
  std::uint16_t version_needed = kZipVersion;
  std::uint16_t flags;
  std::uint16_t method;
  std::uint16_t dos_time;
  std::uint16_t dos_date;
  std::uint32_t crc;
  std::uint32_t compressed_size;
  std::uint32_t uncompressed_size;
  std::uint16_t name_length;
  std::uint16_t extra_length = 0;
};

/// Follows the signature.
struct central_fields {
  std::uint16_t version_made_by = kZipVersion;
  entry_fields entry;
  std::uint16_t comment_length = 0;
  std::uint16_t first_disk = 0;
  std::uint16_t internal_attributes = 0;
  std::uint32_t external_attributes;
  std::uint32_t local_header_offset;
};

/// The sizes that the zip64 field of a local header holds, in this order.
struct local_zip64_sizes {
  std::uint64_t uncompressed_size;
  std::uint64_t compressed_size;
};

/// Between the signature and the length of the comment.
struct end_fields {
  std::uint16_t this_disk = 0;
  std::uint16_t directory_disk = 0;
  std::uint16_t entries_on_this_disk;
  std::uint16_t entries;
  std::uint32_t directory_size;
  std::uint32_t directory_offset;
};

#pragma pack(pop)

bool read_at(iarchive& package, std::uint64_t offset, rux::byte_span into) {
  return package.query_random()->seek(offset) == offset &&
         block_read(*package.query_reader(), into) == into.size();
}

/// Where the end record starts in the tail of a package; npos if there is none.
std::size_t find_end_record(std::string_view tail) {
  // A record without a comment is known by its place, since its own fields may spell the signature again.
  constexpr std::string_view kNoComment("\0\0", 2);
  constexpr std::size_t kRecordSize = kEndSignatureBytes.size() + sizeof(end_fields) + kNoComment.size();
  const std::size_t last_place = tail.size() - std::min(tail.size(), kRecordSize);
  if (tail.substr(last_place).starts_with(kEndSignatureBytes) && tail.ends_with(kNoComment)) {
    return last_place;
  }
  return tail.rfind(kEndSignatureBytes);
}

end_fields load_end_record(iarchive& package) {
  const std::uint64_t size = package.query_random()->size();
  rux::buffer tail;
  tail.set_size(std::min(size, kSearchedTail));
  if (!read_at(package, size - tail.size(), tail)) rux::raise<archive_io_fatal_error>(kTailUnreadable);

  const std::size_t start = find_end_record(rux::as_text(tail));
  if (start == std::string_view::npos) {
    rux::raise<bad_end_central_dir_signature>(kNoEndRecord, "end central dir signature is not found");
  }
  buffer_in record(tail);
  record.seek(start + kEndSignatureBytes.size());
  return load_value<end_fields>(record);
}

rux::string load_name(buffer_in& directory, std::size_t length) {
  if (has_fewer_than(directory, length)) rux::raise<bad_no_enough_head_content>(kNameCutShort);
  rux::buffer name;
  name.set_size(length);
  load_bytes(directory, name);
  return rux::string(rux::as_text(name));
}

std::uint16_t narrow_count(std::size_t count, const char* what) {
  if (count > std::numeric_limits<std::uint16_t>::max()) {
    rux::raise<archive_io_fatal_error>(kNeedsZip64, what);
  }
  return static_cast<std::uint16_t>(count);
}

constexpr std::size_t kLocalHeaderSize = sizeof kLocalSignature + sizeof(entry_fields);

entry_fields load_local_fields(const file_header& header, iarchive& package) {
  std::array<std::uint8_t, kLocalHeaderSize> bytes{};
  buffer_in local(bytes);
  if (!read_at(package, header.local_header_offset.value(), bytes) || load_u32(local) != kLocalSignature) {
    raise_data_lost();
  }
  return load_value<entry_fields>(local);
}

std::uint64_t local_extra_offset(const file_header& header, const entry_fields& local) {
  return header.local_header_offset.value() + kLocalHeaderSize + local.name_length;
}

std::uint64_t data_offset(const file_header& header, const entry_fields& local) {
  // Many tools write another extra field here than in the central directory.
  return local_extra_offset(header, local) + local.extra_length;
}

/// The sizes in the zip64 field of the local header; nothing if it has none that holds both.
std::optional<local_zip64_sizes> load_local_zip64_sizes(const file_header& header, const entry_fields& local,
                                                        iarchive& package) {
  rux::buffer extra;
  extra.set_size(local.extra_length);
  if (!read_at(package, local_extra_offset(header, local), extra)) raise_data_lost();
  buffer_in fields(extra);
  constexpr std::size_t kFieldHeaderSize = 2 * sizeof(std::uint16_t);
  while (!has_fewer_than(fields, kFieldHeaderSize)) {
    const std::uint16_t id = load_u16(fields);
    const std::uint16_t size = load_u16(fields);
    if (has_fewer_than(fields, size)) break;
    if (id == kZip64FieldId && size >= sizeof(local_zip64_sizes)) {
      return load_value<local_zip64_sizes>(fields);
    }
    fields.seek(fields.offset() + size);
  }
  return std::nullopt;
}

/// Whether the local header states the sizes of the central one. A size field of kSizeInZip64Field stands for
/// the size in the header's zip64 field, if it has one.
bool has_central_sizes(const file_header& header, const entry_fields& local, iarchive& package) {
  std::uint64_t compressed_size = local.compressed_size;
  std::uint64_t uncompressed_size = local.uncompressed_size;
  if (compressed_size == kSizeInZip64Field || uncompressed_size == kSizeInZip64Field) {
    if (const std::optional<local_zip64_sizes> zip64 = load_local_zip64_sizes(header, local, package)) {
      if (compressed_size == kSizeInZip64Field) compressed_size = zip64->compressed_size;
      if (uncompressed_size == kSizeInZip64Field) uncompressed_size = zip64->uncompressed_size;
    }
  }
  return compressed_size == header.compressed_size && uncompressed_size == header.uncompressed_size;
}

bool starts_with_drive(std::string_view name) {
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return name.size() >= 2 && is_letter(name[0]) && name[1] == ':';
}

/// How a name is judged: as it stands, or as a tool that percent-decodes names sees it.
enum class name_reading { as_stored, decoded };

/// is_contained_name() for one reading of the name. Decoded, a drive counts only with a separator behind it:
/// the writer percent-encodes a library's name, so a ':' or '\' of that name shows only once decoded, and
/// stays inside. An empty component stays inside in both readings, as every tool drops it.
bool is_contained_form(std::string_view name, name_reading reading) {
  const bool decoded = reading == name_reading::decoded;
  const bool is_rooted =
      starts_with_drive(name) &&
      (!decoded || (name.size() > 2 && kSeparators.find(name[2]) != std::string_view::npos));
  if (name.empty() || kSeparators.find(name.front()) != std::string_view::npos || is_rooted) return false;
  const auto is_contained_component = [](std::string_view component) {
    return component != "." && component != "..";
  };
  // A plain loop: names are short, and a search for either separator costs a call per character.
  std::size_t start = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] != '/' && name[at] != '\\') continue;
    if (!is_contained_component(name.substr(start, at - start))) return false;
    start = at + 1;
  }
  return is_contained_component(name.substr(start));
}

entry_fields fields_of(const file_header& header) {
  return {.flags = header.flags,
          .method = header.method,
          .dos_time = header.dos_time,
          .dos_date = header.dos_date,
          .crc = header.crc,
          .compressed_size = header.compressed_size,
          .uncompressed_size = header.uncompressed_size,
          .name_length = narrow_count(header.name.size(), "an entry name is too long")};
}

}  // namespace

void stamp_dos_time(file_header& header, const quorvane::platform::os::CalendarTime& time) {
  constexpr int kFirstYear = 1980;
  header.dos_date = static_cast<std::uint16_t>((time.year - kFirstYear) << 9 | time.month << 5 | time.day);
  header.dos_time = static_cast<std::uint16_t>(time.hour << 11 | time.minute << 5 | time.second / 2);
}

std::uint16_t load_central_directory(iarchive& package, rux::buffer& directory) {
  const end_fields end = load_end_record(package);
  if (std::uint64_t{end.directory_offset} + end.directory_size > package.query_random()->size()) {
    rux::raise<bad_central_dir_offset_or_size>(kBadDirectory);
  }
  directory.set_size(end.directory_size);
  if (!read_at(package, end.directory_offset, directory)) {
    rux::raise<bad_central_dir_offset_or_size>(kBadDirectory);
  }
  return end.entries;
}

void read_central_file_header(buffer_in& directory, file_header& header) {
  if (load_u32(directory) != kCentralSignature) {
    rux::raise<bad_central_file_header_signature>(kBadHeaderSignature);
  }
  const auto fields = load_value<central_fields>(directory);
  header.flags = fields.entry.flags;
  header.method = fields.entry.method;
  header.dos_time = fields.entry.dos_time;
  header.dos_date = fields.entry.dos_date;
  header.crc = fields.entry.crc;
  header.compressed_size = fields.entry.compressed_size;
  header.uncompressed_size = fields.entry.uncompressed_size;
  header.local_header_offset = std::uint32_t{fields.local_header_offset};
  header.name = load_name(directory, fields.entry.name_length);

  // Other tools go by the name, so the attribute on an entry that holds data is damage, and its bytes are
  // kept. Some writers mark a folder by the attribute alone, and such an entry is empty; whether it is one
  // only the entries below it tell (is_folder_by_attribute_alone()). Where a folder's name holds bytes, the
  // attribute says which of the two it is.
  const bool has_attribute = (fields.external_attributes & kDirectoryAttribute) != 0;
  const bool is_directory = header.name.view().ends_with('/')
                                ? header.uncompressed_size == 0 || has_attribute
                                : has_attribute && header.uncompressed_size == 0;
  header.type = is_directory ? state_dir : state_file;

  const std::uint64_t skipped = std::uint64_t{fields.entry.extra_length} + fields.comment_length;
  if (has_fewer_than(directory, skipped)) rux::raise<bad_no_enough_head_content>(kExtrasCutShort);
  directory.seek(directory.offset() + skipped);
}

bool is_folder_by_attribute_alone(const file_header& header) {
  return header.type == state_dir && !header.name.view().ends_with('/');
}

void check_end_of_directory(buffer_in& directory) {
  if (!has_fewer_than(directory, sizeof kCentralSignature) && load_u32(directory) == kCentralSignature) {
    rux::raise<bad_central_dir_offset_or_size>(kBadDirectory);
  }
}

void raise_data_lost() { rux::raise<archive_runtime_error>(kDataLost, "data lost."); }

void seek_entry_data(const file_header& header, iarchive& package) {
  package.query_random()->seek(data_offset(header, load_local_fields(header, package)));
}

std::uint64_t largest_data_size(std::uint16_t method, std::uint64_t stored) {
  return stored * (method == kMethodStored ? 1 : kGreatestExpansion);
}

void check_entry_layout(const file_header& header, iarchive& package) {
  const entry_fields local = load_local_fields(header, package);
  const bool states_sizes = (local.flags & kDataDescriptorFlag) == 0;
  const bool sizes_agree = !states_sizes || has_central_sizes(header, local, package);
  const bool data_inside =
      data_offset(header, local) + header.compressed_size <= package.query_random()->size();
  // Other methods compress further; their entries cannot be read here, but they are kept.
  const bool has_known_method = header.method == kMethodStored || header.method == kMethodDeflated;
  const bool size_is_possible =
      !has_known_method ||
      header.uncompressed_size <= largest_data_size(header.method, header.compressed_size);
  // Encryption puts a header of its own before the data.
  const bool is_plain_stored = header.method == kMethodStored && (local.flags & kEncryptedFlag) == 0;
  const bool stored_size_is_exact = !is_plain_stored || header.uncompressed_size == header.compressed_size;
  if (!sizes_agree || !data_inside || !size_is_possible || !stored_size_is_exact) raise_data_lost();
}

bool is_contained_name(std::string_view name) {
  if (!is_contained_form(name, name_reading::as_stored)) return false;
  if (name.find('%') == std::string_view::npos) return true;
  namespace text = quorvane::platform::core::string;
  return is_contained_form(text::StringAlgorithm::UriDecode(name, /*plus_is_blank=*/false).toUTF8(),
                           name_reading::decoded);
}

std::uint32_t narrow_for_zip(std::uint64_t value) {
  // The greatest value itself tells other tools to look for a zip64 field.
  if (value >= std::numeric_limits<std::uint32_t>::max()) {
    rux::raise<archive_io_fatal_error>(kNeedsZip64, "the package is too large");
  }
  return static_cast<std::uint32_t>(value);
}

void write_local_file_header(const file_header& header, writer& out) {
  save_u32(out, kLocalSignature);
  save_value(out, fields_of(header));
  block_write(out, rux::as_bytes(header.name));
}

void write_central_file_header(const file_header& header, writer& out) {
  save_u32(out, kCentralSignature);
  save_value(out, central_fields{.entry = fields_of(header),
                                 .external_attributes = header.type == state_file ? 0 : kDirectoryAttribute,
                                 .local_header_offset = header.local_header_offset.value()});
  block_write(out, rux::as_bytes(header.name));
}

void write_end_central_dir(writer& out, std::size_t count, std::uint64_t size, std::uint64_t offset) {
  const std::uint16_t entries = narrow_count(count, "the package has too many entries");
  save_u32(out, kEndSignature);
  save_value(out, end_fields{.entries_on_this_disk = entries,
                             .entries = entries,
                             .directory_size = narrow_for_zip(size),
                             .directory_offset = narrow_for_zip(offset)});
  save_u16(out, /*comment length*/ 0);
}

}  // namespace torvek::fs
