#pragma once

#include <optional>
#include <string_view>

#include "rux/common/exception.h"
#include "rux/torvek/vfs/local_fs.h"

namespace quorvane::platform::assets {

struct calyxon_temp_dir_error : rux::exception {};

/// A manager's private folder on the disk. It is made on first use, and removed with all it holds.
class TemporaryFolder {
 public:
  /// The folder in it that holds the working copies of libraries.
  static constexpr std::string_view kWorkingCopies = ".copy";

  TemporaryFolder() = default;
  ~TemporaryFolder();

  /// The same file system on every call. Throws calyxon_temp_dir_error or rux::archive::create_failed if the
  /// folder cannot be made; the next call tries again.
  torvek::fs::IVfs& Get();

 private:
  rux::string path_;
  std::optional<torvek::fs::LocalFs> file_system_;
  bool has_working_copies_folder_ = false;
};

}  // namespace quorvane::platform::assets
