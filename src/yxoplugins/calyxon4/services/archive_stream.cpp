#include "calyxon4/services/archive_stream.h"

#include <limits>

#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

std::uint64_t OriginOf(rux::archive::sequence& archive, int origin) {
  if (origin == core::io::kSeekCurrent) return archive.offset();
  return origin == core::io::kSeekEnd ? archive.size() : 0;
}

rux::archive::archive_ptr CopyIntoMemory(const void* data, std::int64_t size) {
  const std::size_t count = data && size > 0 ? static_cast<std::size_t>(size) : 0;
  const rux::const_byte_span bytes(static_cast<const std::uint8_t*>(data), count);
  return rux::archive::make_archive<rux::archive::mem_read_write_archive>(rux::buffer(bytes));
}

}  // namespace

std::uint64_t detail::SeekTarget(rux::archive::sequence& archive, std::int64_t offset, int origin) {
  // Unsigned throughout, where even the lowest offset has a magnitude.
  const std::uint64_t base = OriginOf(archive, origin);
  const auto step = static_cast<std::uint64_t>(offset);
  if (offset < 0) return base - std::min(-step, base);
  return base + std::min(step, std::numeric_limits<std::uint64_t>::max() - base);
}

bool ReadWriteArchiveStream::truncate() {
  writer().truncate(random().offset());
  return true;
}

MemoryStream::MemoryStream(const void* data, std::int64_t size)
    : OwnReadWriteArchiveStream(CopyIntoMemory(data, size)) {}

}  // namespace quorvane::platform::assets
