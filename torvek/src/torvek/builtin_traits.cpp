/*
 * Stores a buffer as a count followed by its raw bytes, and orders buffers byte by byte.
 */
#include "rux/torvek/binder/builtin_traits.h"

#include <algorithm>
#include <cstdint>

namespace torvek {
namespace {

constexpr rux::throw_site kCountBeyondStream{"torvek/rux/common/iarchive", 288};

}  // namespace

void ValueTraits<rux::buffer>::load(rux::archive::reader& reader, rux::buffer& value, rux::heap&,
                                    rux::ext_heap&) {
  const std::uint32_t count = rux::archive::load_u32(reader);
  // Checked before set_size, so that a damaged count fails here instead of causing a huge
  // allocation.
  if (rux::archive::has_fewer_than(reader, count)) rux::raise<rux::archive::read_failed>(kCountBeyondStream);
  value.set_size(count);
  rux::archive::load_bytes(reader, value);
}

void ValueTraits<rux::buffer>::save(rux::archive::writer& writer, const rux::buffer& value) {
  rux::archive::save_count(writer, value.size());
  rux::archive::block_write(writer, value);
}

int ValueTraits<rux::buffer>::compare(const rux::buffer& a, const rux::buffer& b) {
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // The ends are tested before either iterator is read. Bytes 1, 2 come before 1, 2, 0 by length,
  // but 1, 3 comes after 1, 2, 9 because 3 exceeds 2.
  return left == a.end() || right == b.end() ? ThreeWay(a.size(), b.size()) : ThreeWay(*left, *right);
}

}  // namespace torvek
