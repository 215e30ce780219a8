/*
 * Turns entry data from raw deflate into plain bytes and back, in windows of 64 KiB, so that
 * memory use does not grow with the entry. Both directions own one stream per call, refill its
 * input window and then drain its output before the next refill. Failures leave as exceptions, and
 * what was written to `out` by then stays there. Deflating also sums up the plain data, since a
 * raw stream carries neither size nor checksum.
 */
#include "rux/torvek/vfs/zip_deflate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include <zlib.h>

#include "rux/common/archive/binary.h"
#include "rux/common/scope_exit.h"
#include "rux/torvek/vfs/errors.h"
#include "rux/torvek/vfs/zip_file_header.h"

namespace torvek::fs {
namespace {

using rux::archive::reader;
using rux::archive::writer;

constexpr rux::throw_site kCannotInflate{kZipRecordSource, 71};
constexpr rux::throw_site kBadData{kZipRecordSource, 103};
constexpr rux::throw_site kDataCutShort{kZipRecordSource, 113};
constexpr rux::throw_site kCannotDeflate{kZipRecordSource, 268};
constexpr rux::throw_site kDeflateFailed{kZipRecordSource, 310};
constexpr rux::throw_site kFinishFailed{kZipRecordSource, 326};

// Negative bits select raw deflate, without zlib's own header and trailer, as a zip entry holds
// it; 15 gives a history of 2^15 = 32768 bytes.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 9;
constexpr uInt kWindowSize = 65536;

/// A zlib stream with the two windows that its data passes through.
class windowed_stream {
 public:
  z_stream* get() { return &stream_; }

  /// Reads the next input, at most `limit` bytes. It is empty when `in` delivers no more.
  rux::const_byte_span refill(reader& in, std::uint64_t limit = kWindowSize) {
    // The limit keeps reads inside the entry: with 70000 bytes left, the windows take 65536, then
    // 4464, and the next is empty.
    const rux::byte_span window(input_->data(), std::min<std::uint64_t>(limit, kWindowSize));
    const std::size_t count = rux::archive::block_read(in, window);
    stream_.next_in = window.data();
    stream_.avail_in = static_cast<uInt>(count);
    return window.first(count);
  }

  /// Runs `step` until it leaves room in the output window, or ends the stream, and answers its last result.
  template <class Step>
  int drain(writer& out, Step step) {
    int result = Z_OK;
    // A full output window may hide more pending output, so `step` runs again; once room is left,
    // the input is used up and refill() may overwrite it.
    do {
      stream_.next_out = output_->data();
      stream_.avail_out = kWindowSize;
      result = step();
      rux::archive::block_write(out, {output_->data(), kWindowSize - stream_.avail_out});
    } while (stream_.avail_out == 0 && result != Z_STREAM_END);
    return result;
  }

 private:
  using window_bytes = std::array<std::uint8_t, kWindowSize>;

  z_stream stream_{};
  std::unique_ptr<window_bytes> input_ = std::make_unique_for_overwrite<window_bytes>();
  std::unique_ptr<window_bytes> output_ = std::make_unique_for_overwrite<window_bytes>();
};

void init_inflate(z_stream* stream) {
  if (inflateInit2(stream, kRawWindowBits) != Z_OK) rux::raise<archive_runtime_error>(kCannotInflate);
}

void init_deflate(z_stream* stream) {
  if (deflateInit2(stream, Z_BEST_SPEED, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    rux::raise<archive_runtime_error>(kCannotDeflate);
  }
}

/// Z_BUF_ERROR only says that there was nothing left to do.
bool is_failure(int result) { return result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR; }

}  // namespace

void data_summary::add(rux::const_byte_span bytes) {
  // An empty span may have a null pointer, for which crc32_z() answers its start value and so
  // would drop the checksum so far.
  if (bytes.empty()) return;
  size += bytes.size();
  crc = static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

void inflate_entry(reader& in, std::uint64_t compressed_size, writer& out) {
  windowed_stream stream;
  init_inflate(stream.get());
  // Set up only after a successful init, it frees zlib's state also when a read, write or step
  // raises.
  const rux::scope_exit end_inflate([&] { inflateEnd(stream.get()); });
  const auto step = [&] {
    const int result = inflate(stream.get(), Z_NO_FLUSH);
    if (is_failure(result)) rux::raise<archive_runtime_error>(kBadData, "inflate bad data");
    return result;
  };

  std::uint64_t remaining = compressed_size;
  do {
    const std::size_t count = stream.refill(in, remaining).size();
    // A compressed_size of 0 ends here too, so callers must leave out entries without a stream.
    if (count == 0) rux::raise<archive_runtime_error>(kDataCutShort, "bad data, need more");
    remaining -= count;
  } while (stream.drain(out, step) != Z_STREAM_END);
}

data_summary deflate_entry(reader& in, writer& out) {
  windowed_stream stream;
  init_deflate(stream.get());
  const rux::scope_exit end_deflate([&] { deflateEnd(stream.get()); });

  data_summary summary;
  for (auto input = stream.refill(in); !input.empty(); input = stream.refill(in)) {
    summary.add(input);
    if (is_failure(stream.drain(out, [&] { return deflate(stream.get(), Z_NO_FLUSH); }))) {
      rux::raise<archive_runtime_error>(kDeflateFailed);
    }
  }
  // Runs for empty input as well, which still needs a complete stream.
  if (stream.drain(out, [&] { return deflate(stream.get(), Z_FINISH); }) != Z_STREAM_END) {
    rux::raise<archive_runtime_error>(kFinishFailed);
  }
  return summary;
}

}  // namespace torvek::fs
