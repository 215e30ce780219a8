/*
 * Maps paths onto a folder of the local disk: each call joins the path to that folder and passes
 * the work to the file functions. An empty path stands for the folder itself, which can be listed
 * and queried but neither removed nor created here. Links are reported beside the state of the
 * entry.
 */
#include "rux/torvek/vfs/local_fs.h"

#include <optional>

#include "platform/os/file_system.h"
#include "rux/common/fsutility.h"
#include "rux/torvek/vfs/vfs.h"

namespace torvek::fs {
namespace {

namespace os = quorvane::platform::os;

/// All copies advance together, as those of rux::fs::children() do.
struct LocalFileIterator {
  // Pairs the bare name with its file system, which must therefore outlive the listing.
  VfsNode operator*() const { return {*name, fs}; }
  void operator++() { ++name; }
  bool operator==(const LocalFileIterator& other) const { return name == other.name; }

  rux::range<rux::string>::iterator name;
  IVfs* fs;
};

// Trailing slashes have to go first, since with one the system follows the link and describes its
// target. A path whose status can't be read counts as no link.
bool is_link(std::string_view path) {
  while (path.ends_with('/')) path.remove_suffix(1);
  const std::optional<os::EntryStatus> status = os::LinkStatus(path);
  return status && status->kind == os::EntryKind::kLink;
}

}  // namespace

LocalFs::LocalFs(const rux::string& folder) : VfsBase(rux::fs::append_tail_slash(folder)) {}

fs_error LocalFs::removeEntry(std::string_view path) {
  if (const fs_error refusal = check_removable(*this, path); refusal != fs_ok) return refusal;
  return path.empty() ? fs_invalid_path : rux::fs::remove(full_path(path));
}

fs_error LocalFs::makeDirectory(std::string_view path) {
  return path.empty() ? fs_invalid_path : rux::fs::create_dir(full_path(path));
}

rux::archive::archive_ptr LocalFs::openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) {
  return rux::fs::open_archive(full_path(path), mode, flag);
}

fs_error LocalFs::truncateFile(std::string_view path, std::uint64_t size) {
  return rux::fs::truncate(full_path(path), size);
}

rux::range<VfsNode> LocalFs::listChildren(std::string_view path) {
  const rux::range<rux::string> names = rux::fs::children(full_path(path));
  return {LocalFileIterator{names.begin(), this}, LocalFileIterator{names.end(), this}};
}

VfsEntryState LocalFs::entryState(std::string_view path) {
  const rux::fs::fstate found = rux::fs::state(full_path(path));
  // The folder itself may well be reached through a link.
  const bool linked = !path.empty() && is_link(found.path);
  // The link flag lets recursive_remove delete a link without entering its target, and lets
  // check_removable accept a link that leads nowhere.
  return {{rux::string(path), this}, found.state, found.state == state_file ? found.size : 0, linked};
}

}  // namespace torvek::fs
