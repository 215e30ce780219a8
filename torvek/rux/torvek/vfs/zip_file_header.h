#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/os/clock.h"
#include "rux/common/archive/memory.h"
#include "rux/common/buffer.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

// The records of a zip: single disk, 32-bit sizes and offsets. Extra fields and comments are never written,
// and skipped when read, but for the sizes in the zip64 field of a local header that the central header
// states as well.
namespace torvek::fs {

/// The source name in the messages about the records and the data of a zip.
inline constexpr char kZipRecordSource[] = "torvek/src/torvek/vfs/zip_file_header";

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

/// A dos_time that asks for the time at which the entry is written.
inline constexpr std::uint16_t kStampWhenWritten = 0xFFFF;

/// The general-purpose flag that moves the CRC and the sizes from the local header to behind the data.
inline constexpr std::uint16_t kEncryptedFlag = 0x0001;
inline constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

/// One entry of a zip.
struct file_header {
  std::uint16_t flags = 0;
  std::uint16_t method = kMethodStored;  ///< Every other method is read as kMethodDeflated.
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;
  std::optional<std::uint32_t> local_header_offset;  ///< Nothing until the entry is first written.
  rux::string name;                                  ///< Written back byte for byte.
  file_state type = state_file;

  std::uint64_t sequence = 0;  ///< Entries are written in this order.
  bool cached = false;         ///< The cache holds the data.

  /// False only while the zip holds exactly what deflating the cached data again would give.
  bool dirty = true;

  /// The cache file, for as long as an archive that can write to it is open.
  std::weak_ptr<rux::archive::iarchive> writers;
};

void stamp_dos_time(file_header& header, const quorvane::platform::os::CalendarTime& time);

/// Reads the whole central directory into `directory`, and answers the number of entries that the end record
/// states. Throws bad_end_central_dir_signature, bad_central_dir_offset_or_size, archive_io_fatal_error or
/// rux::archive::read_failed.
std::uint16_t load_central_directory(rux::archive::iarchive& package, rux::buffer& directory);

/// Reads the header at the position and moves on to the next. An entry is a directory if its name ends in '/'
/// and it is empty or has the directory attribute, or if it is empty and has the attribute. Throws
/// bad_central_file_header_signature, bad_no_enough_head_content or rux::archive::read_failed.
void read_central_file_header(rux::archive::buffer_in& directory, file_header& header);

/// Whether a directory that read_central_file_header() found is one by its attribute alone. It is one only if
/// another entry's name lies below it; otherwise it is an empty file.
bool is_folder_by_attribute_alone(const file_header& header);

/// Throws bad_central_dir_offset_or_size if another header is at the position: the zip then has more entries
/// than it counts, and rewriting it would lose them.
void check_end_of_directory(rux::archive::buffer_in& directory);

/// Throws archive_runtime_error "data lost.": the data of an entry is not what its headers say.
[[noreturn]] void raise_data_lost();

/// Moves `package` to the data of an entry that it holds. Throws archive_runtime_error if no local header is
/// where `header` says.
void seek_entry_data(const file_header& header, rux::archive::iarchive& package);

/// The most data that `stored` bytes can give when they are stored with `method`.
std::uint64_t largest_data_size(std::uint16_t method, std::uint64_t stored);

/// Throws archive_runtime_error unless `package` can hold the entry as `header` describes it: a local header
/// where it says, which agrees on both sizes unless it leaves them to a data descriptor (a size of 0xFFFFFFFF
/// there is the one in its zip64 field), data that ends inside the package, and, if the entry is stored or
/// deflated, no more uncompressed bytes than that data can give; a stored entry that is not encrypted gives
/// exactly its data. Reads the local header only, and its extra field only for a size of 0xFFFFFFFF.
void check_entry_layout(const file_header& header, rux::archive::iarchive& package);

/// Whether every tool extracts an entry of this name into the folder that it extracts to. It does not if the
/// name is empty, starts with '/', '\' or a drive such as "C:", or has a "." or ".." component when '\'
/// separates components as '/' does; nor if, once percent-decoded, it starts with a separator or with a drive
/// and a separator, or has a "." or ".." component. An empty component, as in "a//b" or "a/", is dropped.
bool is_contained_name(std::string_view name);

/// A size or offset as the records hold it. Like the writers below, it throws archive_io_fatal_error for what
/// only zip64 could express.
std::uint32_t narrow_for_zip(std::uint64_t value);

void write_local_file_header(const file_header& header, rux::archive::writer& out);
void write_central_file_header(const file_header& header, rux::archive::writer& out);
void write_end_central_dir(rux::archive::writer& out, std::size_t count, std::uint64_t size,
                           std::uint64_t offset);

}  // namespace torvek::fs
