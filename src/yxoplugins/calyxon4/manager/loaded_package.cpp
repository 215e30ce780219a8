/*
 * Stacks an engine on a package file system, on a zip, on an open file, and tracks in content_
 * whether the file holds what the upper layers do. Commit() and ConvertLegacyLayout() change the
 * package through the engine, then call Flush(), which marks it stored once that succeeds.
 * Reopen() puts a new zip beneath the same package and engine, and works only from the stored
 * state.
 */
#include "calyxon4/manager/loaded_package.h"

#include <exception>
#include <utility>

#include "calyxon4/manager/library_file_errors.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/library_paths.h"
#include "rux/common/scope_exit.h"
#include "rux/torvek/vfs/in_memory.h"
#include "rux/torvek/vfs/vfs.h"
#include "rux/torvek/vfs/zip.h"

namespace quorvane::platform::assets {
namespace {

using rux::archive::archive_ptr;
using rux::archive::iarchive;

constexpr char kOpeningCache[] = "library r/w";
constexpr char kCreationCache[] = "library create";

template <class Error>
archive_ptr OpenOrRaise(PackageFile& file, StoreAccess access, rux::throw_site site) {
  archive_ptr archive = file.Open(access);
  if (!archive) rux::raise<Error>(site);
  return archive;
}

}  // namespace

/// An open package file as a file system, whose flush replaces the file as a whole.
class LoadedPackage::Zip {
 public:
  // Must stay at one address, since the replacer captures this. Held by unique_ptr, it can be
  // swapped in Reopen() without being moved.
  Zip(PackageFile& file, archive_ptr archive, const char* cache_name, const rux::string& path)
      : archive_(std::move(archive)),
        cache_(cache_name),
        fs_(archive_.get(), &cache_, path, /*commit_on_close=*/false) {
    fs_.setPackageReplacer([this, &file](iarchive& zip) -> iarchive& {
      // If the store throws, archive_ keeps the old file open.
      archive_ = file.Store(zip);
      return *archive_;
    });
  }

  iarchive& archive() const { return *archive_; }
  torvek::fs::IVfs* fs() { return &fs_; }

 private:
  archive_ptr archive_;
  torvek::fs::InMemory cache_;
  torvek::fs::ZipFs fs_;
};

LoadedPackage::LoadedPackage(const Place& place, PackageFile& file, StoreAccess access)
    : file_(file),
      zip_(std::make_unique<Zip>(file, OpenOrRaise<FileOpenErr>(file, access, kCannotOpen), kOpeningCache,
                                 place.path)),
      package_(zip_->fs(), place.path),
      engine_(GeneralLibrary::Open(place.manager, package_, place.parent, access)),
      content_(Content::kStored) {
  engine_->SetMediaFolder(MediaFolderOf(place.path));
}

LoadedPackage::LoadedPackage(const Place& place, PackageFile& file, const rux::string& identifier,
                             EmbedOption embed_option)
    : file_(file),
      zip_(std::make_unique<Zip>(file,
                                 OpenOrRaise<FileCreateErr>(file, StoreAccess::kReadWrite, kCannotCreate),
                                 kCreationCache, place.path)),
      package_(zip_->fs(), place.path),
      engine_(GeneralLibrary::Create(place.manager, package_, place.parent, identifier, embed_option)),
      content_(Content::kUnstored) {
  engine_->SetMediaFolder(MediaFolderOf(place.path));
}

// Defaulted here, where Zip is complete, as unique_ptr needs to delete it.
LoadedPackage::~LoadedPackage() = default;

iarchive& LoadedPackage::archive() const { return zip_->archive(); }

bool LoadedPackage::Commit() {
  if (content_ == Content::kHalfConverted) {
    return Refuse(
        "Cannot save the asset library: its conversion from the legacy layout could not be completed.");
  }

  // A commit that refuses has written nothing; one that throws may have.
  const Content before = std::exchange(content_, Content::kUnstored);
  // If this throws, content_ stays kUnstored, so Reopen() refuses until a later commit is flushed.
  if (!engine_->Commit()) {
    content_ = before;
    return false;
  }
  Flush();
  return true;
}

void LoadedPackage::ConvertLegacyLayout() {
  if (!engine_->ConvertLegacyLayout()) return;
  // Set before the removal, which can stop midway: if it fails or throws, this state stays and
  // Commit() refuses.
  content_ = Content::kHalfConverted;
  if (torvek::fs::recursive_remove(package_, kLegacyFolder) != torvek::fs::fs_ok) return;
  content_ = Content::kUnstored;
  Flush();
}

bool LoadedPackage::Reopen(StoreAccess access) {
  if (content_ != Content::kStored) return false;
  try {
    archive_ptr archive = file_.Open(access);
    if (!archive) return false;
    auto zip = std::make_unique<Zip>(file_, std::move(archive), kOpeningCache, package_.resourcePath());

    package_.SetUnderlying(zip->fs());
    // Runs on either way out, before the local zip is destroyed. After the swap zip_ is the new
    // one, after an exception still the old one, so package_ is never left on the zip that goes.
    const rux::scope_exit settle([&] { package_.SetUnderlying(zip_->fs()); });
    engine_->ReopenPropertyStores(access);
    zip_.swap(zip);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void LoadedPackage::Flush() {
  // Takes effect only if the flush throws: the engine has done its part by then, but the file
  // lacks the result.
  rux::scope_exit allow_repeating([&] { engine_->AllowRepeatedCommit(); });
  package_.flush();
  allow_repeating.dismiss();
  content_ = Content::kStored;
}

}  // namespace quorvane::platform::assets
