#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/os/file.h"
#include "rux/common/iarchive.h"
#include "rux/common/open_mode.h"
#include "rux/common/string.h"

namespace rux::archive {

/// An open local file with a position. Nothing is buffered. The size is read once, so it misses what others
/// do to the file.
class file_archive_imp {
 public:
  using file = quorvane::platform::os::File;
  using access = quorvane::platform::os::Access;

  /// Throws archive_create_file_failed, or archive_open_file_failed: also for all but regular files, and for
  /// write access to a read-only file.
  file_archive_imp(std::string_view path, fs::open_flags flags, access rights);

  /// Takes over `opened`, the file of `size` bytes at `path`. Of the flags only delete_on_close counts.
  file_archive_imp(std::string_view path, fs::open_flags flags, access rights, file opened,
                   std::uint64_t size);

  file_archive_imp(const file_archive_imp&) = delete;
  file_archive_imp& operator=(const file_archive_imp&) = delete;
  ~file_archive_imp();

  /// Throws read_failed.
  std::size_t read(byte_span into);

  /// Both throw archive_append_failed, with size() and offset() unchanged.
  std::size_t write(const_byte_span bytes);
  std::uint64_t truncate(std::uint64_t size);

  /// A mapping of the region, cut at the end of the file; null if that leaves nothing.
  view_ptr view_read(region offsets);

  /// The same after extending the file to hold the region.
  view_ptr view_write(region offsets);

  std::uint64_t offset() const { return position_; }
  std::uint64_t size() const { return size_; }

  /// The position may lie beyond the end.
  std::uint64_t seek(std::uint64_t offset) { return position_ = offset; }

  const file& opened() const { return file_; }

 private:
  string path_;
  fs::open_flags flags_;
  access access_;
  file file_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

namespace detail {

/// The one base that all file archives have in common.
struct own_file {
  file_archive_imp imp;
};

template <file_archive_imp::access kAccess, class... Capabilities>
class file_random : public archiveT<Capabilities..., random>, public own_file {
 public:
  explicit file_random(std::string_view path, fs::open_flags flags = fs::open_flags::must_exist)
      : own_file{{path, flags, kAccess}} {}
  file_random(std::string_view path, fs::open_flags flags, file_archive_imp::file opened, std::uint64_t size)
      : own_file{{path, flags, kAccess, std::move(opened), size}} {}

  std::uint64_t offset() override { return imp.offset(); }
  std::uint64_t size() override { return imp.size(); }
  std::uint64_t seek(std::uint64_t offset) override { return imp.seek(offset); }
};

template <class Base>
class file_reader : public Base {
 public:
  using Base::Base;

  std::size_t read(byte_span into) override { return this->imp.read(into); }
  bool readable() override { return this->imp.offset() < this->imp.size(); }
  view_ptr view_read(region offsets) override { return this->imp.view_read(offsets); }
  bool viewable() override { return true; }
};

template <class Base>
class file_writer : public Base {
 public:
  using Base::Base;

  std::size_t write(const_byte_span bytes) override { return this->imp.write(bytes); }
  std::uint64_t truncate(std::uint64_t size) override { return this->imp.truncate(size); }
  view_ptr view_write(region offsets) override { return this->imp.view_write(offsets); }
  bool viewable() override { return true; }
};

}  // namespace detail

/// Archives over a local file, made from (path, flags) or (path, flags, open file, size).
using file_read_archive = detail::file_reader<detail::file_random<file_archive_imp::access::kRead, reader>>;
using file_write_archive =
    detail::file_writer<detail::file_random<file_archive_imp::access::kReadWrite, writer>>;
using file_read_write_archive = detail::file_reader<
    detail::file_writer<detail::file_random<file_archive_imp::access::kReadWrite, reader, writer>>>;

/// The file at `path`, open for reading as os::File::OpenWithoutLinks opens it; null if a link stands on the
/// way. Throws archive_open_file_failed for any other failure, as file_read_archive does.
archive_ptr open_without_links(std::string_view path);

/// The present version of the file that `archive` has open; nothing if it is no file archive.
std::optional<quorvane::platform::os::FileVersion> file_version(iarchive& archive);

}  // namespace rux::archive
