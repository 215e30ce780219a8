#pragma once

#include <memory>

#include "calyxon4/manager/package_file.h"
#include "calyxon4/storage/general_library.h"
#include "calyxon4/storage/qel_fs.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// The layers between a package file and its assets: the open file, the zip with its extraction cache, the
/// package file system and the storage engine. The manager and the file must outlive it.
class LoadedPackage {
 public:
  /// Where the engine belongs, and what the layers call their package.
  struct Place {
    StorageContext& manager;
    torvek::Namespace parent;
    rux::string path;
  };

  /// Loads the library in `file`. Throws FileOpenErr, or whatever a layer finds wrong.
  LoadedPackage(const Place& place, PackageFile& file, StoreAccess access);

  /// Lays out a new library over the empty `file`, which stays empty until the first Commit(). Throws
  /// FileCreateErr, or QelFsErr for an identifier that cannot name the library's folder.
  LoadedPackage(const Place& place, PackageFile& file, const rux::string& identifier,
                EmbedOption embed_option);

  ~LoadedPackage();

  GeneralLibrary& engine() const { return *engine_; }

  /// The file as it was opened or last stored.
  rux::archive::iarchive& archive() const;

  /// Commits the engine and stores the package in the file. False comes with a report of the reason. After
  /// false or an exception the file is as it was and the call can be repeated.
  bool Commit();

  /// Stores a legacy material library, which must be open for writing, in the current layout. The file stays
  /// as it is if not all of the library can be converted, and if this throws.
  void ConvertLegacyLayout();

  /// Opens the file anew under the same engine. False, with nothing changed, if that fails or the file does
  /// not hold what the engine last wrote.
  bool Reopen(StoreAccess access);

 private:
  class Zip;

  /// How the content of the package file system stands to the file.
  enum class Content {
    kStored,
    kUnstored,
    kHalfConverted,  ///< Some of the legacy folder is left. Stored so, it would hide the converted library.
  };

  void Flush();

  PackageFile& file_;
  std::unique_ptr<Zip> zip_;
  QelFs package_;
  std::unique_ptr<GeneralLibrary> engine_;
  Content content_;
};

}  // namespace quorvane::platform::assets
