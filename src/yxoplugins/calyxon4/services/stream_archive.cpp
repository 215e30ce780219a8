#include "calyxon4/services/stream_archive.h"

#include <algorithm>
#include <limits>

namespace quorvane::platform::assets {
namespace {

using core::io::kSeekEnd;
using core::io::kSeekStart;
using rux::archive::archive_append_failed;

constexpr const char* kSource = "archiveadaptor";
constexpr rux::throw_site kReaderNotOpen{kSource, 49};
constexpr rux::throw_site kWriterNotOpen{kSource, 125};
constexpr rux::throw_site kWriteRefused{kSource, 150};
constexpr rux::throw_site kStreamNotOpen{kSource, 210};
constexpr rux::throw_site kTruncateRefused{kSource, 260};

template <class Stream>
Stream& RequireOpen(Stream* stream, bool (Stream::*is_open)() const, rux::throw_site site) {
  if (!stream || !(stream->*is_open)()) rux::raise<stream_open_failed>(site, "stream can not open!!");
  return *stream;
}

std::uint64_t MeasureAndRewind(core::io::IDataReader& stream) {
  const std::uint64_t size = stream.seekRead(0, kSeekEnd);
  stream.seekRead(0, kSeekStart);
  return size;
}

std::int64_t ToOffset(std::uint64_t position) {
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(position, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

std::size_t detail::StreamCursor::Read(core::io::IDataReader& stream, rux::byte_span into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const std::uint64_t wanted = into.size() - done;
    const std::uint64_t count = std::min(stream.read(&into[done], wanted), wanted);
    ran_dry = count == 0;
    if (ran_dry) break;
    done += count;
    position += count;
  }
  return done;
}

std::size_t detail::StreamCursor::Write(core::io::IDataWriter& stream, rux::const_byte_span bytes) {
  for (rux::const_byte_span rest = bytes; !rest.empty();) {
    const std::uint64_t count = stream.write(rest.data(), rest.size());
    if (count == 0 || count > rest.size()) {
      rux::raise<archive_append_failed>(kWriteRefused, position + rest.size());
    }
    rest = rest.subspan(count);
    position += count;
    size = std::max(size, position);
  }
  return bytes.size();
}

std::uint64_t detail::StreamCursor::LandAt(std::uint64_t offset) {
  ran_dry = false;
  return position = offset;
}

ReadStreamArchive::ReadStreamArchive(core::io::IDataReader* stream)
    : stream_(RequireOpen(stream, &core::io::IDataReader::isReadOpen, kReaderNotOpen)),
      cursor_{MeasureAndRewind(stream_)} {}

void ReadStreamArchive::Restart() {
  cursor_ = {MeasureAndRewind(RequireOpen(&stream_, &core::io::IDataReader::isReadOpen, kReaderNotOpen))};
}

std::uint64_t ReadStreamArchive::seek(std::uint64_t offset) {
  return cursor_.LandAt(stream_.seekRead(ToOffset(std::min(offset, cursor_.size)), kSeekStart));
}

WriteStreamArchive::WriteStreamArchive(core::io::IDataWriter* stream)
    : stream_(RequireOpen(stream, &core::io::IDataWriter::isWriteOpen, kWriterNotOpen)),
      cursor_{stream_.seekWrite(0, kSeekEnd)} {
  stream_.seekWrite(0, kSeekStart);
}

std::uint64_t WriteStreamArchive::seek(std::uint64_t offset) {
  return cursor_.LandAt(stream_.seekWrite(ToOffset(offset), kSeekStart));
}

ReadWriteStreamArchive::ReadWriteStreamArchive(core::io::IDataStream* stream)
    : stream_(RequireOpen(stream, &core::io::IDataStream::isOpen, kStreamNotOpen)),
      cursor_{MeasureAndRewind(stream_)} {}

std::uint64_t ReadWriteStreamArchive::truncate(std::uint64_t size) {
  if (seek(size) != size) rux::raise<archive_append_failed>(kTruncateRefused, size);
  // A stream that cannot be cut is good enough while it ends at the right place anyway.
  cursor_.size = stream_.truncate() ? size : cursor_.LandAt(stream_.seekWrite(0, kSeekEnd));
  if (cursor_.size != size) rux::raise<archive_append_failed>(kTruncateRefused, size);
  return size;
}

std::uint64_t ReadWriteStreamArchive::seek(std::uint64_t offset) {
  return cursor_.LandAt(stream_.seekWrite(ToOffset(offset), kSeekStart));
}

}  // namespace quorvane::platform::assets
