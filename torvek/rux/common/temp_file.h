#pragma once

#include <string_view>

#include "rux/common/iarchive.h"
#include "rux/common/open_mode.h"
#include "rux/common/string.h"

// Temporary files and folders are open to their owner only, and are removed by whoever asked for them.
namespace rux::fs {

/// How many names are tried before giving up.
inline constexpr int kTempNameTries = 100;

/// `prefix` followed by 1 to 13 digits and lower-case letters, drawn from a generator that each process seeds
/// from the system's randomness. Names may still repeat, so only an exclusive creation makes one unique.
/// Throws std::system_error if the system has no randomness to give.
string gen_temp_name(std::string_view prefix);

/// A new, empty file in `folder`, open for reading and writing; `path` receives its path. Of the flags only
/// delete_on_close counts. Throws archive::create_failed, or std::system_error as gen_temp_name().
archive::archive_ptr make_temp_file(std::string_view prefix, std::string_view folder, open_flags flags = {},
                                    string* path = nullptr);

/// The path of a new, empty folder in `folder`. Throws archive::create_failed, or std::system_error as
/// gen_temp_name().
string make_temp_dir(std::string_view prefix, std::string_view folder);

/// The same in the system's temporary root: TMPDIR, else TMP, else /tmp.
archive::archive_ptr temp_file(std::string_view prefix, open_flags flags = {}, string* path = nullptr);
string temp_dir(std::string_view prefix);

}  // namespace rux::fs
