#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "quorvane/platform/core/data_stream.h"

namespace test {

/// A stream in memory, as a host would hand in: an IDataReader, an IDataWriter and an IDataStream. It behaves
/// well until a test changes its fields.
struct HostStream : quorvane::platform::core::io::IDataStream {
  static constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

  explicit HostStream(std::string content = {}) : bytes(std::move(content)) {}

  std::string bytes;
  std::uint64_t position = 0;
  std::uint64_t most_per_call = kUnlimited;  ///< Makes reads and writes trickle.
  std::uint64_t fails_at = kUnlimited;       ///< From this position on, no byte is read or written.
  bool refuses_truncate = false;
  bool open = true;  ///< Closing only counts, so one stream can be written and then read.
  int times_closed = 0;

  bool isOpen() const override { return open; }
  bool isReadOpen() const override { return open; }
  bool isWriteOpen() const override { return open; }
  bool canRead() const override { return position < bytes.size(); }
  bool canWrite() const override { return open; }
  bool closeRead() override { return close(); }
  bool closeWrite() override { return close(); }

  bool close() override {
    ++times_closed;
    return true;
  }

  std::uint64_t read(void* buffer, std::uint64_t count) override {
    if (!canRead()) return 0;
    count = bytes.copy(static_cast<char*>(buffer), Allowed(count), position);
    position += count;
    return count;
  }

  std::uint64_t write(const void* buffer, std::uint64_t count) override {
    count = Allowed(count);
    if (count == 0) return 0;
    if (position > bytes.size()) bytes.resize(position);
    bytes.replace(position, count, static_cast<const char*>(buffer), count);
    position += count;
    return count;
  }

  bool truncate() override {
    if (!refuses_truncate) bytes.resize(position);
    return !refuses_truncate;
  }

  std::uint64_t seekRead(std::int64_t offset, int origin) override {
    return position = std::min<std::uint64_t>(seekWrite(offset, origin), bytes.size());
  }

  std::uint64_t seekWrite(std::int64_t offset, int origin) override {
    namespace io = quorvane::platform::core::io;
    const std::uint64_t base = origin == io::kSeekCurrent ? position
                               : origin == io::kSeekEnd   ? bytes.size()
                                                          : 0;
    return position = std::max<std::int64_t>(static_cast<std::int64_t>(base) + offset, 0);
  }

 private:
  std::uint64_t Allowed(std::uint64_t count) const {
    return std::min({count, most_per_call, fails_at - std::min(position, fails_at)});
  }
};

}  // namespace test
