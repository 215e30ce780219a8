#include "calyxon4/storage/working_folder.h"

#include <exception>

#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {

WorkingFolder::WorkingFolder(torvek::fs::IVfs& fs, std::string_view prefix)
    : fs_(fs), path_(torvek::fs::make_temp_dir(fs, prefix, {})) {}

WorkingFolder::~WorkingFolder() {
  if (keep_) return;
  try {
    torvek::fs::recursive_remove(fs_, path_);
  } catch (const std::exception&) {
    // What cannot be removed now goes with the temporary file system.
  }
}

}  // namespace quorvane::platform::assets
