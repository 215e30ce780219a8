#pragma once

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/os/descriptor.h"
#include "platform/os/file_system.h"

// What the sources of this folder share. Nothing outside it includes this.
namespace quorvane::platform::os {

/// `path`, zero-terminated. One with a zero byte inside would name another entry, so it becomes the empty
/// path, which no call accepts.
inline std::string SystemPath(std::string_view path) {
  return path.find('\0') == std::string_view::npos ? std::string(path) : std::string();
}

/// Everything up to and including the last '/'; empty if there is none.
inline std::string FolderPrefix(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

/// Repeats `call` for as long as a signal interrupts it.
template <class Call>
auto Uninterrupted(Call call) {
  auto result = call();
  while (result == -1 && errno == EINTR) result = call();
  return result;
}

EntryStatus ToEntryStatus(const struct stat& record);

/// Takes the exclusive flock of what `descriptor` has open, without waiting. Locks of other descriptions of
/// the same file exclude it too, also those of this process. After false, errno says why.
inline bool TryLock(const Descriptor& descriptor) {
  return descriptor && Uninterrupted([&] { return ::flock(descriptor.get(), LOCK_EX | LOCK_NB); }) == 0;
}

/// Whether `path` names, without following a link, what `descriptor` has open.
inline bool IsStillAt(const std::string& path, const Descriptor& descriptor) {
  struct stat named;
  struct stat opened;
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(descriptor.get(), &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace quorvane::platform::os
