#pragma once

#include <optional>
#include <utility>

#include "calyxon4/storage/library_options.h"
#include "platform/os/file_system.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// The file that an open library reads its package from, and flushes it to.
class PackageFile {
 public:
  PackageFile() = default;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  virtual ~PackageFile() = default;

  /// Null if the file cannot be opened so, or is no longer the one that was first opened or last stored.
  virtual rux::archive::archive_ptr Open(StoreAccess access) = 0;

  /// Makes `zip` the content and answers the file, open for reading and writing. Archives that are open on it
  /// keep the old bytes, and so does the file if this throws. Throws FileChangedErr where another file than
  /// the one first opened or last stored is in its place, and FileCreateErr if it cannot be written.
  virtual rux::archive::archive_ptr Store(rux::archive::iarchive& zip) = 0;
};

/// The library file itself.
class OriginalFile final : public PackageFile {
 public:
  explicit OriginalFile(rux::string path) : path_(std::move(path)) {}

  rux::archive::archive_ptr Open(StoreAccess access) override;
  rux::archive::archive_ptr Store(rux::archive::iarchive& zip) override;

 private:
  /// The file that a store may replace.
  std::optional<os::FileVersion> Predecessor() const;

  rux::string path_;
  std::optional<os::FileVersion> version_;
};

/// A file in the manager's temporary folder that goes when the object does.
class WorkingCopy final : public PackageFile {
 public:
  /// A copy of `content`, or an empty file for null. Throws if it cannot be written in full.
  WorkingCopy(torvek::fs::IVfs& temporary_folder, rux::archive::iarchive* content);
  ~WorkingCopy() override;

  rux::archive::archive_ptr Open(StoreAccess access) override;
  rux::archive::archive_ptr Store(rux::archive::iarchive& zip) override;

 private:
  rux::archive::archive_ptr MoveToNewFile(rux::archive::iarchive* content);

  torvek::fs::IVfs& temporary_folder_;
  rux::string path_;
};

}  // namespace quorvane::platform::assets
