#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/vfs_base.h"

namespace torvek::fs {

/// Directories and files that live only in memory. All archives open on a file share its bytes, each with a
/// position of its own, and keep them alive.
///
/// VfsOptionId::kReadOnly can be set at any time; archives that are already open stay writable.
class InMemory final : public VfsBase {
 public:
  explicit InMemory(rux::string resource) : VfsBase(std::move(resource)) {}

  fs_error removeEntry(std::string_view path) override;
  fs_error makeDirectory(std::string_view path) override;
  rux::archive::archive_ptr openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) override;
  fs_error copyFrom(std::string_view source, std::string_view destination) override;
  fs_error truncateFile(std::string_view path, std::uint64_t size) override;
  void flush() override {}
  rux::range<VfsNode> listChildren(std::string_view path) override;
  VfsEntryState entryState(std::string_view path) override;
  rux::any getOption(VfsOptionId id, const rux::any& argument) override;

  /// Answers the new value. Throws rux::bad_any_cast if `argument` holds no bool.
  rux::any setOption(VfsOptionId id, const rux::any& argument, const rux::any* value) override;

 private:
  using Node = FileNode<std::shared_ptr<rux::archive::iarchive>>;

  Node* create_file(std::string_view path);

  Node tree_;
  bool read_only_ = false;
};

}  // namespace torvek::fs
