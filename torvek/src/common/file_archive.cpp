#include "rux/common/file_archive.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include "platform/os/file_system.h"
#include "platform/os/system_failure.h"

namespace rux::archive {
namespace {

namespace os = quorvane::platform::os;
namespace ipc = boost::interprocess;

constexpr const char* kSource = "torvek/src/common/file_archive";
constexpr throw_site kMissing{kSource, 87};
constexpr throw_site kAlreadyExists{kSource, 92};
constexpr throw_site kCannotOpen{kSource, 120};
constexpr throw_site kCannotRead{kSource, 150};
constexpr throw_site kCannotGrow{kSource, 188};
constexpr throw_site kCannotCreate{kSource, 255};
constexpr throw_site kCannotMeasure{kSource, 271};

class file_view_imp final : public view_imp {
 public:
  file_view_imp(const os::File& file, os::Access rights, region offsets)
      : offsets_(offsets),
        mapping_(mappable{file}, rights == os::Access::kRead ? ipc::read_only : ipc::read_write,
                 static_cast<ipc::offset_t>(offsets.begin), offsets.end - offsets.begin) {}

  std::uint8_t* address() const override { return static_cast<std::uint8_t*>(mapping_.get_address()); }
  region view_range() const override { return offsets_; }

 private:
  struct mappable {
    ipc::mapping_handle_t get_mapping_handle() const { return {file.descriptor().get(), false}; }
    const os::File& file;
  };

  region offsets_;
  ipc::mapped_region mapping_;
};

/// Throws if no file can be that long.
std::uint64_t checked_end(region offsets) { return boost::numeric_cast<ipc::offset_t>(offsets.end); }

/// Throws `Tag` at `site` for the system call on `path` that failed for the reason `error`.
template <class Tag, class... Details>
[[noreturn]] void raise_failure(throw_site site, std::string_view path, int error,
                                const Details&... details) {
  raise<Tag>(site, details..., os::DescribeFailure(path, error));
}

/// Throws for a file at `path` that could not be opened for the reason `error`.
[[noreturn]] void raise_open_failure(std::string_view path, fs::open_flags disposition, int error) {
  const bool is_missing = disposition == fs::open_flags::must_exist && !os::Status(path);
  raise_failure<archive_open_file_failed>(is_missing ? kMissing : kCannotOpen, path, error);
}

os::File open_file(std::string_view path, fs::open_flags flags, os::Access rights) {
  using enum fs::open_flags;
  const fs::open_flags disposition = fs::disposition(flags);

  // Creating comes first and is exclusive: a test beforehand could be out of date by now.
  if (disposition == must_not_exist || disposition == open_or_create) {
    if (std::optional<os::File> created = os::File::Create(path)) return std::move(*created);
    const int reason = errno;
    if (!os::LinkStatus(path)) raise_failure<archive_create_file_failed>(kCannotCreate, path, reason);
    if (disposition == must_not_exist) {
      raise_failure<archive_create_file_failed>(kAlreadyExists, path, reason);
    }
  }
  if (std::optional<os::File> opened = os::File::Open(path, rights)) return std::move(*opened);
  raise_open_failure(path, disposition, errno);
}

template <class Tag>
std::uint64_t measure(const os::File& file, throw_site site, std::string_view path) {
  const std::optional<os::EntryStatus> status = file.Status();
  if (!status) raise_failure<Tag>(site, path, errno);
  return status->size;
}

}  // namespace

file_archive_imp::file_archive_imp(std::string_view path, fs::open_flags flags, access rights)
    : file_archive_imp(path, flags, rights, open_file(path, flags, rights), 0) {
  size_ = measure<archive_open_file_failed>(file_, kCannotOpen, path);
}

file_archive_imp::file_archive_imp(std::string_view path, fs::open_flags flags, access rights, file opened,
                                   std::uint64_t size)
    : path_(path), flags_(flags), access_(rights), file_(std::move(opened)), size_(size) {}

file_archive_imp::~file_archive_imp() {
  if (fs::deletes_on_close(flags_)) os::RemoveEntry(path_);
}

std::size_t file_archive_imp::read(byte_span into) {
  if (position_ >= size_) return 0;
  const std::optional<std::size_t> count =
      file_.ReadAt(position_, into.first(std::min<std::uint64_t>(into.size(), size_ - position_)));
  if (!count) raise_failure<read_failed>(kCannotRead, path_, errno);
  position_ += *count;
  return *count;
}

std::size_t file_archive_imp::write(const_byte_span bytes) {
  if (bytes.empty()) return 0;
  const std::uint64_t end = position_ + bytes.size();
  if (!file_.WriteAt(position_, bytes)) {
    raise_failure<archive_append_failed>(kCannotGrow, path_, errno, end, " ");
  }
  position_ = end;
  size_ = std::max(size_, end);
  return bytes.size();
}

std::uint64_t file_archive_imp::truncate(std::uint64_t size) {
  if (!file_.Truncate(size) || measure<archive_stat_file_failed>(file_, kCannotMeasure, path_) != size) {
    raise_failure<archive_append_failed>(kCannotGrow, path_, errno, size, " ");
  }
  position_ = std::min(position_, size);
  return size_ = size;
}

view_ptr file_archive_imp::view_read(region offsets) {
  offsets.end = std::min(checked_end(offsets), size_);
  if (offsets.begin >= offsets.end) return nullptr;
  return std::make_unique<file_view_imp>(file_, access_, offsets);
}

view_ptr file_archive_imp::view_write(region offsets) {
  if (checked_end(offsets) > size_ && offsets.begin < offsets.end) truncate(offsets.end);
  return view_read(offsets);
}

archive_ptr open_without_links(std::string_view path) {
  std::optional<os::File> opened = os::File::OpenWithoutLinks(path, os::Access::kRead);
  if (!opened) {
    if (errno == ELOOP) return nullptr;
    raise_open_failure(path, fs::open_flags::must_exist, errno);
  }
  const std::uint64_t size = measure<archive_open_file_failed>(*opened, kCannotOpen, path);
  return make_archive<file_read_archive>(path, fs::open_flags::must_exist, std::move(*opened), size);
}

std::optional<os::FileVersion> file_version(iarchive& archive) {
  const auto* owner = dynamic_cast<detail::own_file*>(&archive);
  const std::optional<os::EntryStatus> status = owner ? owner->imp.opened().Status() : std::nullopt;
  if (!status) return std::nullopt;
  return status->version;
}

}  // namespace rux::archive
