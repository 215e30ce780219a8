#pragma once

#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// What a path was found to name on disk.
struct FoundFile {
  /// The path as found, with '/' separators. A copy of the file takes its name from it.
  rux::string path;
  /// Where the bytes are read: `path` itself, or the place where its links lead if the finder had to follow
  /// them to judge it.
  rux::string source;
};

}  // namespace quorvane::platform::assets
