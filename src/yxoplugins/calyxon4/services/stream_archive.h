#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "quorvane/platform/core/counted_pointer.h"
#include "quorvane/platform/core/data_stream.h"
#include "rux/common/iarchive.h"

// Archives over a host's data streams. Each borrows its stream and starts at its beginning; when it goes it
// closes the stream, but never deletes it. The constructors throw stream_open_failed, without closing, for a
// stream that is null or not open.
namespace quorvane::platform::assets {

struct stream_open_failed : rux::exception {};

namespace detail {

/// Where an archive is in a host's stream, and the transfers that move it. A stream may move any number of
/// bytes per call.
struct StreamCursor {
  /// Fills `into` as far as the stream delivers.
  std::size_t Read(core::io::IDataReader& stream, rux::byte_span into);

  /// Writes all of `bytes`, or throws archive_append_failed.
  std::size_t Write(core::io::IDataWriter& stream, rux::const_byte_span bytes);

  /// Notes where a seek of the stream ended, and answers that.
  std::uint64_t LandAt(std::uint64_t offset);

  bool Readable() const { return !ran_dry && position < size; }

  std::uint64_t size = 0;
  std::uint64_t position = 0;
  bool ran_dry = false;  ///< The stream delivered nothing, and was not moved since.
};

}  // namespace detail

/// A seek stops at the end.
class ReadStreamArchive : public rux::archive::archiveT<rux::archive::reader, rux::archive::random> {
 public:
  explicit ReadStreamArchive(core::io::IDataReader* stream);
  ~ReadStreamArchive() override { stream_.closeRead(); }

  bool IsOver(const core::io::IDataReader* stream) const { return stream == &stream_; }

  /// Starts anew, with what the stream holds by now. Throws as the constructor does.
  void Restart();

  std::size_t read(rux::byte_span into) override { return cursor_.Read(stream_, into); }
  bool readable() override { return cursor_.Readable(); }
  std::uint64_t offset() override { return cursor_.position; }
  std::uint64_t size() override { return cursor_.size; }
  std::uint64_t seek(std::uint64_t offset) override;

 private:
  core::io::IDataReader& stream_;
  detail::StreamCursor cursor_;
};

/// A write that the stream does not take in full throws archive_append_failed.
class WriteStreamArchive : public rux::archive::archiveT<rux::archive::writer, rux::archive::random> {
 public:
  explicit WriteStreamArchive(core::io::IDataWriter* stream);
  ~WriteStreamArchive() override { stream_.closeWrite(); }

  std::size_t write(rux::const_byte_span bytes) override { return cursor_.Write(stream_, bytes); }

  /// An IDataWriter cannot be cut: this changes nothing and answers 0.
  std::uint64_t truncate(std::uint64_t /*size*/) override { return 0; }

  bool writable() override { return stream_.canWrite(); }
  std::uint64_t offset() override { return cursor_.position; }
  std::uint64_t size() override { return cursor_.size; }
  std::uint64_t seek(std::uint64_t offset) override;

 private:
  core::io::IDataWriter& stream_;
  detail::StreamCursor cursor_;
};

/// Reads and writes as the two above, at one position.
class ReadWriteStreamArchive
    : public rux::archive::archiveT<rux::archive::reader, rux::archive::writer, rux::archive::random> {
 public:
  explicit ReadWriteStreamArchive(core::io::IDataStream* stream);
  ~ReadWriteStreamArchive() override { stream_.close(); }

  std::size_t read(rux::byte_span into) override { return cursor_.Read(stream_, into); }
  bool readable() override { return cursor_.Readable(); }
  std::size_t write(rux::const_byte_span bytes) override { return cursor_.Write(stream_, bytes); }

  /// Leaves the position at the new end. Throws archive_append_failed if the stream does not end there.
  std::uint64_t truncate(std::uint64_t size) override;

  bool writable() override { return stream_.canWrite(); }
  std::uint64_t offset() override { return cursor_.position; }
  std::uint64_t size() override { return cursor_.size; }
  std::uint64_t seek(std::uint64_t offset) override;

 private:
  core::io::IDataStream& stream_;
  detail::StreamCursor cursor_;
};

namespace detail {

/// A base class, so that the stream outlives the archive that closes it.
template <class Stream>
struct HeldStream {
  core::memory::CountedPointer<Stream> held;
};

template <class Archive, class Stream>
class OwnStreamArchive : private HeldStream<Stream>, public Archive {
 public:
  explicit OwnStreamArchive(core::memory::CountedPointer<Stream> stream)
      : HeldStream<Stream>{std::move(stream)}, Archive(this->held.get()) {}
};

}  // namespace detail

/// The same, holding one use of a counted stream.
using OwnReadStreamArchive = detail::OwnStreamArchive<ReadStreamArchive, core::io::IDataReadStream>;
using OwnWriteStreamArchive = detail::OwnStreamArchive<WriteStreamArchive, core::io::IDataWriteStream>;
using OwnReadWriteStreamArchive = detail::OwnStreamArchive<ReadWriteStreamArchive, core::io::IDataStream>;

}  // namespace quorvane::platform::assets
