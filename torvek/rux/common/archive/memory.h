#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "rux/common/buffer.h"
#include "rux/common/iarchive.h"

namespace rux::archive {

/// Reads borrowed bytes. A seek stops at the end.
class buffer_in : public archiveT<reader, random> {
 public:
  /// Follows the buffer if it changes.
  explicit buffer_in(const buffer& source) : buffer_(&source) {}
  explicit buffer_in(const buffer&&) = delete;
  explicit buffer_in(const_byte_span bytes) : bytes_(bytes) {}

  std::size_t read(byte_span into) override;
  bool readable() override { return position_ < content().size(); }
  std::optional<std::uint64_t> remaining() override { return unread().size(); }
  std::uint64_t offset() override { return position_; }
  std::uint64_t size() override { return content().size(); }
  std::uint64_t seek(std::uint64_t offset) override { return position_ = std::min(offset, size()); }

 private:
  const_byte_span content() const { return buffer_ ? const_byte_span(*buffer_) : bytes_; }
  const_byte_span unread() const { return content().subspan(std::min(position_, content().size())); }

  const buffer* buffer_ = nullptr;
  const_byte_span bytes_;
  std::uint64_t position_ = 0;
};

/// Writes into a borrowed buffer. A seek may pass the end; the next write fills the gap with zeros.
class buffer_out : public archiveT<writer, random> {
 public:
  explicit buffer_out(buffer& target) : buffer_(target) {}

  std::size_t write(const_byte_span bytes) override;
  std::uint64_t truncate(std::uint64_t size) override;
  std::uint64_t offset() override { return position_; }
  std::uint64_t size() override { return buffer_.size(); }
  std::uint64_t seek(std::uint64_t offset) override { return position_ = offset; }

  buffer& content() { return buffer_; }

 protected:
  buffer& buffer_;
  std::uint64_t position_ = 0;
};

/// A buffer_out that also reads, at the same position.
class buffer_io : public buffer_out, public reader {
 public:
  using buffer_out::buffer_out;

  reader* query_reader() override { return this; }
  std::size_t read(byte_span into) override;
  bool readable() override { return position_ < buffer_.size(); }
};

namespace detail {

/// A base class, so that the buffer is there before the archive that works on it.
struct own_buffer {
  buffer owned;
};

template <class Archive>
class owning_archive : private own_buffer, public Archive {
 public:
  owning_archive() : owning_archive(buffer()) {}
  explicit owning_archive(buffer bytes) : own_buffer{std::move(bytes)}, Archive(owned) {}
};

}  // namespace detail

/// The same over a buffer of their own, which content() answers.
using mem_write_archive = detail::owning_archive<buffer_out>;
using mem_read_write_archive = detail::owning_archive<buffer_io>;

}  // namespace rux::archive
