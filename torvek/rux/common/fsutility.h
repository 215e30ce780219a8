#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/os/file_system.h"
#include "rux/common/fs_error.h"
#include "rux/common/iarchive.h"
#include "rux/common/iterator.h"
#include "rux/common/open_mode.h"
#include "rux/common/path.h"
#include "rux/common/string.h"

// The local file system. Paths reach the operating system as their bytes, and nothing is cached.
namespace rux::fs {

struct fstate {
  string path;  ///< As asked for, without one trailing '/'.
  file_state state = state_not_found;
  std::uint64_t size = 0;
};

/// Follows links.
fstate state(std::string_view path);

bool exists(std::string_view path);

/// Removes a file, an empty folder, or a link (never its target): fs_ok or fs_failed.
fs_error remove(std::string_view path);

/// Makes one folder: fs_ok, fs_already_exists (whatever is there) or fs_failed.
fs_error create_dir(std::string_view path);

/// Cuts an existing file or extends it with zeros: fs_ok or fs_failed.
fs_error truncate(std::string_view path, std::uint64_t size);

/// A file archive, or null on any failure. A file opened only for reading must exist, whatever the flags.
archive::archive_ptr open_archive(std::string_view path, open_mode mode,
                                  open_flags flags = open_flags::must_exist);

/// As open_archive(), after making the missing folders above the file.
archive::archive_ptr open_archive_create_dirs(std::string_view path, open_mode mode, open_flags flags);

/// Makes `to` hold the bytes of `from`: fs_ok, fs_cannot_open, or fs_failed if the copy is incomplete.
fs_error copy(std::string_view from, std::string_view to);

/// Makes the file at `path` hold all of `content`, all or nothing, where it is still `predecessor` or none
/// (see os::ReplaceFile), and answers a read-write archive over the new file. Null on failure, with EEXIST in
/// errno where another file is there; an exception from reading `content` passes. An archive that was open on
/// the old file keeps the old bytes. `content` must have random access.
archive::archive_ptr replace_file(std::string_view path, archive::iarchive& content,
                                  const std::optional<quorvane::platform::os::FileVersion>& predecessor);

/// The names in a folder, in no order; empty if `path` is no folder. All copies of an iterator advance
/// together, so the listing can be read once. Throws a std::exception if the system fails to list the folder.
range<string> children(std::string_view path);

/// Removes as much of a tree as it can, never following a link, and answers as remove() does for `path`.
/// Throws as children().
fs_error recursive_remove(std::string_view path);

/// Makes every missing folder of `path`: fs_ok, fs_invalid_path if a file is in the way, or fs_failed.
/// Folders made before a failure stay.
fs_error recursive_create_dir(std::string_view path);

}  // namespace rux::fs
