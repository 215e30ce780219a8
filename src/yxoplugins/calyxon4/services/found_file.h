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
  /// Whether the finder judged `source` as a path with no link on its way. It is read only while that holds:
  /// a link put in its way since would lead to a place that nobody judged.
  bool read_without_links = false;
};

}  // namespace quorvane::platform::assets
