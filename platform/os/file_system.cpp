#include "platform/os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/os/system_call.h"
#include "platform/os/system_failure.h"

namespace quorvane::platform::os {
namespace {

constexpr int kMostLinksInARow = 40;

/// The unit of st_blocks, whatever the blocks of the file system.
constexpr std::uint64_t kBytesPerCountedBlock = 512;

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  return S_ISLNK(mode) ? EntryKind::kLink : EntryKind::kOther;
}

/// Whether `error` keeps the system from saying what is at a path, rather than saying that nothing is.
bool IsSystemFault(int error) { return error == EIO || error == ENOMEM; }

}  // namespace

EntryStatus ToEntryStatus(const struct stat& record) {
  const auto size = static_cast<std::uint64_t>(record.st_size);
  return {.kind = KindOf(record.st_mode),
          .size = size,
          .allocated = static_cast<std::uint64_t>(record.st_blocks) * kBytesPerCountedBlock,
          .read_only = (record.st_mode & S_IWUSR) == 0,
          .version = {record.st_dev, record.st_ino, size, record.st_mtim.tv_sec, record.st_mtim.tv_nsec}};
}

std::optional<EntryStatus> Status(std::string_view path) {
  struct stat record;
  if (::stat(SystemPath(path).c_str(), &record) != 0) return std::nullopt;
  return ToEntryStatus(record);
}

std::optional<EntryStatus> CheckedStatus(std::string_view path) {
  const std::optional<EntryStatus> status = Status(path);
  if (!status && IsSystemFault(errno)) {
    throw SystemFailure(path);
  }
  return status;
}

std::optional<FileVersion> CheckedVersion(std::string_view path) {
  const std::optional<EntryStatus> status = CheckedStatus(path);
  return status ? std::optional(status->version) : std::nullopt;
}

std::optional<EntryStatus> LinkStatus(std::string_view path) {
  struct stat record;
  if (::lstat(SystemPath(path).c_str(), &record) != 0) return std::nullopt;
  return ToEntryStatus(record);
}

bool IsOwnWritableFolder(std::string_view path) {
  const std::string name = SystemPath(path);
  struct stat record;
  return ::lstat(name.c_str(), &record) == 0 && S_ISDIR(record.st_mode) && record.st_uid == ::geteuid() &&
         (record.st_mode & S_IWUSR) != 0 && ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<std::string> ResolveLinks(std::string_view path) {
  std::string resolved = SystemPath(path);
  if (resolved.empty()) return std::nullopt;
  for (int links = 0; links <= kMostLinksInARow; ++links) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(resolved.c_str(), target.data(), target.size());
    if (length < 0) {
      const bool is_no_link = errno == EINVAL || errno == ENOENT;
      return is_no_link ? std::optional(resolved) : std::nullopt;
    }
    target.resize(length);
    resolved = target.starts_with('/') ? target : FolderPrefix(resolved) + target;
  }
  return std::nullopt;
}

std::optional<std::string> RealPath(std::string_view path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(SystemPath(path).c_str(), nullptr),
                                                         &std::free);
  if (real) return std::string(real.get());
  if (IsSystemFault(errno)) throw SystemFailure(path);
  return std::nullopt;
}

std::vector<std::string> NamesStartingWith(std::string_view folder, std::string_view prefix) {
  std::vector<std::string> names;
  // A zero byte would end the name early, and another folder would be listed.
  if (folder.find('\0') != std::string_view::npos) return names;
  const std::string name = folder.empty() ? "." : std::string(folder);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(name.c_str()), ::closedir);
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name.starts_with(prefix)) names.emplace_back(entry_name);
  }
  return names;
}

bool CreateFolder(std::string_view path, Audience audience) {
  return ::mkdir(SystemPath(path).c_str(), audience == Audience::kOwner ? 0700 : 0777) == 0;
}

bool RemoveEntry(std::string_view path) { return std::remove(SystemPath(path).c_str()) == 0; }

}  // namespace quorvane::platform::os
