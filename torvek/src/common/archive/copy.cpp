#include "rux/common/archive/copy.h"

#include <algorithm>
#include <array>

#include "rux/common/archive/binary.h"
#include "rux/common/archive/memory.h"

namespace rux::archive {
namespace {

constexpr std::size_t kChunkSize = 16384;

void rewind(iarchive& archive) {
  if (random* position = archive.query_random()) position->seek(0);
}

}  // namespace

std::uint64_t copy_data(reader& from, writer& to, std::uint64_t limit) {
  std::array<std::uint8_t, kChunkSize> chunk;
  std::uint64_t copied = 0;
  while (copied < limit && from.readable() && to.writable()) {
    const std::size_t count = from.read({chunk.data(), std::min(limit - copied, kChunkSize)});
    if (count == 0) break;
    block_write(to, {chunk.data(), count});
    copied += count;
  }
  return copied;
}

std::uint64_t copy_archive(iarchive& source, iarchive& target) {
  rewind(source);
  rewind(target);
  writer& to = *target.query_writer();
  const std::uint64_t copied = copy_data(*source.query_reader(), to);
  to.truncate(copied);
  return copied;
}

buffer read_all(iarchive& source) {
  buffer content;
  buffer_out target(content);
  copy_archive(source, target);
  return content;
}

}  // namespace rux::archive
