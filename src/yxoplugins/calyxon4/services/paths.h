#pragma once

#include <string_view>

#include "rux/common/string.h"

// Paths as hosts and stored values give them: '\' separates as well as '/', and a text with a ':' (a drive,
// or a scheme such as "qel:") is never relative. There is no limit on their length.
namespace quorvane::platform::assets {

constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

/// False if `path` is empty, starts with a separator or holds a ':'.
bool IsRelativePath(std::string_view path);

/// Whether `path` is relative and has no ".." between its separators, so that joined to a folder it names
/// something inside that folder.
bool StaysInside(std::string_view path);

/// Resolves "." and "..", and joins the segments with single '/' and no trailing one. The root stays: "/",
/// "//" or a drive such as "C:/". A relative path keeps its leading ".."; an absolute one that climbs above
/// its root gives the empty string.
rux::string NormalizePath(std::string_view path);

/// `base`, a '/' unless it ends with a separator, and `relative`. Only `relative` if that starts with '/' or
/// "\\" or holds a ':', or if `base` is empty.
rux::string JoinPath(std::string_view base, std::string_view relative);

rux::string JoinAndNormalizePath(std::string_view base, std::string_view relative);

/// What lies before the last '/' or, if there is none, the last '\'; "/" for an entry of the root. A path
/// without a separator is answered unchanged.
rux::string DirectoryOfPath(std::string_view path);

/// What follows the last separator; without `keep_extension`, up to its last '.'.
rux::string FileNameOfPath(std::string_view path, bool keep_extension);

/// `path` without its file name's extension, followed by `suffix`, which brings its own '.'.
rux::string ReplaceExtension(std::string_view path, std::string_view suffix);

/// The folder of the running program, ending with '/'; empty if the system does not tell.
rux::string GetExecutableDirectory();

/// Whether the file exists and its owner may not write it. The answer is the same for root.
bool IsReadOnlyFile(std::string_view path);

/// Whether creating a file in `folder` fails, as it does in a missing one. Leaves nothing behind.
bool IsFolderReadOnly(std::string_view folder);

}  // namespace quorvane::platform::assets
