#pragma once

#include <memory>
#include <string_view>

#include "rux/common/iterator.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace torvek::fs {

struct MountInfo {
  rux::string path;  ///< Absolute, and ends with '/'.
  IVfs* fs = nullptr;
};

/// Whether `path` names a place in a mount tree.
constexpr bool is_absolute(std::string_view path) { return path.starts_with('/'); }

/// Joins file systems into one absolute name space. It borrows them, and all are unmounted before it goes.
class RootFs {
 public:
  explicit RootFs(rux::string resource);
  RootFs(const RootFs&) = delete;
  RootFs& operator=(const RootFs&) = delete;
  ~RootFs();

  const rux::string& resource() const { return resource_; }

  /// The first mount is at "/", each later one on an existing directory; otherwise fs_mount_refused.
  /// A file system that is mounted already stays where it is.
  fs_error mount(std::string_view path, IVfs* fs);

  /// Answers fs_mount_below while another file system is mounted below, and fs_not_found if none is at
  /// `path`.
  fs_error unmount(std::string_view path);

  /// Flushes every mounted file system.
  void flush();

  /// Where `fs` is mounted, with a trailing '/'; empty if it is not.
  rux::string mountPath(const IVfs* fs) const;

  /// The file system mounted at `path`, which must have its trailing '/'; null if there is none.
  IVfs* getFs(std::string_view path) const;

  /// Whether a file system is mounted strictly below `path`.
  bool hasMountBelow(std::string_view path) const;

  /// The entry as the file system that serves it sees it, with the path inside that file system. The state is
  /// state_mount_point where one is mounted, and state_invalid, without a file system, if none serves the
  /// path.
  VfsEntryState locate(std::string_view path) const;

  /// In the order of their paths.
  rux::range<MountInfo> mountedFs() const;

 private:
  struct MountTable;

  rux::string resource_;
  std::unique_ptr<MountTable> mounts_;
};

}  // namespace torvek::fs
