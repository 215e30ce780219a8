/*
 * Moves entry data between a package, a cache of plain files and a newly written zip. Opening an
 * entry extracts it into the cache once and checks it against its header; later opens use the
 * cached file. Writing an entry deflates the cached file if it is dirty, and otherwise copies the
 * compressed bytes as they lie in the old package. The header carries the state between these
 * steps, above all `cached`, `dirty` and the offset of the local header.
 */
#include "rux/torvek/vfs/zip_entry.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/os/clock.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/copy.h"
#include "rux/torvek/vfs/errors.h"
#include "rux/torvek/vfs/vfs.h"
#include "rux/torvek/vfs/zip_deflate.h"

namespace torvek::fs {
namespace {

using namespace rux::archive;

constexpr rux::throw_site kNoCacheFile{kZipRecordSource, 135};
constexpr rux::throw_site kCopyCutShort{kZipRecordSource, 368};

constexpr std::array<std::uint8_t, 2> kEmptyDeflateStream = {0x03, 0x00};

/// Passes data on to a file while holding it against the header of its entry.
class verifying_writer final : public writer {
 public:
  verifying_writer(const file_header& header, writer& file) : header_(header), file_(file) {}

  std::size_t write(rux::const_byte_span bytes) override {
    seen_.add(bytes);
    // Checked before the write, so excess data never reaches the file: if the header states 10
    // bytes, a second chunk of 6 raises. Too little data shows only in verify().
    if (seen_.size > header_.uncompressed_size) raise_data_lost();
    block_write(file_, bytes);
    return bytes.size();
  }

  std::uint64_t truncate(std::uint64_t size) override { return file_.truncate(size); }

  void verify() const {
    if (seen_.size != header_.uncompressed_size || seen_.crc != header_.crc) raise_data_lost();
  }

 private:
  const file_header& header_;
  writer& file_;
  data_summary seen_;
};

/// Nothing for a name that could lead out of a cache on the disk, or that the zip may not hold.
std::optional<std::string_view> cache_path(std::string_view name) {
  // This also refuses empty names and names that start with a separator, so the loop below cannot
  // strip a name down to nothing. The result is a view into `name`.
  if (!is_contained_name(name)) return std::nullopt;
  while (name.ends_with('/')) name.remove_suffix(1);
  return name;
}

archive_ptr open_cache_file(const file_header& header, IVfs& cache) {
  archive_ptr file;
  if (const std::optional<std::string_view> path = cache_path(header.name)) {
    file = header.cached ? cache.openArchive(*path, VfsOpenMode::read_write, VfsOpenFlag::must_exist)
                         : open_archive_create_dirs(cache, *path);
  }
  // A refused name and a failed open both arrive here as null.
  if (!file) rux::raise<vfs_runtime_error>(kNoCacheFile, "failed to create cached file.");
  return file;
}

/// Whether the bytes in the package could give as much data as the header states.
bool has_plausible_size(const file_header& header, iarchive& package) {
  // The header may claim more compressed bytes than the package has, so the smaller number counts.
  // For 100 deflated bytes the most is 100 * 1032 = 103200; a larger claim reserves no space in
  // extract().
  const auto stored = std::min<std::uint64_t>(header.compressed_size, package.query_random()->size());
  return header.uncompressed_size <= largest_data_size(header.method, stored);
}

void extract(const file_header& header, iarchive& package, writer& file) {
  seek_entry_data(header, package);
  verifying_writer out(header, file);
  // Growing step by step would copy the data again and again, and hold it twice while doing so.
  if (has_plausible_size(header, package)) out.truncate(header.uncompressed_size);

  reader& in = *package.query_reader();
  if (header.method == kMethodStored) {
    if (copy_data(in, out, header.compressed_size) != header.compressed_size) raise_data_lost();
  } else if (header.compressed_size > 0) {
    inflate_entry(in, header.compressed_size, out);
  }
  out.verify();
}

void deflate_cached_data(file_header& header, IVfs& cache, writer& out) {
  const archive_ptr file = open_cache_file(header, cache);
  const data_summary data = deflate_entry(*file->query_reader(), out);
  // Catches a read that stopped before the end of the file, which deflate_entry() takes for the
  // end of the data.
  if (data.size != file->query_sequence()->size()) raise_data_lost();
  header.method = kMethodDeflated;
  header.crc = data.crc;
  header.uncompressed_size = narrow_for_zip(data.size);
  // While a writer is alive the file may still change, so the entry stays dirty and is deflated
  // again next time.
  header.dirty = !header.writers.expired();
}

void copy_stored_data(const file_header& header, iarchive& package, writer& out) {
  // Older packages give an empty file no deflate stream at all, which other tools reject.
  if (header.method == kMethodDeflated && header.compressed_size == 0 && header.uncompressed_size == 0) {
    return block_write(out, kEmptyDeflateStream);
  }
  // The bytes go over still compressed, so method, checksum and plain size in the header keep
  // their values.
  seek_entry_data(header, package);
  if (copy_data(*package.query_reader(), out, header.compressed_size) != header.compressed_size) {
    rux::raise<archive_io_fatal_error>(kCopyCutShort);
  }
}

}  // namespace

archive_ptr extract_to_cache(const file_header& header, entry_sources sources) {
  archive_ptr file = open_cache_file(header, sources.cache);
  // Drops what an earlier file of that name held. An entry without a local header has no data in
  // the package and starts out empty.
  file->query_writer()->truncate(0);
  if (header.local_header_offset) extract(header, sources.package, *file->query_writer());
  return file;
}

archive_ptr open_data(file_header& header, entry_sources sources) {
  if (header.cached) return open_cache_file(header, sources.cache);
  archive_ptr file = extract_to_cache(header, sources);
  // Set only after extraction succeeded; if it raised, the next open extracts again.
  header.cached = true;
  return file;
}

void remove_from_cache(std::string_view name, IVfs& cache) {
  if (const std::optional<std::string_view> path = cache_path(name)) recursive_remove(cache, *path);
}

void write_local_entry(file_header& header, entry_sources sources, iarchive& zip) {
  writer& out = *zip.query_writer();
  rux::archive::random& position = *zip.query_random();
  if (header.dos_time == kStampWhenWritten) stamp_dos_time(header, quorvane::platform::os::LocalTimeNow());
  // The sizes go into the header itself, and no descriptor follows the data.
  header.flags = static_cast<std::uint16_t>(header.flags & ~kDataDescriptorFlag);

  // The header is written twice: its sizes are known only after the data.
  const std::uint64_t start = position.offset();
  write_local_file_header(header, out);
  const std::uint64_t data_start = position.offset();
  if (header.cached && header.dirty) {
    deflate_cached_data(header, sources.cache, out);
  } else {
    copy_stored_data(header, sources.package, out);
  }
  const std::uint64_t end = position.offset();

  // With data from 135 to 335 this gives 200; it also counts the stream that copy_stored_data()
  // puts in for an empty entry.
  header.compressed_size = narrow_for_zip(end - data_start);
  // Must wait until the data is copied, as seek_entry_data() needs the offset in the old package
  // until then.
  header.local_header_offset = narrow_for_zip(start);
  position.seek(start);
  // The name is unchanged, so this header is as long as the first and ends right where the data
  // starts.
  write_local_file_header(header, out);
  // Leaves the position behind the data, ready for whatever is written next.
  position.seek(end);
}

}  // namespace torvek::fs
