#include "rux/common/fsutility.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <boost/filesystem/directory.hpp>

#include "platform/os/file_system.h"
#include "platform/os/replace_file.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/copy.h"
#include "rux/common/buffer.h"
#include "rux/common/file_archive.h"
#include "rux/common/string_builder.h"
#include "rux/common/tokenizer.h"

namespace rux::fs {
namespace {

namespace os = quorvane::platform::os;

constexpr std::size_t kBytesPerWrite = 256 * 1024;

/// The default one is the end of every listing.
class file_iterator {
 public:
  file_iterator() = default;
  explicit file_iterator(std::string_view folder) : dir_(std::string(folder)) {}

  const string& operator*() const { return name_.assign(dir_->path().filename().native()); }
  void operator++() { ++dir_; }
  bool operator==(const file_iterator& other) const { return dir_ == other.dir_; }

 private:
  boost::filesystem::directory_iterator dir_;
  mutable string name_;
};

fs_error result_of(bool succeeded) { return succeeded ? fs_ok : fs_failed; }

file_state state_of(os::EntryKind kind) {
  if (kind == os::EntryKind::kFile) return state_file;
  return kind == os::EntryKind::kFolder ? state_dir : state_other;
}

// With a '/' behind it, the name of a link would stand for its target.
std::string_view without_tail_slashes(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  return path;
}

bool is_real_folder(std::string_view path) {
  const std::optional<os::EntryStatus> status = os::LinkStatus(path);
  return status && status->kind == os::EntryKind::kFolder;
}

/// As normalize(), but a relative path may still climb out of the current folder.
string normalize_keeping_parents(std::string_view path) {
  if (path.starts_with('/')) return normalize(path);
  string_builder parents;
  std::size_t depth = 0;
  for (const std::string_view component : token_range(path, '/')) {
    if (component != "..") {
      if (component != ".") ++depth;
    } else if (depth > 0) {
      --depth;
    } else {
      parents << "../";
    }
  }
  return parents.view() + normalize(path);
}

fs_error ensure_dir(std::string_view path) {
  // Looking again afterwards also accepts a folder that another process has just made.
  if (!exists(path) && create_dir(path) == fs_ok) return fs_ok;
  const file_state found = state(path).state;
  if (found == state_not_found) return fs_failed;
  return found == state_dir ? fs_ok : fs_invalid_path;
}

bool write_whole(archive::iarchive& content, os::File& file) {
  archive::random& position = *content.query_random();
  const std::uint64_t size = position.size();
  position.seek(0);
  buffer chunk;
  for (std::uint64_t offset = 0; offset < size; offset += chunk.size()) {
    chunk.set_size(std::min<std::uint64_t>(size - offset, kBytesPerWrite));
    if (archive::block_read(*content.query_reader(), chunk) != chunk.size()) {
      // The content ended early, which no system call calls a failure.
      errno = EIO;
      return false;
    }
    if (!file.WriteAt(offset, chunk)) return false;
  }
  return true;
}

}  // namespace

fstate state(std::string_view path) {
  fstate result{remove_tail_slash(string(path))};
  if (const std::optional<os::EntryStatus> status = os::Status(path == "/" ? path : result.path.view())) {
    result.state = state_of(status->kind);
    result.size = status->size;
  }
  return result;
}

bool exists(std::string_view path) { return state(path).state != state_not_found; }

fs_error remove(std::string_view path) { return result_of(os::RemoveEntry(without_tail_slashes(path))); }

fs_error create_dir(std::string_view path) {
  if (os::CreateFolder(path)) return fs_ok;
  // The reason is the folder's, not that of looking for it afterwards.
  const int reason = errno;
  const bool is_taken = exists(path);
  errno = reason;
  return is_taken ? fs_already_exists : fs_failed;
}

fs_error truncate(std::string_view path, std::uint64_t size) {
  std::optional<os::File> file = os::File::Open(path, os::Access::kReadWrite);
  return result_of(file && file->Truncate(size));
}

archive::archive_ptr open_archive(std::string_view path, open_mode mode, open_flags flags) {
  using namespace archive;
  try {
    if (has_mode(mode, open_mode::read_write)) return make_archive<file_read_write_archive>(path, flags);
    if (has_mode(mode, open_mode::write)) return make_archive<file_write_archive>(path, flags);
    if (has_mode(mode, open_mode::read)) return make_archive<file_read_archive>(path);
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

archive::archive_ptr open_archive_create_dirs(std::string_view path, open_mode mode, open_flags flags) {
  if (recursive_create_dir(dir_filename(path)) != fs_ok) return nullptr;
  return open_archive(path, mode, flags);
}

fs_error copy(std::string_view from, std::string_view to) {
  const archive::archive_ptr source = open_archive(from, open_mode::read);
  if (!source) return fs_cannot_open;
  const archive::archive_ptr target = open_archive(to, open_mode::write, open_flags::open_or_create);
  if (!target) return fs_cannot_open;
  try {
    return result_of(archive::copy_archive(*source, *target) == source->query_sequence()->size());
  } catch (const exception&) {
    return fs_failed;
  }
}

archive::archive_ptr replace_file(std::string_view path, archive::iarchive& content,
                                  const std::optional<os::FileVersion>& predecessor) {
  const auto write = [&](os::File& file) { return write_whole(content, file); };
  const std::uint64_t size = content.query_random()->size();
  std::optional<os::File> file = os::ReplaceFile(path, {size, write}, predecessor);
  if (!file) return nullptr;
  return archive::make_archive<archive::file_read_write_archive>(path, open_flags{}, std::move(*file), size);
}

range<string> children(std::string_view path) {
  if (state(path).state != state_dir) return {};
  return {file_iterator(path), file_iterator()};
}

fs_error recursive_remove(std::string_view path) {
  const string root(without_tail_slashes(path));
  if (!is_real_folder(root)) return remove(root);

  // Each folder comes after its parent, so backwards they are empty when their turn comes.
  std::vector<string> folders{root};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const string prefix = append_tail_slash(folders[i]);
    for (const string& name : children(prefix)) {
      const string child = prefix + name;
      if (is_real_folder(child)) {
        folders.push_back(child);
      } else {
        remove(child);
      }
    }
  }
  for (; folders.size() > 1; folders.pop_back()) remove(folders.back());
  return remove(root);
}

fs_error recursive_create_dir(std::string_view path) {
  const string whole = normalize_keeping_parents(path);
  for (const std::string_view component : token_range(whole, '/')) {
    const fs_error result = ensure_dir({whole.data(), component.data() + component.size()});
    if (result != fs_ok) return result;
  }
  return fs_ok;
}

}  // namespace rux::fs
