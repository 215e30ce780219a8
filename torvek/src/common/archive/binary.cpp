#include "rux/common/archive/binary.h"

#include <limits>
#include <stdexcept>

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

void save_count(writer& out, std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("rux: too long to save");
  save_u32(out, static_cast<std::uint32_t>(count));
}

bool has_fewer_than(reader& in, std::uint64_t count) {
  const std::optional<std::uint64_t> left = in.remaining();
  return left && *left < count;
}

}  // namespace rux::archive
