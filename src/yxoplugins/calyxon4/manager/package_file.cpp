#include "calyxon4/manager/package_file.h"

#include <cerrno>
#include <exception>
#include <string_view>

#include "calyxon4/manager/library_file_errors.h"
#include "calyxon4/manager/temporary_folder.h"
#include "platform/os/system_failure.h"
#include "rux/common/archive/copy.h"
#include "rux/common/file_archive.h"
#include "rux/common/fsutility.h"
#include "rux/common/scope_exit.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using rux::archive::archive_ptr;
using rux::archive::iarchive;
using rux::fs::open_flags;
using rux::fs::open_mode;

constexpr std::string_view kCopyPrefix = "copy";

open_mode ModeFor(StoreAccess access) {
  return access == StoreAccess::kReadWrite ? open_mode::read_write : open_mode::read;
}

void Discard(torvek::fs::IVfs& temporary_folder, std::string_view path) {
  try {
    if (!path.empty()) temporary_folder.removeEntry(path);
  } catch (const std::exception&) {
    // What cannot be removed now goes with the temporary folder.
  }
}

}  // namespace

archive_ptr OriginalFile::Open(StoreAccess access) {
  archive_ptr archive = rux::fs::open_archive(path_, ModeFor(access));
  if (!archive) return nullptr;

  const std::optional<os::FileVersion> present = rux::archive::file_version(*archive);
  if (!present || (version_ && *version_ != *present)) return nullptr;
  version_ = present;
  return archive;
}

archive_ptr OriginalFile::Store(iarchive& zip) {
  archive_ptr archive = rux::fs::replace_file(path_, zip, Predecessor());
  if (!archive && errno == EEXIST) rux::raise<FileChangedErr>(kChangedMeanwhile, os::DescribeFailure(path_));
  if (!archive) rux::raise<FileCreateErr>(kCannotCreate, os::DescribeFailure(path_));
  // A version that cannot be read becomes one that no file has.
  version_ = rux::archive::file_version(*archive).value_or(os::FileVersion());
  return archive;
}

std::optional<os::FileVersion> OriginalFile::Predecessor() const {
  if (version_ != os::FileVersion()) return version_;
  // The last store could not look at its file, which by now is the one that is there, if any.
  const std::optional<os::EntryStatus> present = os::Status(path_);
  return present ? std::optional(present->version) : std::nullopt;
}

WorkingCopy::WorkingCopy(torvek::fs::IVfs& temporary_folder, iarchive* content)
    : temporary_folder_(temporary_folder) {
  MoveToNewFile(content);
}

WorkingCopy::~WorkingCopy() { Discard(temporary_folder_, path_); }

archive_ptr WorkingCopy::Open(StoreAccess access) {
  return temporary_folder_.openArchive(path_, ModeFor(access), open_flags::must_exist);
}

archive_ptr WorkingCopy::Store(iarchive& zip) { return MoveToNewFile(&zip); }

archive_ptr WorkingCopy::MoveToNewFile(iarchive* content) {
  rux::string spare;
  archive_ptr archive =
      torvek::fs::make_temp_file(temporary_folder_, kCopyPrefix, TemporaryFolder::kWorkingCopies, {}, &spare);

  // The spare is the new file until that is complete, and the old one from then on.
  const rux::scope_exit remove_spare([&] { Discard(temporary_folder_, spare); });
  if (content && rux::archive::copy_archive(*content, *archive) != content->query_random()->size()) {
    rux::raise<FileCreateErr>(kCannotCopy);
  }
  path_.swap(spare);
  return archive;
}

}  // namespace quorvane::platform::assets
