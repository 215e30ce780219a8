/*
 * Gives file systems a common way to copy a file in and to find their own mount path. Both work
 * without a root, within narrower limits.
 */
#include "rux/torvek/vfs/vfs_base.h"

#include "rux/torvek/vfs/root_fs.h"
#include "rux/torvek/vfs/vfs.h"

namespace torvek::fs {

fs_error VfsBase::copyFrom(std::string_view source, std::string_view destination) {
  const VfsNode to{rux::string(destination), this};
  if (!is_absolute(source)) return copy_file({rux::string(source), this}, to);

  // An absolute source needs a root to find its file system. Without one, or without a matching
  // mount, from.fs stays null.
  const VfsNode from = root_ ? root_->locate(source).node : VfsNode();
  return from.fs ? copy_file(from, to) : fs_invalid_path;
}

rux::string VfsBase::mountPath() const { return root_ ? root_->mountPath(this) : rux::string(); }

}  // namespace torvek::fs
