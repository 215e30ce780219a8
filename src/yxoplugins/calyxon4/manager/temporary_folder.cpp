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
constexpr rux::throw_site kNoFolderKept{"assetlibrarymanager", 387};

/// A manager whose folder is marked as in use also leaves this file in it. A folder without it may be in use
/// although nobody marks it, by a manager that does not mark its folder.
constexpr std::string_view kMarkingSign = "/.marked";

// Every repeat means that another manager removed the new folder as a leftover before it was marked.
constexpr int kMostAttempts = 100;

rux::string TemporaryRoot() {
  const std::string root = os::TemporaryRoot();
  return rux::fs::to_rux_path(root.empty() ? os::kDefaultTemporaryRoot : root);
}

/// The folder in which the managers of all processes make theirs.
rux::string RunFolder() { return rux::fs::remove_tail_slash(TemporaryRoot()) + kRunFolder; }

/// The run folder, made if it is missing.
rux::string MadeRunFolder() {
  const rux::string run_folder = RunFolder();
  // Whether this process or another one created it makes no difference.
  if (rux::fs::create_dir(run_folder) != rux::fs::fs_ok) {
    const int reason = errno;
    if (!os::LinkStatus(run_folder)) {
      rux::raise<calyxon_temp_dir_error>(kNoRunFolder, "failed to create temp dir ",
                                         os::DescribeFailure(run_folder, reason));
    }
  }
  return run_folder;
}

/// Where the managers of this user make their folders.
rux::string SharedFolder(const rux::string& run_folder) {
  // Whoever owns the run folder could swap ours for another.
  return os::IsOwnWritableFolder(run_folder) ? run_folder : TemporaryRoot();
}

void RemoveTree(std::string_view path) {
  try {
    rux::fs::recursive_remove(path);
  } catch (const std::exception&) {
    // Litter in the temporary folder is no reason to fail, and a later manager removes it.
  }
}

bool IsMarkingManagersFolder(std::string_view path) {
  return rux::fs::exists(rux::string(path) + kMarkingSign);
}

void RemoveEndedManagersFolder(std::string_view path) {
  if (IsMarkingManagersFolder(path)) RemoveTree(path);
}

/// Without the sign the folder works as well; only its leftovers, should this process be killed, stay.
void SignMarking(const rux::string& path) {
  rux::fs::open_archive(path + kMarkingSign, rux::fs::open_mode::write, rux::fs::open_flags::open_or_create);
}

}  // namespace

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) RemoveTree(path_);
}

torvek::fs::IVfs& TemporaryFolder::Get() {
  // A later call takes up where a failure left off.
  if (path_.empty()) MakeFolder();
  if (!file_system_) file_system_.emplace(path_);
  if (!has_working_copies_folder_) {
    has_working_copies_folder_ = file_system_->makeDirectory(kWorkingCopies) == torvek::fs::fs_ok;
  }
  return *file_system_;
}

void TemporaryFolder::RemoveLeftovers() {
  try {
    os::RemoveUnused(SharedFolder(RunFolder()), kManagerPrefix, RemoveEndedManagersFolder);
  } catch (const std::exception&) {
    // Leftovers only take room, and the next manager tries again.
  }
}

void TemporaryFolder::MakeFolder() {
  const rux::string shared_folder = SharedFolder(MadeRunFolder());
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    rux::string path = rux::fs::make_temp_dir(kManagerPrefix, shared_folder);
    mark_ = os::UseMark::Take(path);
    if (mark_) {
      // A sign on a folder that nobody can see marked would let another manager take it for a leftover.
      if (mark_->Holds()) SignMarking(path);
      path_ = std::move(path);
      return;
    }
    rux::fs::remove(path);
  }
  rux::raise<calyxon_temp_dir_error>(kNoFolderKept, "failed to create temp dir");
}

}  // namespace quorvane::platform::assets
