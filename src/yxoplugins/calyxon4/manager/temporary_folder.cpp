#include "calyxon4/manager/temporary_folder.h"

#include <cerrno>
#include <exception>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/file_system.h"
#include "platform/os/system_failure.h"
#include "rux/common/fsutility.h"
#include "rux/common/temp_file.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kRunFolder = "/calyxonrun";
constexpr std::string_view kManagerPrefix = "mgr40_";
constexpr rux::throw_site kNoRunFolder{"assetlibrarymanager", 378};

rux::string TemporaryRoot() {
  const std::string root = os::TemporaryRoot();
  return rux::fs::to_rux_path(root.empty() ? os::kDefaultTemporaryRoot : root);
}

/// The folder in which the managers of all processes make theirs.
rux::string SharedFolder() {
  const rux::string root = TemporaryRoot();
  const rux::string run_folder = rux::fs::remove_tail_slash(root) + kRunFolder;

  // Whether this process or another one created it makes no difference.
  if (rux::fs::create_dir(run_folder) != rux::fs::fs_ok) {
    const int reason = errno;
    if (!os::LinkStatus(run_folder)) {
      rux::raise<calyxon_temp_dir_error>(kNoRunFolder, "failed to create temp dir ",
                                         os::DescribeFailure(run_folder, reason));
    }
  }
  // Whoever owns the folder could swap ours for another.
  return os::IsOwnWritableFolder(run_folder) ? run_folder : root;
}

}  // namespace

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  try {
    rux::fs::recursive_remove(path_);
  } catch (const std::exception&) {
    // Litter in the temporary folder is no reason to fail a shutdown.
  }
}

torvek::fs::IVfs& TemporaryFolder::Get() {
  // A later call takes up where a failure left off.
  if (path_.empty()) path_ = rux::fs::make_temp_dir(kManagerPrefix, SharedFolder());
  if (!file_system_) file_system_.emplace(path_);
  if (!has_working_copies_folder_) {
    has_working_copies_folder_ = file_system_->makeDirectory(kWorkingCopies) == torvek::fs::fs_ok;
  }
  return *file_system_;
}

}  // namespace quorvane::platform::assets
