#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/descriptor.h"

namespace quorvane::platform::os {

/// The exclusive right to a file, held through an empty file beside it: its path, links resolved, plus
/// ".lck". A lock on that file excludes, not its presence, so the right ends with its process.
class LockFile {
 public:
  /// Takes the lock of `guarded_path`, which need not exist, without waiting. Nothing if it is held, also by
  /// this process, or the lock file cannot be made.
  static std::optional<LockFile> Acquire(std::string_view guarded_path);

  /// Whether anybody, this process included, holds the lock of `guarded_path` now. A lock file that is there
  /// but cannot be opened counts as held.
  static bool IsHeld(std::string_view guarded_path);

  /// Removes the lock file of `guarded_path` if there is one and nobody holds it.
  static void RemoveStale(std::string_view guarded_path);

  /// The most bytes that the name of a file in the folder of `guarded_path` may have, so that its lock file's
  /// name is not too long for the system. Acquire() fails with ENAMETOOLONG beyond.
  static std::size_t LongestGuardedName(std::string_view guarded_path);

  LockFile(LockFile&&) noexcept = default;

  LockFile& operator=(LockFile&& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }

  /// Releases the lock and removes the lock file.
  ~LockFile();

 private:
  LockFile(std::string path, Descriptor descriptor)
      : path_(std::move(path)), descriptor_(std::move(descriptor)) {}

  std::string path_;
  Descriptor descriptor_;
};

}  // namespace quorvane::platform::os
