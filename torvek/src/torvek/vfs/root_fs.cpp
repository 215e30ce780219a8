/*
 * Joins several file systems into one tree by mounting each at an absolute path. A table indexed
 * by path and by file system holds the mounts; locate() picks the longest mount path that leads to
 * a given path and asks that file system about the rest. The table holds plain pointers, so a
 * mounted file system must stay alive until it is unmounted.
 */
#include "rux/torvek/vfs/root_fs.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/key.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "rux/common/path.h"

namespace torvek::fs {
namespace {

namespace index = boost::multi_index;

using ByPath = index::ordered_unique<index::key<&MountInfo::path>, rux::name_less>;
using ByFs = index::hashed_unique<index::key<&MountInfo::fs>, std::hash<const IVfs*>, std::equal_to<>>;

// The ending slash makes "/a" and "/a/" one key and keeps the mount "/a/" from matching the path
// "/ab".
rux::string as_mount_path(std::string_view path) { return rux::fs::append_tail_slash(rux::string(path)); }

}  // namespace

// Both indexes are unique, so the table takes neither a second mount at one path nor a second
// mount of one file system.
struct RootFs::MountTable : boost::multi_index_container<MountInfo, index::indexed_by<ByPath, ByFs>> {
  const auto& by_fs() const { return get<1>(); }
};

RootFs::RootFs(rux::string resource)
    : resource_(std::move(resource)), mounts_(std::make_unique<MountTable>()) {}

RootFs::~RootFs() = default;

fs_error RootFs::mount(std::string_view path, IVfs* fs) {
  const rux::string place = as_mount_path(path);
  // The first mount has to be the root "/"; a later one needs a directory that the present mounts
  // can already show.
  const bool allowed = mounts_->empty() ? place == "/" : locate(place).is_dir();
  if (!allowed) return fs_mount_refused;
  mounts_->insert({place, fs});
  fs->attachRoot(this);
  return fs_ok;
}

fs_error RootFs::unmount(std::string_view path) {
  // Mounts further down rest on a directory of this one, so they have to be unmounted first.
  if (hasMountBelow(path)) return fs_mount_below;
  const auto mount = mounts_->find(as_mount_path(path));
  if (mount == mounts_->end()) return fs_not_found;
  mount->fs->attachRoot(nullptr);
  mounts_->erase(mount);
  return fs_ok;
}

void RootFs::flush() {
  for (const MountInfo& mount : *mounts_) mount.fs->flush();
}

rux::string RootFs::mountPath(const IVfs* fs) const {
  const auto mount = mounts_->by_fs().find(fs);
  return mount == mounts_->by_fs().end() ? rux::string() : mount->path;
}

IVfs* RootFs::getFs(std::string_view path) const {
  const auto mount = mounts_->find(path);
  // Looked up as given, so the path needs the ending slash that mount() stores.
  return mount == mounts_->end() ? nullptr : mount->fs;
}

bool RootFs::hasMountBelow(std::string_view path) const {
  const rux::string place = as_mount_path(path);
  // Paths that begin with place sort directly behind it, so looking at one neighbour is enough:
  // after "/a/" comes "/a/b/" if there is such a mount, and otherwise something like "/b/".
  const auto next = mounts_->upper_bound(place);
  return next != mounts_->end() && next->path.view().starts_with(place);
}

VfsEntryState RootFs::locate(std::string_view path) const {
  const rux::string place = as_mount_path(path);
  // Of two prefixes the longer sorts later, so it is the first one met on the way back.
  const auto last = std::make_reverse_iterator(mounts_->begin());
  const auto mount =
      std::find_if(std::make_reverse_iterator(mounts_->upper_bound(place)), last,
                   [&](const MountInfo& entry) { return place.view().starts_with(entry.path); });
  if (mount == last) return {};
  if (mount->path == place) return {{{}, mount->fs}, state_mount_point};
  // With mounts "/" and "/a/", the path "/a/c" matches "/a/" and leaves "c". An exact match was
  // answered above, so the mount path is shorter than place and the cut stays within path.
  return mount->fs->entryState(path.substr(mount->path.size()));
}

rux::range<MountInfo> RootFs::mountedFs() const { return {mounts_->begin(), mounts_->end()}; }

}  // namespace torvek::fs
