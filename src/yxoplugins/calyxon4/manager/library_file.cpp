#include "calyxon4/manager/library_file.h"

#include <cerrno>
#include <exception>
#include <string_view>
#include <utility>

#include "calyxon4/manager/library_file_errors.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "platform/os/system_failure.h"
#include "rux/common/fsutility.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

using Obstacle = KnownFile::Obstacle;

constexpr std::string_view kWrittenElsewhere =
    "Cannot save the library while another program is writing its file.";
constexpr std::string_view kChangedElsewhere =
    "Cannot save the library: another program has changed its file since it was opened or saved.";

Refusal RefuseSaving(Obstacle obstacle) {
  return Refuse(obstacle == Obstacle::kWriter ? kWrittenElsewhere : kChangedElsewhere);
}

void ReportUnlockableName(std::string_view path) {
  ReportError("Cannot lock the asset library for writing: the name of its file has more than ",
              os::LockFile::LongestGuardedName(path), " bytes.");
}

}  // namespace

LibraryFile::LibraryFile(Place place, LibraryOpenMode mode, StoreAccess access)
    : place_(std::move(place)), mode_(mode), access_(access), file_writable_(!IsReadOnlyFile(path())) {
  if (access == StoreAccess::kReadWrite && !CreateLockFile()) rux::raise<FileCreateErr>(kLockedAtOpening);

  if (IsWorkingCopy()) {
    file_ = MakeWorkingCopy(known_);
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
  KnowLoadedFile();
}

LibraryFile::~LibraryFile() { ReleaseLock(); }

bool LibraryFile::Save() {
  if (access_ != StoreAccess::kReadWrite) {
    return Refuse("Cannot save an asset library that is open for reading.");
  }
  if (IsReadOnlyFile(path())) return Refuse("Cannot save the asset library: its file is read-only.");
  LoadedPackage& package = loaded();
  std::optional<os::ReplacementLock> turn;
  if (const Obstacle obstacle = TakeTurn(turn); obstacle != Obstacle::kNone) return RefuseSaving(obstacle);
  if (!IsWorkingCopy()) {
    // A file that was gone at the look may have been made again since.
    try {
      if (!package.Commit()) return false;
    } catch (const FileChangedErr&) {
      return RefuseSaving(Obstacle::kChange);
    }
    KnowLoadedFile();
    return true;
  }

  if (!package.Commit()) return false;
  rux::scope_exit allow_repeating([&] { engine().AllowRepeatedCommit(); });
  const rux::archive::archive_ptr saved = rux::fs::replace_file(path(), package.archive(), turn->file());
  if (!saved && errno == EEXIST) return RefuseSaving(Obstacle::kChange);
  if (!saved) return Refuse("Cannot save the asset library to ", os::DescribeFailure(path()));
  allow_repeating.dismiss();
  known_ = KnownFile::Of(*saved);
  return true;
}

bool LibraryFile::ReopenForWriting() {
  file_writable_ = !IsReadOnlyFile(path());
  if (!file_writable_ || !loaded_ || !CreateLockFile()) return false;
  // However the reopening fails, the lock goes again.
  rux::scope_exit give_back([&] { lock_.reset(); });
  // A copy of an older file would undo, when it is saved, what was saved since.
  if (IsWorkingCopy() && !IsCopyOfTheFile()) return false;
  if (!loaded_->Reopen(StoreAccess::kReadWrite)) return false;
  give_back.dismiss();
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
  KnownFile copied;
  std::unique_ptr<PackageFile> copy = MakeWorkingCopy(copied);
  if (!copy) return false;

  // The new engine needs the name of the old one's namespace, so the old one has to go first. A conversion
  // while loading needs to know which file the new copy is of.
  const Previous previous = Unload();
  const KnownFile known_before = std::exchange(known_, copied);
  try {
    Load(*copy);
  } catch (...) {
    known_ = known_before;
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

std::unique_ptr<PackageFile> LibraryFile::MakeWorkingCopy(KnownFile& copied) const {
  torvek::fs::IVfs& temporary_folder = place_.manager.GetTempFs();
  const rux::archive::archive_ptr original = rux::fs::open_archive(path(), rux::fs::open_mode::read);
  if (!original) return nullptr;
  // Known before copying: a file that changes meanwhile must not pass for the one copied.
  copied = KnownFile::Of(*original);
  return std::make_unique<WorkingCopy>(temporary_folder, original.get());
}

bool LibraryFile::CreateLockFile() {
  if (!IsWorkingCopy()) return !os::LockFile::IsHeld(path());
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

bool LibraryFile::IsCopyOfTheFile() const {
  try {
    std::optional<os::ReplacementLock> turn;
    return TakeTurn(turn) == Obstacle::kNone;
  } catch (const std::exception&) {
    // A file that cannot be looked at cannot be shown to be the one that was copied.
    return false;
  }
}

KnownFile::Obstacle LibraryFile::TakeTurn(std::optional<os::ReplacementLock>& turn) const {
  // A writer of a working copy holds the lock for as long as it is open; everyone else keeps out meanwhile.
  if (!lock_ && os::LockFile::IsHeld(path())) return known_.ObstacleWhileAnotherWrites(path());
  return known_.TakeTurn(path(), turn);
}

void LibraryFile::KnowLoadedFile() {
  if (!IsWorkingCopy()) known_ = KnownFile::Of(loaded().archive());
}

void LibraryFile::Load(PackageFile& file) {
  loaded_ = std::make_unique<LoadedPackage>(place_, file, access_);
  KnowLoadedFile();
  if (engine().IsLegacyMaterialLibrary()) ConvertLegacyLibrary();
}

void LibraryFile::ConvertLegacyLibrary() {
  // On its own file, the conversion replaces the library file, and needs its turn as a save does.
  std::optional<os::ReplacementLock> turn;
  const bool refused = !IsWorkingCopy() && TakeTurn(turn) != Obstacle::kNone;
  if (access_ == StoreAccess::kReadWrite) {
    if (refused) rux::raise<FileCreateErr>(kLockedAtOpening);
    loaded_->ConvertLegacyLayout();
    return KnowLoadedFile();
  }
  if (refused || !ReopenForWriting()) return;

  // However the conversion ends, and even if its layers have to stay, a reader keeps no right to save.
  const rux::scope_exit give_back([&] {
    access_ = StoreAccess::kReadOnly;
    lock_.reset();
  });
  loaded_->ConvertLegacyLayout();
  KnowLoadedFile();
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
