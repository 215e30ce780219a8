#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "platform/os/file.h"
#include "platform/os/file_system.h"

namespace quorvane::platform::os {

/// Makes a look at a file and its replacement one step for other processes: while it lives, nobody else can
/// take it for the same file. It locks the file itself, so it leaves nothing behind, and it ends with its
/// process. A file that replaces the held one is free again.
class ReplacementLock {
 public:
  /// Locks the file at `path`, or behind the links there, without waiting, and reads its version. Nothing if
  /// another holds its lock. Where there is no file, or the system locks none there, nothing is locked.
  /// Throws std::system_error if the system cannot say what the file is.
  static std::optional<ReplacementLock> Take(std::string_view path);

  /// The file as it was when the lock was taken; nothing if there was none.
  const std::optional<FileVersion>& file() const { return version_; }

 private:
  ReplacementLock(std::optional<File> held, std::optional<FileVersion> version)
      : held_(std::move(held)), version_(std::move(version)) {}

  std::optional<File> held_;
  std::optional<FileVersion> version_;
};

}  // namespace quorvane::platform::os
