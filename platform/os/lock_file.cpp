#include "platform/os/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>

#include "platform/os/system_call.h"

namespace quorvane::platform::os {
namespace {

// Every repeat means that another process took and released the lock in between.
constexpr int kMostAttempts = 100;
constexpr std::string_view kLockSuffix = ".lck";

std::optional<std::string> LockPathOf(std::string_view guarded_path) {
  std::optional<std::string> path = ResolveLinks(guarded_path);
  if (path) *path += kLockSuffix;
  return path;
}

Descriptor OpenLockFile(const std::string& path, int flags) {
  const auto open_with = [&](int access) {
    const int all_flags = access | flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    return Descriptor(Uninterrupted([&] { return ::open(path.c_str(), all_flags, 0666); }));
  };
  // Network file systems lock only what is open for writing; another user's stale file may only be readable.
  Descriptor descriptor = open_with(O_RDWR);
  if (!descriptor && errno == EACCES) return open_with(O_RDONLY);
  return descriptor;
}

// Only the holder of a lock file removes it, and before letting go: that is what makes IsStillAt() final.
void RemoveHeld(const std::string& path, const Descriptor& descriptor) {
  if (IsStillAt(path, descriptor)) ::unlink(path.c_str());
}

}  // namespace

std::optional<LockFile> LockFile::Acquire(std::string_view guarded_path) {
  std::optional<std::string> path = LockPathOf(guarded_path);
  if (!path) return std::nullopt;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    Descriptor descriptor = OpenLockFile(*path, O_CREAT);
    if (!TryLock(descriptor)) break;
    // The last holder may have removed the file between our opening and our locking it.
    if (IsStillAt(*path, descriptor)) return LockFile(std::move(*path), std::move(descriptor));
  }
  return std::nullopt;
}

bool LockFile::IsHeld(std::string_view guarded_path) {
  const std::optional<std::string> path = LockPathOf(guarded_path);
  if (!path) return false;
  const Descriptor descriptor = OpenLockFile(*path, 0);
  // A lock file that is there but cannot be opened may well be held: nobody can show that it is not.
  if (!descriptor) return errno != ENOENT && errno != ENAMETOOLONG;
  return !TryLock(descriptor) && errno == EWOULDBLOCK;
}

void LockFile::RemoveStale(std::string_view guarded_path) {
  const std::optional<std::string> path = LockPathOf(guarded_path);
  if (!path) return;
  const Descriptor descriptor = OpenLockFile(*path, 0);
  if (TryLock(descriptor)) RemoveHeld(*path, descriptor);
}

std::size_t LockFile::LongestGuardedName(std::string_view guarded_path) {
  const std::string folder = FolderPrefix(LockPathOf(guarded_path).value_or(SystemPath(guarded_path)));
  const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return (longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX) - kLockSuffix.size();
}

LockFile::~LockFile() {
  if (descriptor_) RemoveHeld(path_, descriptor_);
}

}  // namespace quorvane::platform::os
