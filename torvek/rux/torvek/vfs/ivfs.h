#pragma once

#include <cstdint>
#include <string_view>

#include "rux/common/any.h"
#include "rux/common/fs_error.h"
#include "rux/common/iarchive.h"
#include "rux/common/iterator.h"
#include "rux/common/open_mode.h"
#include "rux/common/string.h"

namespace torvek::fs {

class IVfs;
class RootFs;

using rux::fs::file_state;
using rux::fs::fs_error;
using enum rux::fs::file_state;
using enum rux::fs::fs_error;

using VfsOpenMode = rux::fs::open_mode;
using VfsOpenFlag = rux::fs::open_flags;

/// A file system may define further ones.
enum class VfsOptionId : std::uint32_t {
  kReadOnly = 1,       ///< A bool.
  kCommitOnClose = 2,  ///< A bool.
};

/// A path, and the borrowed file system that it belongs to.
struct VfsNode {
  rux::string path;
  IVfs* fs = nullptr;
};

struct VfsEntryState {
  VfsNode node;
  file_state state = state_invalid;
  std::uint64_t size = 0;  ///< Of a regular file; otherwise 0.
  bool is_link = false;    ///< The entry is a symbolic link, and `state` and `size` describe its target.

  bool exists() const { return state != state_not_found && state != state_invalid; }
  bool is_file() const { return state == state_file; }
  bool is_dir() const { return state == state_dir; }
};

/// A tree of stored files. Paths are relative to its root, with '/' between their components; the empty path
/// is the root.
///
/// A read-only file system answers fs_read_only to every change, before any other check. Those kept in a tree
/// throw not_all_parent_are_dir when asked to create something below a regular file.
class IVfs {
 public:
  IVfs() = default;
  IVfs(const IVfs&) = delete;
  IVfs& operator=(const IVfs&) = delete;

  /// Removes a file or an empty directory, but never the root. Archives open on the file stay usable.
  virtual fs_error removeEntry(std::string_view path) = 0;

  /// Creates one directory, whose parent must exist.
  virtual fs_error makeDirectory(std::string_view path) = 0;

  /// An archive over a regular file, at position 0; null if the open is refused. Opening never truncates.
  /// The archive may outlive the file system.
  virtual rux::archive::archive_ptr openArchive(std::string_view path, VfsOpenMode mode,
                                                VfsOpenFlag flag) = 0;

  /// Makes the file `destination` equal to `source`, as copy_file does. A source that starts with '/' is a
  /// path of the mount tree, and gives fs_invalid_path if no file system serves it.
  virtual fs_error copyFrom(std::string_view source, std::string_view destination) = 0;

  /// Cuts a regular file, or extends it with zeros.
  virtual fs_error truncateFile(std::string_view path, std::uint64_t size) = 0;

  /// Brings pending changes to the backing store, or throws.
  virtual void flush() = 0;

  /// The name or location given at construction.
  virtual const rux::string& resourcePath() const = 0;

  /// The mount tree that this file system is attached to, or null.
  virtual RootFs* rootFs() const = 0;
  virtual bool isMounted() const = 0;

  /// Where it is mounted, with a trailing '/'; empty if it is not.
  virtual rux::string mountPath() const = 0;

  /// The entries directly inside a directory, each with its name alone as its path; none if `path` is no
  /// directory. Copy the listing before removing any of them.
  virtual rux::range<VfsNode> listChildren(std::string_view path) = 0;

  virtual VfsEntryState entryState(std::string_view path) = 0;

  /// The value of an option; empty if the file system does not know it. `argument` is the key of a keyed one.
  virtual rux::any getOption(VfsOptionId /*id*/, const rux::any& /*argument*/) { return {}; }

  /// A plain option takes its new value from `argument`. A keyed one takes its key from there, and its value
  /// from `value`. The answer is empty if nothing was understood.
  virtual rux::any setOption(VfsOptionId /*id*/, const rux::any& /*argument*/, const rux::any* /*value*/) {
    return {};
  }

  /// A file system is unmounted before it is destroyed.
  virtual ~IVfs() = default;

  /// For RootFs only. Null detaches.
  virtual void attachRoot(RootFs* root) = 0;
};

}  // namespace torvek::fs
