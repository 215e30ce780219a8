#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "quorvane/platform/core/data_stream.h"
#include "rux/common/archive/binary.h"
#include "rux/common/iarchive.h"

// Data streams over archives, for handing to the host. They are always open: closing does nothing. The
// archive must have random access and the capabilities that the stream uses; its exceptions pass.
namespace quorvane::platform::assets {
namespace detail {

/// The position that `offset` from `origin` means in `archive`, at least 0. An unknown origin is the start.
std::uint64_t SeekTarget(rux::archive::sequence& archive, std::int64_t offset, int origin);

template <class Interface>
class OverArchive : public Interface {
 public:
  /// Borrows `archive`.
  explicit OverArchive(rux::archive::iarchive& archive) : archive_(archive) {}

 protected:
  rux::archive::reader& reader() const { return *archive_.query_reader(); }
  rux::archive::writer& writer() const { return *archive_.query_writer(); }
  rux::archive::random& random() const { return *archive_.query_random(); }

 private:
  rux::archive::iarchive& archive_;
};

template <class Base>
class Reading : public Base {
 public:
  using Base::Base;

  bool isReadOpen() const override { return true; }
  bool closeRead() override { return true; }
  bool canRead() const override { return this->reader().readable(); }

  std::uint64_t read(void* buffer, std::uint64_t count) override {
    return this->reader().read({static_cast<std::uint8_t*>(buffer), count});
  }

  /// Stops at the end.
  std::uint64_t seekRead(std::int64_t offset, int origin) override {
    rux::archive::random& archive = this->random();
    return archive.seek(std::min(SeekTarget(archive, offset, origin), archive.size()));
  }
};

template <class Base>
class Writing : public Base {
 public:
  using Base::Base;

  bool isWriteOpen() const override { return true; }
  bool closeWrite() override { return true; }
  bool canWrite() const override { return this->writer().writable(); }

  std::uint64_t write(const void* buffer, std::uint64_t count) override {
    rux::archive::block_write(this->writer(), {static_cast<const std::uint8_t*>(buffer), count});
    return count;
  }

  std::uint64_t seekWrite(std::int64_t offset, int origin) override {
    return this->random().seek(SeekTarget(this->random(), offset, origin));
  }
};

/// A base class, so that the archive outlives the stream over it.
struct HeldArchive {
  rux::archive::archive_ptr held;
};

template <class Stream>
class OwnArchiveStream : private HeldArchive, public Stream {
 public:
  /// `archive` is not null.
  explicit OwnArchiveStream(rux::archive::archive_ptr archive)
      : HeldArchive{std::move(archive)}, Stream(*held) {}
};

}  // namespace detail

using ReadArchiveStream = detail::Reading<detail::OverArchive<core::io::IDataReadStream>>;
using WriteArchiveStream = detail::Writing<detail::OverArchive<core::io::IDataWriteStream>>;

class ReadWriteArchiveStream
    : public detail::Reading<detail::Writing<detail::OverArchive<core::io::IDataStream>>> {
 public:
  explicit ReadWriteArchiveStream(rux::archive::iarchive& archive) : Reading(archive) {}

  bool isOpen() const override { return true; }
  bool close() override { return true; }
  bool truncate() override;
};

/// The same, made from an archive_ptr that they take over.
using OwnReadArchiveStream = detail::OwnArchiveStream<ReadArchiveStream>;
using OwnWriteArchiveStream = detail::OwnArchiveStream<WriteArchiveStream>;
using OwnReadWriteArchiveStream = detail::OwnArchiveStream<ReadWriteArchiveStream>;

/// A stream over memory of its own, at position 0.
class MemoryStream : public OwnReadWriteArchiveStream {
 public:
  /// Starts with a copy of the `size` bytes at `data`; empty if `data` is null.
  MemoryStream(const void* data, std::int64_t size);
};

}  // namespace quorvane::platform::assets
