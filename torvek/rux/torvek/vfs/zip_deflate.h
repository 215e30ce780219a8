#pragma once

#include <cstdint>

#include "rux/common/bytes.h"
#include "rux/common/iarchive.h"

// Raw deflate streams, from position to position. Failures throw archive_runtime_error.
namespace torvek::fs {

/// The size and CRC-32 of the bytes seen so far.
struct data_summary {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;

  void add(rux::const_byte_span bytes);
};

/// Inflates a stream that ends within the next `compressed_size` bytes.
void inflate_entry(rux::archive::reader& in, std::uint64_t compressed_size, rux::archive::writer& out);

/// Deflates all that `in` delivers, at the fastest level, and answers what that was.
data_summary deflate_entry(rux::archive::reader& in, rux::archive::writer& out);

}  // namespace torvek::fs
