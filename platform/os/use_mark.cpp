#include "platform/os/use_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/system_call.h"

namespace quorvane::platform::os {
namespace {

enum class Marking {
  kMarked,
  kTaken,       ///< By another mark, or gone.
  kImpossible,  ///< The entry cannot be opened or this file system cannot lock it.
};

// Network file systems lock only what is open for writing, which a folder never is.
Descriptor OpenToMark(const std::string& path) {
  const auto open_with = [&](int access) {
    const int flags = access | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    return Descriptor(Uninterrupted([&] { return ::open(path.c_str(), flags); }));
  };
  Descriptor descriptor = open_with(O_RDWR);
  if (!descriptor && (errno == EISDIR || errno == EACCES)) return open_with(O_RDONLY);
  return descriptor;
}

/// Locks what is at `path` through `descriptor`. Until then another process could have removed it, so the
/// caller still has to look whether it is there.
Marking Lock(const std::string& path, Descriptor& descriptor) {
  descriptor = OpenToMark(path);
  if (!descriptor) return errno == ENOENT ? Marking::kTaken : Marking::kImpossible;
  if (!TryLock(descriptor)) return errno == EWOULDBLOCK ? Marking::kTaken : Marking::kImpossible;
  return Marking::kMarked;
}

/// Whether `path` surely names something other than what `descriptor` has open, or nothing.
bool IsGone(const std::string& path, const Descriptor& descriptor) {
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT;
  struct stat opened;
  return ::fstat(descriptor.get(), &opened) == 0 &&
         (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino);
}

bool IsOwnFileOrFolder(const struct stat& record) {
  return (S_ISREG(record.st_mode) || S_ISDIR(record.st_mode)) && record.st_uid == ::geteuid();
}

bool IsOwnFileOrFolder(const std::string& path) {
  struct stat record;
  return ::lstat(path.c_str(), &record) == 0 && IsOwnFileOrFolder(record);
}

bool IsOwnFileOrFolder(const Descriptor& descriptor) {
  struct stat record;
  return ::fstat(descriptor.get(), &record) == 0 && IsOwnFileOrFolder(record);
}

}  // namespace

std::optional<UseMark> UseMark::Take(std::string_view path) {
  const std::string name = SystemPath(path);
  Descriptor descriptor;
  switch (Lock(name, descriptor)) {
    case Marking::kMarked:
      // What cannot be looked at is this process's own, which it holds now.
      if (IsGone(name, descriptor)) return std::nullopt;
      return UseMark(std::move(descriptor));
    case Marking::kImpossible: return UseMark(Descriptor());
    case Marking::kTaken: return std::nullopt;
  }
  return std::nullopt;
}

void RemoveUnused(std::string_view folder, std::string_view prefix,
                  const std::function<void(const std::string& path)>& remove) {
  std::string base(folder);
  if (!base.empty() && !base.ends_with('/')) base += '/';
  for (const std::string& name : NamesStartingWith(base, prefix)) {
    const std::string path = base + name;
    Descriptor descriptor;
    if (IsOwnFileOrFolder(path) && Lock(path, descriptor) == Marking::kMarked &&
        IsStillAt(path, descriptor) && IsOwnFileOrFolder(descriptor)) {
      remove(path);
    }
  }
}

}  // namespace quorvane::platform::os
