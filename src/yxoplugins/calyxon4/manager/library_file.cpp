#include "calyxon4/manager/library_file.h"

#include <cerrno>
#include <utility>

#include "calyxon4/manager/library_file_errors.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "platform/os/system_failure.h"
#include "rux/common/fsutility.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

void ReportUnlockableName(std::string_view path) {
  ReportError("Cannot lock the asset library for writing: the name of its file has more than ",
              os::LockFile::LongestGuardedName(path), " bytes.");
}

}  // namespace

LibraryFile::LibraryFile(Place place, LibraryOpenMode mode, StoreAccess access)
    : place_(std::move(place)), mode_(mode), access_(access), file_writable_(!IsReadOnlyFile(path())) {
  if (access == StoreAccess::kReadWrite && !CreateLockFile()) rux::raise<FileCreateErr>(kLockedAtOpening);

  if (IsWorkingCopy()) {
    file_ = MakeWorkingCopy();
    if (!file_) rux::raise<FileCreateErr>(kCannotCopy);
  } else {
    file_ = std::make_unique<OriginalFile>(path());
  }
  Load(*file_);
}

LibraryFile::LibraryFile(Place place, LibraryOpenMode mode, const rux::string& identifier,
                         EmbedOption embed_option)
    : place_(std::move(place)), mode_(mode), access_(StoreAccess::kReadWrite), file_writable_(true) {
  if (!CreateLockFile()) rux::raise<FileCreateErr>(kLockedAtCreation);

  if (IsWorkingCopy()) {
    file_ = std::make_unique<WorkingCopy>(place_.manager.GetTempFs(), nullptr);
  } else {
    file_ = std::make_unique<OriginalFile>(path());
    if (!rux::fs::open_archive(path(), rux::fs::open_mode::read_write, rux::fs::open_flags::must_not_exist)) {
      rux::raise<FileCreateErr>(kCannotCreate);
    }
  }

  rux::scope_exit remove_file([&] {
    if (!IsWorkingCopy()) rux::fs::remove(path());
  });
  loaded_ = std::make_unique<LoadedPackage>(place_, *file_, identifier, embed_option);
  remove_file.dismiss();
}

LibraryFile::~LibraryFile() { ReleaseLock(); }

bool LibraryFile::Save() {
  if (access_ != StoreAccess::kReadWrite) {
    return Refuse("Cannot save an asset library that is open for reading.");
  }
  if (IsReadOnlyFile(path())) return Refuse("Cannot save the asset library: its file is read-only.");
  if (!loaded().Commit()) return false;
  if (!IsWorkingCopy()) return true;

  rux::scope_exit allow_repeating([&] { engine().AllowRepeatedCommit(); });
  if (!rux::fs::replace_file(path(), loaded().archive())) {
    return Refuse("Cannot save the asset library to ", os::DescribeFailure(path()));
  }
  allow_repeating.dismiss();
  return true;
}

bool LibraryFile::ReopenForWriting() {
  file_writable_ = !IsReadOnlyFile(path());
  if (!file_writable_ || !loaded_ || !CreateLockFile()) return false;
  if (!loaded_->Reopen(StoreAccess::kReadWrite)) {
    lock_.reset();
    return false;
  }
  access_ = StoreAccess::kReadWrite;
  return true;
}

bool LibraryFile::ReopenReadOnly() {
  if (!loaded_ || !loaded_->Reopen(StoreAccess::kReadOnly)) return false;
  access_ = StoreAccess::kReadOnly;
  ReleaseLock();
  return true;
}

bool LibraryFile::Reload() {
  file_writable_ = !IsReadOnlyFile(path());
  if (!IsWorkingCopy()) return false;
  std::unique_ptr<PackageFile> copy = MakeWorkingCopy();
  if (!copy) return false;

  // The new engine needs the name of the old one's namespace, so the old one has to go first.
  const Previous previous = Unload();
  try {
    Load(*copy);
  } catch (...) {
    Restore(previous);
    throw;
  }
  file_ = std::move(copy);
  if (previous.shared_asset_locale) engine().EnableSharedAsset(true, *previous.shared_asset_locale);
  return true;
}

LoadedPackage& LibraryFile::loaded() const {
  if (!loaded_) rux::raise<FileOpenErr>(kCannotOpen);
  return *loaded_;
}

std::unique_ptr<PackageFile> LibraryFile::MakeWorkingCopy() const {
  torvek::fs::IVfs& temporary_folder = place_.manager.GetTempFs();
  const rux::archive::archive_ptr original = rux::fs::open_archive(path(), rux::fs::open_mode::read);
  return original ? std::make_unique<WorkingCopy>(temporary_folder, original.get()) : nullptr;
}

bool LibraryFile::CreateLockFile() {
  if (!IsWorkingCopy()) return true;
  if (lock_) return false;
  lock_ = os::LockFile::Acquire(path());
  if (!lock_ && errno == ENAMETOOLONG) ReportUnlockableName(path());
  return lock_.has_value();
}

void LibraryFile::ReleaseLock() {
  if (lock_) {
    lock_.reset();
  } else {
    os::LockFile::RemoveStale(path());
  }
}

void LibraryFile::Load(PackageFile& file) {
  loaded_ = std::make_unique<LoadedPackage>(place_, file, access_);
  if (engine().IsLegacyMaterialLibrary()) ConvertLegacyLibrary();
}

void LibraryFile::ConvertLegacyLibrary() {
  if (access_ == StoreAccess::kReadWrite) return loaded_->ConvertLegacyLayout();
  if (!ReopenForWriting()) return;

  // However the conversion ends, and even if its layers have to stay, a reader keeps no right to save.
  const rux::scope_exit give_back([&] {
    access_ = StoreAccess::kReadOnly;
    lock_.reset();
  });
  loaded_->ConvertLegacyLayout();
  ReopenReadOnly();
}

LibraryFile::Previous LibraryFile::Unload() {
  if (!loaded_) return {};
  Previous previous;
  previous.identifier = engine().GetRootPath();
  if (loaded_->archive().query_random()->size() == 0) previous.never_saved = engine().GetEmbedOption();
  if (engine().IsSharedAssetEnabled()) previous.shared_asset_locale = engine().GetSharedAssetLocale();

  engine().Close();
  loaded_.reset();
  return previous;
}

void LibraryFile::Restore(const Previous& previous) {
  loaded_.reset();
  rux::scope_exit unload([&] { loaded_.reset(); });
  if (previous.never_saved) {
    loaded_ = std::make_unique<LoadedPackage>(place_, *file_, previous.identifier, *previous.never_saved);
  } else {
    Load(*file_);
  }
  unload.dismiss();
  if (previous.shared_asset_locale) engine().EnableSharedAsset(true, *previous.shared_asset_locale);
}

}  // namespace quorvane::platform::assets
