#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/os/descriptor.h"
#include "platform/os/file_system.h"

namespace quorvane::platform::os {

enum class Access { kRead, kReadWrite };

/// An open regular file. It has no position and no buffer, and no child process inherits it. Whatever fails
/// leaves its reason in errno. Whatever would reach beyond the largest file that the process may write fails
/// with EFBIG before the system is asked, so that the system has no cause to send SIGXFSZ.
class File {
 public:
  /// Opens an existing file. Refuses, without blocking, all but regular files, and write access to a
  /// read-only one.
  static std::optional<File> Open(std::string_view path, Access access);

  /// As Open(), but only if no link stands at any name on the way to the file, its own included, so that it
  /// is the file that the text of `path` names; otherwise it fails with ELOOP. Each name is looked up in the
  /// folder that the one before it opened, so nothing changed meanwhile can lead it elsewhere. A path with a
  /// ".." name fails with EINVAL: that name would lead wherever its folder has been moved to by then.
  static std::optional<File> OpenWithoutLinks(std::string_view path, Access access);

  /// Makes an empty file, open for reading and writing. Fails if anything is at `path`, a link included, so
  /// of several callers only one succeeds.
  static std::optional<File> Create(std::string_view path, Audience audience = Audience::kEveryone);

  /// Fills `bytes` from `offset` on and answers the count, which is short only at the end of the file.
  /// Nothing if reading fails.
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

  /// Writes all of `bytes` at `offset`; a gap before it reads as zeros. After a failure some may be written,
  /// but none if the process may not write that far.
  [[nodiscard]] bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  /// Cuts the file, or extends it with zeros. An extension that the process may not make leaves the file.
  [[nodiscard]] bool Truncate(std::uint64_t size);

  /// Claims disk space for the first `size` bytes, extending a shorter file. Fails without touching the file
  /// where that is plain: with EFBIG if the process may not write that far, and with ENOSPC if the file lacks
  /// more than the disk has free for anyone, on file systems that count that exactly (ext2, ext3, ext4).
  /// After any other failure the file has its old length, and its old time of modification unless it belongs
  /// to another user: some file systems, ext4 among them, move the time even when they claim nothing, and
  /// only the owner may set it back. On ext4 that happens where a quota is exceeded, where the disk fills up
  /// meanwhile, or where the only free room is kept back for other users (as for root).
  [[nodiscard]] bool Reserve(std::uint64_t size);

  /// Waits until what was written is on the disk.
  [[nodiscard]] bool Sync();

  /// Of the open file, whatever its path names by now.
  std::optional<EntryStatus> Status() const;

  const Descriptor& descriptor() const { return descriptor_; }

 private:
  explicit File(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

  /// The file that `descriptor` has open, if it is one that Open() may give for `access`.
  static std::optional<File> IfAllowed(Descriptor descriptor, Access access);

  /// Undoes, as far as it can, what a failed Reserve() has changed since the file was `before`.
  void GoBackTo(const EntryStatus& before);

  Descriptor descriptor_;
};

}  // namespace quorvane::platform::os
