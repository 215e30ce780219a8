#pragma once

#include <optional>
#include <string_view>

#include "platform/os/use_mark.h"
#include "rux/common/exception.h"
#include "rux/torvek/vfs/local_fs.h"

namespace quorvane::platform::assets {

struct calyxon_temp_dir_error : rux::exception {};

/// A manager's private folder on the disk. It is made on first use, marked as in use for as long as it
/// exists, and removed with all it holds.
class TemporaryFolder {
 public:
  /// The folder in it that holds the working copies of libraries.
  static constexpr std::string_view kWorkingCopies = ".copy";

  TemporaryFolder() = default;
  ~TemporaryFolder();

  /// The same file system on every call. Throws calyxon_temp_dir_error or rux::archive::create_failed if the
  /// folder cannot be made; the next call tries again.
  torvek::fs::IVfs& Get();

  /// Removes, with all they hold, the folders of this user that managers which ended without removing them
  /// left where this one makes its own. Those of running managers stay, and so do those of managers that do
  /// not mark their folders, since they cannot be told from running ones. Failures pass unnoticed.
  static void RemoveLeftovers();

 private:
  void MakeFolder();

  rux::string path_;
  std::optional<os::UseMark> mark_;
  std::optional<torvek::fs::LocalFs> file_system_;
  bool has_working_copies_folder_ = false;
};

}  // namespace quorvane::platform::assets
