#include "quorvane/platform/core/data_stream.h"

namespace quorvane::platform::core::io {

bool IDataReader::readExactly(void* buffer, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t delivered = canRead() ? read(static_cast<char*>(buffer) + done, count - done) : 0;
    if (delivered == 0) return false;
    done += delivered;
  }
  return true;
}

bool IDataWriter::writeExactly(const void* buffer, std::uint64_t count) {
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t taken = write(static_cast<const char*>(buffer) + done, count - done);
    if (taken == 0) return false;
    done += taken;
  }
  return true;
}

}  // namespace quorvane::platform::core::io
