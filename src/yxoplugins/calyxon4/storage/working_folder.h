#pragma once

#include <string_view>

#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// A new folder at the top of a temporary file system. It goes with this object, and so does what it holds.
class WorkingFolder {
 public:
  /// Throws rux::archive::create_failed.
  WorkingFolder(torvek::fs::IVfs& fs, std::string_view prefix);
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder();

  torvek::fs::IVfs& fs() const { return fs_; }

  /// Within fs(), without a trailing '/'.
  const rux::string& path() const { return path_; }

  /// Leaves the folder to go with its file system.
  void Keep() { keep_ = true; }

 private:
  torvek::fs::IVfs& fs_;
  rux::string path_;
  bool keep_ = false;
};

}  // namespace quorvane::platform::assets
