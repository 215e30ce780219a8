#include "platform/os/file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/path_names.h"
#include "platform/os/system_call.h"

namespace quorvane::platform::os {
namespace {

Descriptor OpenDescriptor(std::string_view path, int flags, mode_t mode = 0) {
  const std::string name = SystemPath(path);
  return Descriptor(Uninterrupted([&] { return ::open(name.c_str(), flags | O_CLOEXEC, mode); }));
}

/// How a folder on the way to a file is opened: to look names up in, which needs no right to read it.
constexpr int kFolderOnTheWay = O_PATH | O_DIRECTORY;

/// Without O_NONBLOCK, opening a pipe waits for its other end.
int OpenFlagsFor(Access access) {
  return (access == Access::kReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY;
}

/// Opens `name` in the folder that `folder` has open. Where O_NOFOLLOW refuses a link, errno is ELOOP, also
/// for a link that stands where a folder is wanted.
Descriptor OpenBelow(const Descriptor& folder, std::string_view name, int flags) {
  const std::string terminated(name);
  Descriptor opened(
      Uninterrupted([&] { return ::openat(folder.get(), terminated.c_str(), flags | O_CLOEXEC); }));
  if (opened || errno != ENOTDIR || (flags & O_NOFOLLOW) == 0) return opened;
  struct stat record;
  const bool is_link = ::fstatat(folder.get(), terminated.c_str(), &record, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISLNK(record.st_mode);
  errno = is_link ? ELOOP : ENOTDIR;
  return opened;
}

// An offset beyond off_t turns negative, which every call refuses.
off_t ToOffset(std::uint64_t offset) { return static_cast<off_t>(offset); }

/// The reason that the system would give for refusing what Open() refuses of `status` itself.
int RefusalOf(const EntryStatus& status) {
  if (status.kind == EntryKind::kFolder) return EISDIR;
  return status.kind == EntryKind::kFile ? EACCES : EINVAL;
}

/// Whether no claim of space can get more than the file system counts as free. Elsewhere that count can be
/// an estimate (btrfs), or missing (tmpfs without a size, many FUSE file systems), or leave out blocks that
/// the file system takes back from other files when it runs short (XFS).
bool CountsFreeSpaceExactly(const struct statfs& disk) { return disk.f_type == EXT4_SUPER_MAGIC; }

/// Whether the process may not write as far as `end`. Beyond its limit the system neither makes a file longer
/// nor writes to it, and sends SIGXFSZ, which ends the host unless it has said otherwise; so a write or an
/// extension that the system would refuse for this is never asked of it.
bool IsBeyondSizeLimit(std::uint64_t end) {
  rlimit limit;
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && end > limit.rlim_cur;
}

/// The reason for which claiming the first `size` bytes of the file, which is `before`, is bound to fail; 0
/// if it may succeed, or if the system cannot tell. Touches nothing.
int ForeseenRefusal(const Descriptor& descriptor, const EntryStatus& before, std::uint64_t size) {
  if (IsBeyondSizeLimit(size)) return EFBIG;
  struct statfs disk;
  if (::fstatfs(descriptor.get(), &disk) != 0 || !CountsFreeSpaceExactly(disk)) return 0;
  // What the file holds beyond `size`, or for the system's records of it, counts as held within, so that the
  // growth is never overstated.
  const std::uint64_t growth = size - std::min(size, before.allocated);
  // The count takes in what is kept back for some users. Who they are cannot be told here, so the caller may
  // be one of them.
  const std::uint64_t room =
      static_cast<std::uint64_t>(disk.f_bfree) * static_cast<std::uint64_t>(disk.f_frsize);
  return growth > room ? ENOSPC : 0;
}

}  // namespace

std::optional<File> File::Open(std::string_view path, Access access) {
  return IfAllowed(OpenDescriptor(path, OpenFlagsFor(access)), access);
}

std::optional<File> File::OpenWithoutLinks(std::string_view path, Access access) {
  const std::string name = SystemPath(path);
  if (name.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  const std::vector<std::string_view> steps = core::PathNames(name);
  if (std::ranges::find(steps, "..") != steps.end()) {
    errno = EINVAL;
    return std::nullopt;
  }
  if (steps.empty()) {
    errno = EISDIR;
    return std::nullopt;
  }
  Descriptor folder = OpenDescriptor(name.starts_with('/') ? "/" : ".", kFolderOnTheWay);
  for (std::size_t i = 0; folder && i + 1 < steps.size(); ++i) {
    folder = OpenBelow(folder, steps[i], kFolderOnTheWay | O_NOFOLLOW);
  }
  if (!folder) return std::nullopt;
  return IfAllowed(OpenBelow(folder, steps.back(), OpenFlagsFor(access) | O_NOFOLLOW), access);
}

std::optional<File> File::IfAllowed(Descriptor descriptor, Access access) {
  File file(std::move(descriptor));
  if (!file.descriptor_) return std::nullopt;
  const std::optional<EntryStatus> status = file.Status();
  if (!status) return std::nullopt;
  if (status->kind != EntryKind::kFile || (access == Access::kReadWrite && status->read_only)) {
    errno = RefusalOf(*status);
    return std::nullopt;
  }
  return file;
}

std::optional<File> File::Create(std::string_view path, Audience audience) {
  File file(OpenDescriptor(path, O_RDWR | O_CREAT | O_EXCL, audience == Audience::kOwner ? 0600 : 0666));
  if (!file.descriptor_) return std::nullopt;
  return file;
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = Uninterrupted([&] {
      return ::pread(descriptor_.get(), &bytes[done], bytes.size() - done, ToOffset(offset + done));
    });
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    done += count;
  }
  return done;
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty() && IsBeyondSizeLimit(offset + bytes.size())) {
    errno = EFBIG;
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = Uninterrupted([&] {
      return ::pwrite(descriptor_.get(), &bytes[done], bytes.size() - done, ToOffset(offset + done));
    });
    if (count <= 0) {
      // No progress is a failure that the system does not name.
      if (count == 0) errno = EIO;
      return false;
    }
    done += count;
  }
  return true;
}

bool File::Truncate(std::uint64_t size) {
  // Only a file that grows is held to the limit.
  if (IsBeyondSizeLimit(size)) {
    const std::optional<EntryStatus> now = Status();
    if (!now) return false;
    if (size > now->size) {
      errno = EFBIG;
      return false;
    }
  }
  return Uninterrupted([&] { return ::ftruncate(descriptor_.get(), ToOffset(size)); }) == 0;
}

bool File::Reserve(std::uint64_t size) {
  if (size == 0) return true;
  const std::optional<EntryStatus> before = Status();
  if (!before) return false;
  if (const int refusal = ForeseenRefusal(descriptor_, *before, size)) {
    errno = refusal;
    return false;
  }

  int error = EINTR;
  while (error == EINTR) error = ::posix_fallocate(descriptor_.get(), 0, ToOffset(size));
  if (error == 0) return true;
  GoBackTo(*before);
  errno = error;
  return false;
}

void File::GoBackTo(const EntryStatus& before) {
  const std::optional<EntryStatus> now = Status();
  if (!now || now->version == before.version) return;
  // The disk can fill up after the file has grown part of the way. Cutting it back would move its time even
  // if the length stayed.
  if (now->size != before.size && !Truncate(before.size)) return;
  // By the time, other writers tell that the file has changed. Only its owner may set it.
  const timespec times[] = {
      {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
      {.tv_sec = before.version.modified_seconds, .tv_nsec = before.version.modified_nanoseconds}};
  static_cast<void>(::futimens(descriptor_.get(), times));
}

bool File::Sync() {
  return Uninterrupted([&] { return ::fsync(descriptor_.get()); }) == 0;
}

std::optional<EntryStatus> File::Status() const {
  struct stat record;
  if (::fstat(descriptor_.get(), &record) != 0) return std::nullopt;
  return ToEntryStatus(record);
}

}  // namespace quorvane::platform::os
