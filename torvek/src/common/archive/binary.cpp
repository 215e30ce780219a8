#include "rux/common/archive/binary.h"

namespace rux::archive {
namespace {

constexpr throw_site kValueCutShort{"torvek/rux/common/iarchive", 274};

}  // namespace

std::size_t block_read(reader& in, byte_span into) {
  std::size_t filled = 0;
  while (filled < into.size() && in.readable()) {
    const std::size_t count = in.read(into.subspan(filled));
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

void block_write(writer& out, const_byte_span bytes) {
  while (!bytes.empty()) bytes = bytes.subspan(out.write(bytes));
}

void load_bytes(reader& in, byte_span into) {
  if (block_read(in, into) != into.size()) raise<read_failed>(kValueCutShort);
}

bool has_fewer_than(reader& in, std::uint64_t count) {
  const std::optional<std::uint64_t> left = in.remaining();
  return left && *left < count;
}

}  // namespace rux::archive
