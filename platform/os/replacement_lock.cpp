#include "platform/os/replacement_lock.h"

#include <string>

#include "platform/os/system_call.h"
#include "platform/os/system_failure.h"

namespace quorvane::platform::os {
namespace {

// Every repeat means that another process replaced the file between our opening and our locking it.
constexpr int kMostReplacementsInARow = 100;

// Network file systems lock only what is open for writing.
std::optional<File> OpenForLocking(const std::string& path) {
  std::optional<File> file = File::Open(path, Access::kReadWrite);
  return file ? std::move(file) : File::Open(path, Access::kRead);
}

FileVersion VersionOf(const File& file, const std::string& path) {
  const std::optional<EntryStatus> status = file.Status();
  if (!status) throw SystemFailure(path);
  return status->version;
}

}  // namespace

std::optional<ReplacementLock> ReplacementLock::Take(std::string_view path) {
  const std::optional<std::string> target = ResolveLinks(path);
  if (!target) return ReplacementLock(std::nullopt, CheckedVersion(path));

  for (int attempt = 0; attempt < kMostReplacementsInARow; ++attempt) {
    std::optional<File> file = OpenForLocking(*target);
    if (!file) return ReplacementLock(std::nullopt, CheckedVersion(*target));
    if (!TryLock(file->descriptor())) {
      if (errno == EWOULDBLOCK) return std::nullopt;
      return ReplacementLock(std::nullopt, VersionOf(*file, *target));
    }
    if (IsStillAt(*target, file->descriptor())) {
      const FileVersion version = VersionOf(*file, *target);
      return ReplacementLock(std::move(file), version);
    }
  }
  return std::nullopt;
}

}  // namespace quorvane::platform::os
