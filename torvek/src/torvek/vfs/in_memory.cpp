/*
 * Keeps a whole file system in a tree of nodes, where each file node holds its bytes in a memory
 * archive. Paths are turned into nodes on each call, and the shared open rules decide whether a
 * file may be opened or created. The read-only flag stops changes made by path and is also passed
 * to those rules.
 */
#include "rux/torvek/vfs/in_memory.h"

#include "rux/common/archive/memory.h"
#include "rux/common/archive/multiplex.h"
#include "rux/torvek/vfs/open_rules.h"
#include "rux/torvek/vfs/vfs.h"

namespace torvek::fs {

fs_error InMemory::removeEntry(std::string_view path) {
  if (read_only_) return fs_read_only;
  if (const fs_error refusal = check_removable(*this, path); refusal != fs_ok) return refusal;
  // check_removable has already refused a path without a node, so the result of locate can be
  // dereferenced.
  return private_::remove(*private_::locate(tree_, path));
}

fs_error InMemory::makeDirectory(std::string_view path) {
  return read_only_ ? fs_read_only : private_::make_directory(tree_, path);
}

rux::archive::archive_ptr InMemory::openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) {
  Node* node = private_::locate(tree_, path);
  if (!private_::may_open(node, mode, flag, read_only_)) return nullptr;
  // The rules have let a missing file pass, so it is to be created. This can still fail and leave
  // the node null, for instance when the parent directory is missing.
  if (!node) node = create_file(path);
  const auto access = private_::access_of(mode);
  return node && access ? rux::archive::multiplex_owner(node->data, *access) : nullptr;
}

fs_error InMemory::copyFrom(std::string_view source, std::string_view destination) {
  return read_only_ ? fs_read_only : VfsBase::copyFrom(source, destination);
}

fs_error InMemory::truncateFile(std::string_view path, std::uint64_t size) {
  if (read_only_) return fs_read_only;
  const Node* node = private_::locate(tree_, path);
  if (!node) return fs_not_found;
  // Only file nodes hold an archive, so a directory must be turned away before data is used.
  if (!node->is_file()) return fs_failed;
  node->data->query_writer()->truncate(size);
  return fs_ok;
}

rux::range<VfsNode> InMemory::listChildren(std::string_view path) {
  return private_::list_children(tree_, path, this);
}

VfsEntryState InMemory::entryState(std::string_view path) {
  const Node* node = private_::locate(tree_, path);
  if (!node) return {{rux::string(path), this}, state_not_found};
  // The size is asked of the archive each time, so writes through an open archive show at once;
  // other entries report 0.
  return {{rux::string(path), this}, node->type, node->is_file() ? node->data->query_sequence()->size() : 0};
}

rux::any InMemory::getOption(VfsOptionId id, const rux::any& /*argument*/) {
  return id == VfsOptionId::kReadOnly ? rux::any(read_only_) : rux::any();
}

rux::any InMemory::setOption(VfsOptionId id, const rux::any& argument, const rux::any* /*value*/) {
  if (id != VfsOptionId::kReadOnly) return {};
  read_only_ = rux::any_cast<bool>(argument);
  return rux::any(read_only_);
}

InMemory::Node* InMemory::create_file(std::string_view path) {
  // The content is made before the node, so that a failed allocation leaves no file without data
  // in the tree.
  auto content = std::make_shared<rux::archive::mem_read_write_archive>();
  Node* node = private_::create(tree_, path, state_file, /*createParents=*/false);
  if (node) node->data = std::move(content);
  return node;
}

}  // namespace torvek::fs
