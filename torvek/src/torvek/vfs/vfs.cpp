/*
 * Offers operations that work on any file system through its interface: checks before removal,
 * copying, temporary files and directories, and the removal or creation of whole trees. They are
 * built from single steps such as entryState, makeDirectory and openArchive, and nothing is rolled
 * back when a later step fails. Most failures are returned as error codes; the functions for
 * temporary entries throw instead.
 */
#include "rux/torvek/vfs/vfs.h"

#include <exception>
#include <vector>

#include "platform/core/path_names.h"
#include "rux/common/archive/copy.h"
#include "rux/common/path.h"
#include "rux/common/temp_file.h"
#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/root_fs.h"

namespace torvek::fs {
namespace {

using rux::archive::archive_ptr;
using rux::archive::create_failed;

constexpr const char* kSource = "torvek/src/torvek/vfs/vfs";
constexpr rux::throw_site kNoDirectoryForFile{kSource, 306};
constexpr rux::throw_site kNoFileMade{kSource, 328};
constexpr rux::throw_site kNoDirectoryForDir{kSource, 334};
constexpr rux::throw_site kNoDirMade{kSource, 346};

/// What all candidates in `directory` start with. Throws if there is no such directory.
rux::string temp_stem(IVfs& fs, std::string_view prefix, std::string_view directory, rux::throw_site site) {
  // Checked once up front, so that a missing directory gets its own message instead of using up
  // the tries.
  if (!fs.entryState(directory).is_dir()) {
    rux::raise<create_failed>(site, "failed to locate the temp directory:", directory);
  }
  return child_path(directory, prefix);
}

[[noreturn]] void give_up(std::string_view directory, rux::throw_site site) {
  rux::raise<create_failed>(site, "failed to create temp file in directory:", directory);
}

archive_ptr try_create(IVfs& fs, std::string_view path, VfsOpenFlag flags) {
  try {
    // must_not_exist makes a taken name fail instead of opening the file of someone else. An
    // exception is treated like a null result, so the caller just tries another name.
    return fs.openArchive(path, VfsOpenMode::read_write, flags | VfsOpenFlag::must_not_exist);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

rux::string child_path(std::string_view directory, std::string_view name) {
  // An empty directory adds no slash, so the result stays relative: "" and "b" give "b", while "a"
  // and "b" give "a/b".
  return directory.empty() ? rux::string(name) : rux::fs::append_tail_slash(rux::string(directory)) + name;
}

fs_error check_removable(IVfs& fs, std::string_view path) {
  // The mount table knows absolute paths only, so the mount path goes in front: "/m/" and "a" are
  // looked up as "/m/a".
  if (fs.isMounted() && fs.rootFs()->hasMountBelow(fs.mountPath() + path)) return fs_mount_below;
  const VfsEntryState entry = fs.entryState(path);
  if (entry.state == state_invalid) return fs_invalid_path;
  // A link whose target is gone doesn't exist by its state, yet the link itself can still be
  // removed.
  return entry.exists() || entry.is_link ? fs_ok : fs_not_found;
}

fs_error copy_file(const VfsNode& from, const VfsNode& to) {
  // The source is opened first, so that an unreadable source doesn't leave a new, empty target
  // behind.
  const archive_ptr source = from.fs->openArchive(from.path, VfsOpenMode::read, VfsOpenFlag::must_exist);
  if (!source) return fs_cannot_open;
  const archive_ptr target = to.fs->openArchive(to.path, VfsOpenMode::write, VfsOpenFlag::open_or_create);
  if (!target) return fs_cannot_open;
  const std::uint64_t copied = rux::archive::copy_archive(*source, *target);
  // A short copy is reported as a failure, but the bytes already written stay in the target.
  return copied == source->query_sequence()->size() ? fs_ok : fs_failed;
}

archive_ptr make_temp_file(IVfs& fs, std::string_view prefix, std::string_view directory, VfsOpenFlag flags,
                           rux::string* path) {
  const rux::string stem = temp_stem(fs, prefix, directory, kNoDirectoryForFile);
  for (int tries = 0; tries < rux::fs::kTempNameTries; ++tries) {
    const rux::string candidate = rux::fs::gen_temp_name(stem);
    if (archive_ptr file = try_create(fs, candidate, flags)) {
      // Set only on success; a caller that doesn't need the name passes null.
      if (path) *path = candidate;
      return file;
    }
  }
  give_up(directory, kNoFileMade);
}

rux::string make_temp_dir(IVfs& fs, std::string_view prefix, std::string_view directory) {
  const rux::string stem = temp_stem(fs, prefix, directory, kNoDirectoryForDir);
  for (int tries = 0; tries < rux::fs::kTempNameTries; ++tries) {
    rux::string candidate = rux::fs::gen_temp_name(stem);
    // Any error counts as a used-up try, whether the name was taken or the directory can't be
    // written to.
    if (fs.makeDirectory(candidate) == fs_ok) return candidate;
  }
  give_up(directory, kNoDirMade);
}

fs_error recursive_remove(IVfs& fs, std::string_view path) {
  // Only a real directory is entered. A link to one is removed as a link, and what it points to is
  // left alone.
  if (const VfsEntryState entry = fs.entryState(path); entry.is_dir() && !entry.is_link) {
    const rux::range<VfsNode> listing = fs.listChildren(path);
    // The children are copied out before the first removal, because removing them changes the
    // directory being listed.
    for (const VfsNode& child : std::vector(listing.begin(), listing.end())) {
      const fs_error result = recursive_remove(*child.fs, child_path(path, child.path));
      // Stops at the first error; entries removed before it stay removed, and the directory itself
      // remains.
      if (result != fs_ok) return result;
    }
  }
  return fs.removeEntry(path);
}

fs_error recursive_create_dir(IVfs& fs, std::string_view path) {
  const rux::string normalized = rux::fs::normalize(path);
  rux::string directory;
  // Goes from the top down, as each makeDirectory needs its parent: "a/b/c" handles "a", "a/b" and
  // then "a/b/c". The names are taken from normalized, which therefore has to live as long as the
  // loop.
  for (const std::string_view name : quorvane::platform::core::PathNames(normalized)) {
    directory = child_path(directory, name);
    const file_state found = fs.entryState(directory).state;
    if (found == state_dir) continue;
    // Something other than a directory in the way, such as a file, makes the path unusable.
    const fs_error result = found == state_not_found ? fs.makeDirectory(directory) : fs_invalid_path;
    if (result != fs_ok) return result;
  }
  return fs_ok;
}

archive_ptr open_archive_create_dirs(IVfs& fs, std::string_view path) {
  // Only the part in front of the file name is created as directories.
  const fs_error result = recursive_create_dir(fs, rux::fs::dir_filename(path));
  if (result != fs_ok && result != fs_already_exists) return nullptr;
  return fs.openArchive(path, VfsOpenMode::read_write, VfsOpenFlag::open_or_create);
}

}  // namespace torvek::fs
