#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/os/file.h"

namespace quorvane::platform::os {

/// The bytes that a file is to hold. They must not be read from that file.
struct FileContent {
  std::uint64_t size;

  /// Writes all `size` bytes into the file, from offset 0, and answers whether that worked. It may be called
  /// a second time.
  std::function<bool(File&)> write;
};

/// Makes the file at `path`, or behind the links there, hold exactly `content`, and answers it open for
/// reading and writing. Creates a missing file; refuses one that is read-only or closed to this user.
///
/// `predecessor` is the file as the caller last saw it, nothing if it saw none: only that one is replaced.
/// Any other file there is somebody else's work, which stays, and the answer is nothing with EEXIST. A
/// missing file is made only where none has appeared by the time the new one is put in place; one that has
/// counts as another file. Where the file system can neither rename without replacing nor link, that is a
/// last look before the rename, so that two callers making the same missing file at one moment can both
/// succeed.
///
/// A new file is written beside the old one, given its mode and (if allowed) its owner, synced and renamed
/// over it. So after a failure, an exception or a crash `path` has all the old bytes, and whoever has the old
/// file open goes on reading those. Only a crash leaves the new file behind, or a second name of it, and the
/// next save in the folder removes it: the new file is marked as in use while it is written (see UseMark).
///
/// Where the folder allows no such thing, the space is reserved and the file overwritten. That is safe from a
/// full disk, but not from a crash.
///
/// Nothing if that fails, with the reason in errno.
std::optional<File> ReplaceFile(std::string_view path, const FileContent& content,
                                const std::optional<FileVersion>& predecessor);

}  // namespace quorvane::platform::os
