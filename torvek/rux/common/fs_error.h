#pragma once

#include <cstdint>

namespace rux::fs {

/// The result of an operation on any file system, local or virtual.
enum fs_error : std::int32_t {
  fs_ok = 0,
  fs_invalid_path = 1,  ///< Empty, the root, served by no file system, or leading through a file.
  fs_mount_below = 2,   ///< Another file system is mounted at or below the path.
  fs_not_found = 3,
  fs_already_exists = 4,
  fs_mount_refused = 6,
  fs_failed = 9,        ///< The operating system refused, or a copy is incomplete.
  fs_cannot_open = 10,  ///< The source or the target of a copy.
  fs_not_a_file = 12,
  fs_read_only = 14,
  fs_dir_not_empty = 15,
};

/// What is at a path.
enum file_state : std::uint32_t {
  state_invalid = 0,  ///< No file system serves the path.
  state_file = 1,
  state_dir = 2,
  state_mount_point = 6,
  state_not_found = 7,  ///< Also when the system cannot say.
  state_other = 8,
};

}  // namespace rux::fs
