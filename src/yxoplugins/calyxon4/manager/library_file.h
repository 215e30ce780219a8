#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "calyxon4/manager/known_file.h"
#include "calyxon4/manager/loaded_package.h"
#include "calyxon4/manager/package_file.h"
#include "platform/os/lock_file.h"
#include "platform/os/replacement_lock.h"

namespace quorvane::platform::assets {

enum class LibraryOpenMode : std::uint32_t {
  kInPlace = 0,      ///< On the library file itself, without a lock.
  kWorkingCopy = 1,  ///< On a copy in the temporary folder; a writer holds the lock.
};

/// Ties an open library to its file: the present access, the lock, the working copy and what is loaded.
class LibraryFile {
 public:
  using Place = LoadedPackage::Place;

  /// Opens the file, converting a legacy material library if it can. Throws FileCreateErr if the lock is held
  /// or no working copy can be made, and as LoadedPackage does.
  LibraryFile(Place place, LibraryOpenMode mode, StoreAccess access);

  /// Creates a library where there is no file yet. If it throws, there still is none.
  LibraryFile(Place place, LibraryOpenMode mode, const rux::string& identifier, EmbedOption embed_option);

  /// Saves nothing.
  ~LibraryFile();

  const rux::string& path() const { return place_.path; }
  bool IsWorkingCopy() const { return mode_ == LibraryOpenMode::kWorkingCopy; }

  /// As found at the opening, or by the last Reload() or ReopenForWriting().
  bool IsFileWritable() const { return file_writable_; }

  /// Throws FileOpenErr if a Reload() could load neither the file nor the previous copy.
  GeneralLibrary& engine() const { return loaded().engine(); }
  bool HasExternalReferences() const { return loaded_ && engine().HasExternalReferences(); }

  /// After false, which comes with a report of the reason, or an exception the library file is as it was,
  /// and the call can be repeated. Refuses while another program writes the file or once it has changed it.
  bool Save();

  /// After false, nothing has changed. A working copy of a file that has changed since is not reopened.
  bool ReopenForWriting();
  bool ReopenReadOnly();

  /// Replaces the working copy by a new one, and loads that. False, with nothing changed, if there is no
  /// working copy or the file cannot be opened. If loading throws, the previous copy is loaded again.
  bool Reload();

 private:
  /// What a reload has to know of the engine that it destroyed.
  struct Previous {
    rux::string identifier;
    std::optional<EmbedOption> never_saved;  ///< The option of a created library whose copy is still empty.
    std::optional<rux::string> shared_asset_locale;
  };

  LoadedPackage& loaded() const;

  /// Null if the library file cannot be opened; else `copied` becomes the file that is copied.
  std::unique_ptr<PackageFile> MakeWorkingCopy(KnownFile& copied) const;

  /// Answers whether the library may be written now. Only a working copy takes the lock for that; a library
  /// on its own file keeps out while another holds it. Reports a file name that leaves the lock file's name
  /// no room.
  bool CreateLockFile();
  void ReleaseLock();

  /// What stands against replacing the library file now; `turn` keeps other replacements off meanwhile.
  KnownFile::Obstacle TakeTurn(std::optional<os::ReplacementLock>& turn) const;
  /// Whether the library file is still the one that the working copy was copied from, and nobody else is
  /// replacing it. False also if that cannot be found out.
  bool IsCopyOfTheFile() const;

  /// On its own file, what is loaded is the library file.
  void KnowLoadedFile();

  void Load(PackageFile& file);
  void ConvertLegacyLibrary();
  Previous Unload();
  void Restore(const Previous& previous);

  const Place place_;
  const LibraryOpenMode mode_;
  StoreAccess access_;
  bool file_writable_;
  std::optional<os::LockFile> lock_;
  KnownFile known_;  ///< The library file as this object last read or wrote it.
  std::unique_ptr<PackageFile> file_;
  std::unique_ptr<LoadedPackage> loaded_;
};

}  // namespace quorvane::platform::assets
