#include "rux/torvek/vfs/root_fs.h"

#include <algorithm>
#include <iterator>

#include "rux/common/path.h"

namespace torvek::fs {
namespace {

template <class Position>
struct MountInfoIterator {
  MountInfo operator*() const { return {position->first, position->second}; }
  void operator++() { ++position; }
  bool operator==(const MountInfoIterator&) const = default;

  Position position;
};

rux::string as_mount_path(std::string_view path) { return rux::fs::append_tail_slash(rux::string(path)); }

}  // namespace

fs_error RootFs::mount(std::string_view path, IVfs* fs) {
  const rux::string place = as_mount_path(path);
  const bool allowed = mounts_.empty() ? place == "/" : locate(place).is_dir();
  if (!allowed) return fs_mount_refused;
  if (mountPath(fs).empty()) mounts_.emplace(place, fs);
  fs->attachRoot(this);
  return fs_ok;
}

fs_error RootFs::unmount(std::string_view path) {
  if (hasMountBelow(path)) return fs_mount_below;
  const auto mount = mounts_.find(as_mount_path(path));
  if (mount == mounts_.end()) return fs_not_found;
  mount->second->attachRoot(nullptr);
  mounts_.erase(mount);
  return fs_ok;
}

void RootFs::flush() {
  for (const auto& [path, fs] : mounts_) fs->flush();
}

rux::string RootFs::mountPath(const IVfs* fs) const {
  for (const auto& [path, mounted] : mounts_) {
    if (mounted == fs) return path;
  }
  return {};
}

IVfs* RootFs::getFs(std::string_view path) const {
  const auto mount = mounts_.find(path);
  return mount == mounts_.end() ? nullptr : mount->second;
}

bool RootFs::hasMountBelow(std::string_view path) const {
  const rux::string place = as_mount_path(path);
  const auto next = mounts_.upper_bound(place);
  return next != mounts_.end() && next->first.view().starts_with(place);
}

VfsEntryState RootFs::locate(std::string_view path) const {
  const rux::string place = as_mount_path(path);
  // Of two prefixes the longer sorts later, so it is the first one met on the way back.
  const auto mount = std::find_if(std::make_reverse_iterator(mounts_.upper_bound(place)), mounts_.rend(),
                                  [&](const auto& entry) { return place.view().starts_with(entry.first); });
  if (mount == mounts_.rend()) return {};
  if (mount->first == place) return {{{}, mount->second}, state_mount_point};
  return mount->second->entryState(path.substr(mount->first.size()));
}

rux::range<MountInfo> RootFs::mountedFs() const {
  using Iterator = MountInfoIterator<decltype(mounts_)::const_iterator>;
  return {Iterator{mounts_.begin()}, Iterator{mounts_.end()}};
}

}  // namespace torvek::fs
