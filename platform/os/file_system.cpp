#include "platform/os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/core/path_names.h"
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

/// The target of the link at `path`; nothing, with errno, if there is no link or it cannot be read.
std::optional<std::string> ReadLink(const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  if (length < 0) return std::nullopt;
  target.resize(length);
  return target;
}

/// The folder that a relative path starts from, as the system names it.
std::optional<std::string> CurrentFolder() {
  const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  if (!folder) return std::nullopt;
  return std::string(folder.get());
}

bool IsSameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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
    const std::optional<std::string> target = ReadLink(resolved);
    if (!target) {
      const bool is_no_link = errno == EINVAL || errno == ENOENT;
      return is_no_link ? std::optional(resolved) : std::nullopt;
    }
    resolved = target->starts_with('/') ? *target : FolderPrefix(resolved) + *target;
  }
  return std::nullopt;
}

std::optional<bool> PassesThrough(std::string_view path, std::string_view place) {
  struct stat wanted;
  if (::lstat(SystemPath(place).c_str(), &wanted) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return std::nullopt;
  }
  const std::string text = SystemPath(path);
  std::optional<std::string> resolved = text.starts_with('/') ? std::string() : CurrentFolder();
  if (!resolved) return std::nullopt;
  std::deque<std::string> pending;
  for (const std::string_view name : core::PathNames(text)) pending.emplace_back(name);

  // The walk of the system itself: each name is looked up in the folder that the names before it lead to.
  for (int links = 0; !pending.empty();) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      resolved->erase(std::min(resolved->rfind('/'), resolved->size()));
      continue;
    }
    std::string candidate = *resolved + "/" + name;
    struct stat entry;
    if (::lstat(candidate.c_str(), &entry) != 0) return std::nullopt;
    if (IsSameEntry(entry, wanted)) return true;
    if (!S_ISLNK(entry.st_mode)) {
      resolved = std::move(candidate);
      continue;
    }
    const std::optional<std::string> target = ReadLink(candidate);
    if (!target || ++links > kMostLinksInARow) return std::nullopt;
    if (target->starts_with('/')) resolved->clear();
    const std::vector<std::string_view> names = core::PathNames(*target);
    pending.insert(pending.begin(), names.begin(), names.end());
  }
  return false;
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
