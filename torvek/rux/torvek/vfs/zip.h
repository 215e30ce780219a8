#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "rux/common/iarchive.h"
#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/vfs_base.h"

namespace torvek::fs {

struct entry_sources;
struct file_header;

/// A zip package as a file system. An entry is extracted into a cache when it is first opened, and is read
/// and written there; nothing reaches the package before flush(). Directories are not stored, so an empty one
/// is lost. There is no zip64: at most 65535 entries and 4 GiB.
///
/// It is read-only (VfsOptionId::kReadOnly) if the package has no writer. Opening a damaged entry throws
/// archive_runtime_error, and creating one whose name a zip may not hold (is_contained_name()) throws
/// vfs_runtime_error. No file is created by a path that ends in '/'.
class ZipFs final : public VfsBase {
 public:
  /// Stores the finished `zip` for good, and answers the archive that is the package from now on: it holds
  /// the same bytes and is borrowed. On failure it throws and leaves the present package as it is.
  using PackageReplacer = std::function<rux::archive::iarchive&(rux::archive::iarchive& zip)>;

  /// Borrows both. `package` must read and seek; without a byte it is an empty zip. Extraction overwrites
  /// what `cache` holds under the same name, so two zips that are both in use need a cache each. Throws if
  /// the directory of the zip is damaged, if an entry's sizes or offset cannot be true, or if an entry has a
  /// name that other tools would extract outside their folder (archive_runtime_error).
  ZipFs(rux::archive::iarchive* package, IVfs* cache, rux::string resource, bool commit_on_close);

  /// Commits if VfsOptionId::kCommitOnClose is set, and ignores a failure of that.
  ~ZipFs() override;

  /// From now on a commit hands the new zip to `replacer` and does not overwrite the package.
  void setPackageReplacer(PackageReplacer replacer) { replacer_ = std::move(replacer); }

  fs_error removeEntry(std::string_view path) override;
  fs_error makeDirectory(std::string_view path) override;
  rux::archive::archive_ptr openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) override;
  fs_error copyFrom(std::string_view source, std::string_view destination) override;
  fs_error truncateFile(std::string_view path, std::uint64_t size) override;

  /// Commits, unless read-only: builds the whole zip in the cache, then stores it. Open archives stay usable.
  /// After an exception every entry is intact and the call can be repeated; the package is unchanged too,
  /// unless overwriting it was what failed.
  void flush() override;

  /// In the order of the names.
  rux::range<VfsNode> listChildren(std::string_view path) override;
  VfsEntryState entryState(std::string_view path) override;
  rux::any getOption(VfsOptionId id, const rux::any& argument) override;

  /// Only VfsOptionId::kCommitOnClose can be set, which answers true. Throws rux::bad_any_cast if `argument`
  /// holds no bool.
  rux::any setOption(VfsOptionId id, const rux::any& argument, const rux::any* value) override;

 private:
  /// Every file has a header, and so has a directory that the package lists.
  using Node = FileNode<std::unique_ptr<file_header>>;

  void load();
  /// The node that holds the header; null for a directory that names the root, which is dropped.
  Node* add_loaded(std::unique_ptr<file_header> header);
  Node* create_file(std::string_view path);
  void commit();
  void overwrite_package(rux::archive::archive_ptr zip);
  entry_sources sources() const;

  rux::archive::iarchive* package_;
  IVfs& cache_;
  PackageReplacer replacer_;
  rux::archive::archive_ptr unsaved_zip_;  ///< Stands in for a package that a failed commit half overwrote.
  Node tree_;
  std::uint64_t next_sequence_ = 0;
  const bool read_only_;
  bool commit_on_close_;
};

}  // namespace torvek::fs
