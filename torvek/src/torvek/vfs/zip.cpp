/*
 * Presents a zip package as a file system. Loading reads the central directory into a tree of
 * headers, while an entry's data is opened on demand from the package or the cache. Changes stay
 * outside the package until commit() writes a complete new zip and then replaces the old content
 * with it. Headers hold places within one particular zip, so the headers and the archive they are
 * read from have to be switched together. The package and the cache are not owned and must outlive
 * this object.
 */
#include "rux/torvek/vfs/zip.h"

#include <algorithm>
#include <vector>

#include "rux/common/archive/copy.h"
#include "rux/common/archive/memory.h"
#include "rux/common/archive/multiplex.h"
#include "rux/common/scope_exit.h"
#include "rux/torvek/vfs/errors.h"
#include "rux/torvek/vfs/open_rules.h"
#include "rux/torvek/vfs/vfs.h"
#include "rux/torvek/vfs/zip_entry.h"
#include "rux/torvek/vfs/zip_file_header.h"

namespace torvek::fs {
namespace {

using namespace rux::archive;

constexpr const char* kSource = "torvek/src/torvek/vfs/zip";
constexpr rux::throw_site kNestedTooDeeply{kSource, 361};
constexpr rux::throw_site kDuplicateName{kSource, 367};
constexpr rux::throw_site kUnsafeName{kSource, 369};
constexpr rux::throw_site kPackageCutShort{kSource, 421};

/// A UTF-8 name, and the fastest deflation.
constexpr std::uint16_t kNewFileFlags = 0x0806;

/// A path that ends in '/' names a directory, so no file is created by it: other tools would take the entry
/// for a directory and drop its data.
bool names_directory(std::string_view path) { return path.ends_with('/'); }

/// Opens the entry for writing, and notes that it may change for as long as the result lives.
std::shared_ptr<iarchive> open_for_writing(file_header& header, entry_sources sources) {
  // Writers of one entry share a single archive for as long as one of them lives. The header keeps
  // only a weak reference, so it doesn't hold the archive open itself.
  std::shared_ptr<iarchive> file = header.writers.lock();
  if (!file) file = open_data(header, sources);
  header.writers = file;
  header.dirty = true;
  return file;
}

void collect_file_headers(const FileNode<std::unique_ptr<file_header>>& node,
                          std::vector<file_header*>& headers) {
  // Directories are passed over, so a zip written from this list contains file entries only.
  if (node.is_file()) headers.push_back(node.data.get());
  for (const auto& [name, child] : node.children) collect_file_headers(*child, headers);
}

/// Makes a file of a loaded directory entry that has nothing below it, as other tools take it for one.
void turn_into_empty_file(FileNode<std::unique_ptr<file_header>>& node, iarchive& package) {
  node.type = state_file;
  // The type is kept in both the node and its header, and the two must agree. load() checks the
  // layout of files only, so the check it skipped for this entry is made up for here.
  node.data->type = state_file;
  check_entry_layout(*node.data, package);
}

/// Writes the entries as a whole zip, and answers their headers as they are in there.
std::vector<file_header> write_zip(const std::vector<file_header*>& headers, entry_sources sources,
                                   iarchive& zip) {
  std::vector<file_header> written;
  written.reserve(headers.size());
  // Works on copies, so the headers in the tree still describe the old package if writing fails
  // midway.
  for (const file_header* header : headers) write_local_entry(written.emplace_back(*header), sources, zip);

  writer& out = *zip.query_writer();
  // The central directory starts where the last local entry ends. If that is at 1000 and the
  // directory ends at 1150, the end record gets a size of 150 and an offset of 1000.
  const std::uint64_t directory_offset = zip.query_sequence()->offset();
  for (const file_header& header : written) write_central_file_header(header, out);
  write_end_central_dir(out, written.size(), zip.query_sequence()->offset() - directory_offset,
                        directory_offset);
  return written;
}

}  // namespace

ZipFs::ZipFs(iarchive* package, IVfs* cache, rux::string resource, bool commit_on_close)
    : VfsBase(std::move(resource)),
      package_(package),
      cache_(*cache),
      read_only_(package->query_writer() == nullptr),
      commit_on_close_(commit_on_close) {
  // An empty package is a new zip and has no central directory to read.
  if (package_->query_random()->size() > 0) load();
}

ZipFs::~ZipFs() {
  try {
    if (commit_on_close_) flush();
  } catch (...) {
    // A destructor has nobody to tell. Whoever needs to know flushes first.
  }
}

fs_error ZipFs::removeEntry(std::string_view path) {
  if (read_only_) return fs_read_only;
  if (const fs_error refusal = check_removable(*this, path); refusal != fs_ok) return refusal;
  const fs_error result = private_::remove(*private_::locate(tree_, path));
  // The cached copy goes only once the node is gone, so a refused removal keeps the data.
  if (result == fs_ok) remove_from_cache(path, cache_);
  return result;
}

fs_error ZipFs::makeDirectory(std::string_view path) {
  return read_only_ ? fs_read_only : private_::make_directory(tree_, path);
}

archive_ptr ZipFs::openArchive(std::string_view path, VfsOpenMode mode, VfsOpenFlag flag) {
  Node* node = private_::locate(tree_, path);
  if (!private_::may_open(node, mode, flag, read_only_)) return nullptr;
  if (!node) node = create_file(path);
  const auto access = private_::access_of(mode);
  if (!node || !access) return nullptr;

  file_header& header = *node->data;
  // Reading leaves the header unmarked, so merely opening a file doesn't make it count as changed.
  if (access == view_access::read) return multiplex_owner(open_data(header, sources()), *access);
  archive_ptr view = multiplex_owner(open_for_writing(header, sources()), *access);
  // Comes after the view is made, so a failed opening leaves the old time in place.
  header.dos_time = kStampWhenWritten;
  return view;
}

fs_error ZipFs::copyFrom(std::string_view source, std::string_view destination) {
  if (read_only_) return fs_read_only;
  // Refused here, before the source is opened, because create_file would not make such an entry
  // anyway.
  if (names_directory(destination) && !private_::locate(tree_, destination)) return fs_invalid_path;
  return VfsBase::copyFrom(source, destination);
}

fs_error ZipFs::truncateFile(std::string_view path, std::uint64_t size) {
  if (read_only_) return fs_read_only;
  const Node* node = private_::locate(tree_, path);
  if (!node) return fs_not_found;
  if (!node->is_file()) return fs_not_a_file;
  // The archive is released at the end of this statement unless another writer holds it; the dirty
  // mark stays for the next commit.
  open_for_writing(*node->data, sources())->query_writer()->truncate(size);
  return fs_ok;
}

void ZipFs::flush() {
  if (!read_only_) commit();
}

rux::range<VfsNode> ZipFs::listChildren(std::string_view path) {
  return private_::list_children(tree_, path, this);
}

VfsEntryState ZipFs::entryState(std::string_view path) {
  const Node* node = private_::locate(tree_, path);
  VfsEntryState entry{{rux::string(path), this}, node ? node->type : state_not_found};
  if (entry.is_file()) {
    // Once an entry is cached, the cache holds its current content, and the size in the header may
    // be out of date.
    entry.size = node->data->cached ? cache_.entryState(path).size : node->data->uncompressed_size;
  }
  return entry;
}

rux::any ZipFs::getOption(VfsOptionId id, const rux::any& /*argument*/) {
  if (id == VfsOptionId::kReadOnly) return rux::any(read_only_);
  return id == VfsOptionId::kCommitOnClose ? rux::any(commit_on_close_) : rux::any();
}

rux::any ZipFs::setOption(VfsOptionId id, const rux::any& argument, const rux::any* /*value*/) {
  if (id != VfsOptionId::kCommitOnClose) return {};
  commit_on_close_ = rux::any_cast<bool>(argument);
  return rux::any(true);
}

// Runs in the constructor, so an exception from a malformed entry means that no file system comes
// into being.
void ZipFs::load() {
  rux::buffer bytes;
  const std::size_t count = load_central_directory(*package_, bytes);
  buffer_in directory(bytes);
  std::vector<Node*> folders_by_attribute;
  for (std::size_t i = 0; i < count; ++i) {
    auto header = std::make_unique<file_header>();
    read_central_file_header(directory, *header);
    if (header->type == state_file) check_entry_layout(*header, *package_);
    // Numbers the entries in package order, so that commit() can write them back in that order.
    header->sequence = next_sequence_++;
    Node* node = add_loaded(std::move(header));
    // Whether such an entry is really a folder can't be told until the last entry is read, so it
    // is only noted here.
    if (node && is_folder_by_attribute_alone(*node->data)) folders_by_attribute.push_back(node);
  }
  check_end_of_directory(directory);
  // The entries below such a folder may come before or after it.
  for (Node* node : folders_by_attribute) {
    if (node->children.empty()) turn_into_empty_file(*node, *package_);
  }
}

ZipFs::Node* ZipFs::add_loaded(std::unique_ptr<file_header> header) {
  // True for a name that is empty or made of slashes only, which stands for the root of the tree.
  const bool names_root = header->name.view().find_first_not_of('/') == std::string_view::npos;
  // The root is there already, so a directory entry for it adds nothing. A file entry of that name
  // goes on and fails the type check below.
  if (names_root && header->type == state_dir) return nullptr;

  Node* node =
      names_root ? &tree_ : private_::create(tree_, header->name, header->type, /*createParents=*/true);
  if (!node) rux::raise<archive_runtime_error>(kNestedTooDeeply, "an entry is nested too deeply");
  // A parent made on the way to a deeper entry has no data yet, so its own directory entry may
  // still fill it in. Data already present means the name came twice; a different type means a
  // file and a directory share the name.
  if (node->data || node->type != header->type) {
    rux::raise<duplicated_file_name>(kDuplicateName, header->name);
  }
  if (!is_contained_name(header->name)) {
    rux::raise<archive_runtime_error>(kUnsafeName, "an entry has an unsafe name: ", header->name);
  }
  node->data = std::move(header);
  return node;
}

ZipFs::Node* ZipFs::create_file(std::string_view path) {
  if (names_directory(path)) return nullptr;
  Node* node = private_::create(tree_, path, state_file, /*createParents=*/false);
  if (!node) return nullptr;
  // From here on the node is in the tree without usable content, so an exception in the steps
  // below has to take it out again.
  rux::scope_exit drop_node([node] { private_::remove(*node); });

  node->data = std::make_unique<file_header>();
  file_header& header = *node->data;
  header.flags = kNewFileFlags;
  header.method = kMethodDeflated;
  header.name.assign(path);
  // Continues the numbering from load(), so new files are written behind the loaded ones.
  header.sequence = next_sequence_++;
  // Opened once while the guard is still armed, so that a failure shows now and not at the first
  // use of the file.
  open_data(header, sources());

  drop_node.dismiss();
  return node;
}

// The order of steps decides what survives a failure: the new zip is written in full before the
// package or the headers in the tree are touched.
void ZipFs::commit() {
  std::vector<file_header*> headers;
  collect_file_headers(tree_, headers);
  // The walk follows the tree, so the order of loading and creation has to be restored.
  std::ranges::sort(headers, {}, &file_header::sequence);

  rux::string path;
  archive_ptr zip = make_temp_file(cache_, "TMP", "", VfsOpenFlag::must_not_exist, &path);
  // The archive keeps the bytes, so nothing is left in the cache however this ends.
  cache_.removeEntry(path);
  std::vector<file_header> written = write_zip(headers, sources(), *zip);

  // written has the same order as headers, so equal positions belong to the same entry.
  const auto adopt_headers = [&] {
    for (std::size_t i = 0; i < headers.size(); ++i) *headers[i] = std::move(written[i]);
  };
  if (replacer_) {
    // If the replacer throws, the headers have not been adopted yet and still fit the old package.
    package_ = &replacer_(*zip);
    adopt_headers();
  } else {
    // Adopted before the package is overwritten, because the entries are read from the new zip
    // from then on.
    adopt_headers();
    overwrite_package(std::move(zip));
  }
  // Reached only when the package is whole again, so entries can be read from it once more.
  unsaved_zip_.reset();
}

void ZipFs::overwrite_package(archive_ptr zip) {
  // From the first byte written to the last, the entries are whole only in the new zip.
  unsaved_zip_ = std::move(zip);
  const std::uint64_t size = unsaved_zip_->query_sequence()->size();
  // When the copy falls short or throws, unsaved_zip_ is kept. The entries then stay readable from
  // it, and a later flush can write the package again.
  if (copy_archive(*unsaved_zip_, *package_) != size) rux::raise<archive_io_fatal_error>(kPackageCutShort);
}

// The unsaved zip takes precedence, because while it exists the package may be only partly
// overwritten and the headers describe the new zip.
entry_sources ZipFs::sources() const { return {unsaved_zip_ ? *unsaved_zip_ : *package_, cache_}; }

}  // namespace torvek::fs
