#pragma once

#include <optional>

#include "rux/common/archive/multiplex.h"
#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/ivfs.h"

// How the file systems that keep a tree read the arguments of openArchive.
namespace torvek::fs::private_ {

/// Whether the open may go on to `node`, or to create the file if that is null. The flag counts as a whole
/// word, so with delete_on_close it always means open or create.
template <class T>
bool may_open(const FileNode<T>* node, VfsOpenMode mode, VfsOpenFlag flag, bool read_only) {
  if (read_only && has_mode(mode, VfsOpenMode::write)) return false;
  return node ? node->is_file() && flag != VfsOpenFlag::must_not_exist : flag != VfsOpenFlag::must_exist;
}

/// Nothing if `mode` neither reads nor writes.
constexpr std::optional<rux::archive::view_access> access_of(VfsOpenMode mode) {
  using rux::archive::view_access;
  if (has_mode(mode, VfsOpenMode::read_write)) return view_access::read_write;
  if (has_mode(mode, VfsOpenMode::write)) return view_access::write;
  if (has_mode(mode, VfsOpenMode::read)) return view_access::read;
  return std::nullopt;
}

}  // namespace torvek::fs::private_
