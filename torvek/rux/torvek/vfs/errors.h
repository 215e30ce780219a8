#pragma once

#include "rux/common/exception.h"

// Faults of structure and storage. A refusal that depends on what exists is an fs_error instead.
namespace torvek::fs {

/// A path leads through a regular file.
struct not_all_parent_are_dir : rux::exception {};

/// The cache of a zip cannot take an entry.
struct vfs_runtime_error : rux::exception {};

/// An entry of a zip is damaged, or stored in a form that cannot be read.
struct archive_runtime_error : rux::exception {};

/// A zip cannot be read or written in full.
struct archive_io_fatal_error : rux::exception {};

// The directory of a zip is damaged.
struct bad_end_central_dir_signature : rux::exception {};
struct bad_central_dir_offset_or_size : rux::exception {};
struct bad_central_file_header_signature : rux::exception {};
struct bad_no_enough_head_content : rux::exception {};
struct duplicated_file_name : rux::exception {};

}  // namespace torvek::fs
