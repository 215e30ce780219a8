#pragma once

#include <string_view>

#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

// Operations on any file system. The exceptions of that file system pass through them.
namespace torvek::fs {

/// The path of the entry `name` in `directory`; in the root, the name alone.
rux::string child_path(std::string_view directory, std::string_view name);

/// What every removeEntry checks first: nothing is mounted below `path`, and something is there.
fs_error check_removable(IVfs& fs, std::string_view path);

/// Creates or overwrites `to`. Answers fs_cannot_open if either cannot be opened, and fs_failed if bytes
/// went missing.
fs_error copy_file(const VfsNode& from, const VfsNode& to);

/// A new, empty file in `directory`, open for reading and writing, whose name starts with `prefix`. Its path
/// goes to `path` unless that is null. Throws rux::archive::create_failed, or std::system_error as
/// rux::fs::gen_temp_name().
rux::archive::archive_ptr make_temp_file(IVfs& fs, std::string_view prefix, std::string_view directory,
                                         VfsOpenFlag flags, rux::string* path);

/// The path of a new directory in `directory` whose name starts with `prefix`.
/// Throws rux::archive::create_failed, or std::system_error as rux::fs::gen_temp_name().
rux::string make_temp_dir(IVfs& fs, std::string_view prefix, std::string_view directory);

/// Removes a file or a whole tree, without following links. It stops at the first failure and answers that.
fs_error recursive_remove(IVfs& fs, std::string_view path);

/// Creates every missing directory of `path`, after resolving "." and "..". Answers fs_invalid_path if
/// something else is in the way.
fs_error recursive_create_dir(IVfs& fs, std::string_view path);

/// Opens or creates a file for reading and writing, with the directories above it. Null on a refusal.
rux::archive::archive_ptr open_archive_create_dirs(IVfs& fs, std::string_view path);

}  // namespace torvek::fs
