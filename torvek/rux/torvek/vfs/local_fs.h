#pragma once

#include <cstdint>
#include <string_view>

#include "rux/torvek/vfs/vfs_base.h"

namespace torvek::fs {

/// A folder of the local disk. It has no options, lists in no particular order, and answers fs_failed
/// whenever the system refuses. It does not confine "..": names that come from outside are checked by the
/// caller.
class LocalFs final : public VfsBase {
 public:
  /// The folder need not exist. resourcePath() answers it with a trailing '/'.
  explicit LocalFs(const rux::string& folder);

  fs_error removeEntry(std::string_view path) override;
  fs_error makeDirectory(std::string_view path) override;
  rux::archive::archive_ptr openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) override;
  fs_error truncateFile(std::string_view path, std::uint64_t size) override;
  void flush() override {}
  rux::range<VfsNode> listChildren(std::string_view path) override;
  VfsEntryState entryState(std::string_view path) override;

 private:
  rux::string full_path(std::string_view path) const { return resourcePath() + path; }
};

}  // namespace torvek::fs
