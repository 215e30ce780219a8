#pragma once

#include <string_view>

#include "rux/common/string.h"

// Paths as text, with '/' as the separator. Nothing here touches a file system.
namespace rux::fs {

/// The empty path gives "/".
string append_tail_slash(const string& path);

/// Removes one '/' only.
string remove_tail_slash(const string& path);

/// Without empty, "." and ".." components. A ".." that has nothing to remove is dropped, so the result never
/// leaves its root. A leading "/" or "//" stays, and a path that ended in "/", "." or ".." ends in '/'.
string normalize(std::string_view path);

/// Whether no component is "." or "..".
bool is_normalized(std::string_view path);

/// Whether there is no '/'.
bool is_filename(std::string_view path);

/// With every '\' turned into '/'.
string to_rux_path(std::string_view path);

/// The form in which the host can open the path. The native separator is '/', so this is to_rux_path().
string to_native_path(std::string_view path);

/// The text before the last '/', empty if there is none (and for "/name"); `file` receives the rest.
string dir_filename(std::string_view path, string* file = nullptr);

/// The part of `path` after its last '/'; all of it if there is none.
constexpr std::string_view last_name(std::string_view path) { return path.substr(path.rfind('/') + 1); }

/// The text after the last '.', even one in a folder's name; `stem` receives the text before it.
string ext_filename(std::string_view path, string* stem = nullptr);

/// The text after the last `mark`, empty if there is none; `head` receives the text before it, or all.
string split_at_last(std::string_view path, char mark, string* head = nullptr);

}  // namespace rux::fs
