#include "rux/common/archive/string.h"

#include <algorithm>
#include <array>

#include "rux/common/archive/binary.h"
#include "rux/common/string_builder.h"

namespace rux::archive {
namespace {

constexpr throw_site kLengthBeyondEnd{"torvek/rux/common/archive/string", 72};

using chunk = std::array<std::uint8_t, 1024>;

std::string_view load_chunk(reader& in, chunk& room, std::size_t wanted) {
  const byte_span part(room.data(), std::min(wanted, room.size()));
  load_bytes(in, part);
  return as_text(part);
}

}  // namespace

void save_string(writer& out, std::string_view text) {
  save_count(out, text.size());
  block_write(out, as_bytes(text));
}

void load_string(reader& in, string& target) {
  target.assign({});
  const std::size_t length = load_u32(in);
  if (has_fewer_than(in, length)) raise<read_failed>(kLengthBeyondEnd);

  chunk room;
  if (length <= room.size()) {
    target.assign(load_chunk(in, room, length));
    return;
  }
  // Piece by piece, so that a false length costs no more memory than the reader has bytes.
  string_builder text;
  while (text.size() < length) text << load_chunk(in, room, length - text.size());
  target.assign(text);
}

string load_string(reader& in) {
  string text;
  load_string(in, text);
  return text;
}

}  // namespace rux::archive
