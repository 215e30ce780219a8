/*
 * Presents a package that another file system stores under URI-encoded names as a plain tree.
 * Calls encode the caller's path and forward it, and listings decode the stored names on the way
 * back. Folder and link properties are kept in memory: the constructor reads them, successful
 * calls and setOption() change them, and flush() writes them out as parts. Properties change only
 * after the underlying operation has succeeded, so a failed call leaves both sides in step.
 */
#include "calyxon4/storage/qel_fs.h"

#include <optional>
#include <utility>

#include "calyxon4/services/uri.h"
#include "calyxon4/storage/name_tables.h"
#include "calyxon4/storage/package_part_reader.h"
#include "calyxon4/storage/package_part_writer.h"
#include "platform/core/path_names.h"
#include "rux/common/path.h"
#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using namespace torvek::fs;

/// The path in the underlying file system; nothing if it names a part.
std::optional<rux::string> StoredPath(std::string_view path) {
  // The encoded form is tested, since that is the name under which the entry would be stored.
  rux::string stored = UriEncodePath(path);
  return IsUserPath(stored) ? std::optional(std::move(stored)) : std::nullopt;
}

/// Walks a listing of the underlying file system, and answers the decoded names of the users' entries.
class OpcFsIterator {
 public:
  using Position = rux::range<VfsNode>::iterator;

  // Moves to the first visible entry at once, so a fresh iterator can be dereferenced unless it
  // equals the end.
  OpcFsIterator(const Position& position, const Position& end, QelFs* owner)
      : node_{{}, owner}, position_(position), end_(end) {
    SkipReservedParts();
  }

  const VfsNode& operator*() const { return node_; }

  void operator++() {
    ++position_;
    SkipReservedParts();
  }

  // Positions alone decide, as `node_` may still hold a skipped name once the end is reached.
  bool operator==(const OpcFsIterator& other) const { return position_ == other.position_; }

 private:
  /// Also skips what does not decode to a single name: a path made with it could lead back to its own folder.
  void SkipReservedParts() {
    // Stays where it is if the entry there is visible, so operator++ has to step before it calls
    // this.
    for (; position_ != end_; ++position_) {
      node_.path = UriDecodePath(position_->path);
      if (!node_.path.empty() && rux::fs::is_filename(node_.path) && IsUserPath(node_.path)) return;
    }
  }

  VfsNode node_;
  Position position_;
  Position end_;
};

}  // namespace

QelFs::QelFs(IVfs* underlying, rux::string resource)
    : VfsBase(std::move(resource)), underlying_(underlying), properties_(ReadPackageParts(*underlying)) {
  // A package that already has properties for its root folder keeps them.
  if (!properties_.FindNode("")) properties_.InitPackageProperties();
}

fs_error QelFs::removeEntry(std::string_view path) {
  if (const fs_error refusal = check_removable(*this, path); refusal != fs_ok) return refusal;
  // listChildren() leaves parts out, so a folder that holds only parts gets past this test. Those
  // parts still lie in the underlying folder, which is why the removal below is recursive. An
  // empty path is refused later, so a root with visible entries answers fs_dir_not_empty, provided
  // that check_removable() let it through.
  if (!listChildren(path).empty()) return fs_dir_not_empty;
  if (path.empty()) return fs_invalid_path;
  const fs_error result = recursive_remove(*underlying_, UriEncodePath(path));
  if (result == fs_ok) properties_.Erase(path);
  return result;
}

fs_error QelFs::makeDirectory(std::string_view path) {
  // A folder that is too deep to hold its own parts would make every flush fail.
  if (core::PathNames(path).size() >= kMaxPathDepth) return fs_invalid_path;
  const std::optional<rux::string> stored = StoredPath(path);
  // A path that names a part never reaches the underlying file system; it is refused as invalid.
  const fs_error result = stored ? underlying_->makeDirectory(*stored) : fs_invalid_path;
  if (result == fs_ok) properties_.InitDirectoryProperties(path);
  return result;
}

rux::archive::archive_ptr QelFs::openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) {
  const std::optional<rux::string> stored = StoredPath(path);
  rux::archive::archive_ptr file = stored ? underlying_->openArchive(*stored, mode, flag) : nullptr;
  if (file) properties_.InitFileProperties(path);
  return file;
}

fs_error QelFs::copyFrom(std::string_view source, std::string_view destination) {
  // Tested before the base class starts, so no copy is begun towards the name of a part.
  return StoredPath(destination) ? VfsBase::copyFrom(source, destination) : fs_invalid_path;
}

fs_error QelFs::truncateFile(std::string_view path, std::uint64_t size) {
  const std::optional<rux::string> stored = StoredPath(path);
  return stored ? underlying_->truncateFile(*stored, size) : fs_invalid_path;
}

void QelFs::flush() {
  // An underlying file system that gives no answer to this option counts as writable.
  const rux::any read_only = underlying_->getOption(VfsOptionId::kReadOnly, {});
  if (!read_only.empty() && rux::any_cast<bool>(read_only)) return;
  // The parts go first, so that the flush below covers them too. If writing them throws, that
  // flush is not reached.
  WritePackageParts(*this, properties_, *underlying_);
  underlying_->flush();
}

rux::range<VfsNode> QelFs::listChildren(std::string_view path) {
  const rux::range<VfsNode> stored = underlying_->listChildren(UriEncodePath(path));
  return {OpcFsIterator(stored.begin(), stored.end(), this), OpcFsIterator(stored.end(), stored.end(), this)};
}

VfsEntryState QelFs::entryState(std::string_view path) {
  const std::optional<rux::string> stored = StoredPath(path);
  VfsEntryState entry = stored ? underlying_->entryState(*stored) : VfsEntryState{{}, state_not_found};
  // Replaces the stored name and the underlying owner, so that whoever uses the node comes back
  // through this class with a decoded path. This is done for a missing entry too.
  entry.node = {rux::string(path), this};
  return entry;
}

rux::any QelFs::getOption(VfsOptionId id, const rux::any& argument) {
  const auto* key = rux::any_cast<rux::option_key>(&argument);
  // An unknown option, a key of another type and a property that is not set all give the same
  // empty answer.
  if (!key || (id != kNodePropertyOption && id != kLinkPropertyOption)) return {};
  const rux::option_value* value = id == kNodePropertyOption
                                       ? properties_.FindNodeProperty(key->path, key->name)
                                       : properties_.FindLinkProperty(key->path, key->name);
  return value ? rux::any(*value) : rux::any();
}

rux::any QelFs::setOption(VfsOptionId id, const rux::any& argument, const rux::any* value) {
  const auto* key = rux::any_cast<rux::option_key>(&argument);
  const auto* property = rux::any_cast<rux::option_value>(value);
  // Empty means that the argument or the value has the wrong type, whereas false below means that
  // there is no such folder.
  if (!key || !property) return {};
  if (id != kNodePropertyOption) {
    properties_.SetLinkProperty(key->path, key->name, *property);
    return rux::any(true);
  }
  const bool is_folder = entryState(key->path).is_dir();
  if (is_folder) properties_.SetNodeProperty(key->path, key->name, *property);
  return rux::any(is_folder);
}

}  // namespace quorvane::platform::assets
