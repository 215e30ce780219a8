#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/archives.h"
#include "rux/torvek/vfs/in_memory.h"
#include "rux/torvek/vfs/vfs.h"
#include "rux/torvek/vfs/zip.h"

namespace test {

/// Makes the file hold `content`, with the directories on the way. Throws if that is refused.
inline void Put(torvek::fs::IVfs& fs, std::string_view path, std::string_view content) {
  const rux::archive::archive_ptr file = torvek::fs::open_archive_create_dirs(fs, path);
  if (!file) throw std::runtime_error("cannot write " + std::string(path));
  file->query_writer()->truncate(0);
  WriteText(*file, content);
}

/// The whole file. Throws if it does not open.
inline std::string Get(torvek::fs::IVfs& fs, std::string_view path) {
  const auto file = fs.openArchive(path, rux::fs::open_mode::read, rux::fs::open_flags::must_exist);
  if (!file) throw std::runtime_error("cannot read " + std::string(path));
  return ContentOf(*file);
}

/// The names in a directory, in the order of its listing.
inline std::vector<std::string> NamesIn(torvek::fs::IVfs& fs, std::string_view path = "") {
  std::vector<std::string> names;
  for (const torvek::fs::VfsNode& node : fs.listChildren(path)) names.emplace_back(node.path.view());
  return names;
}

/// `depth` times `name`, with '/' between them.
inline std::string NestedPath(std::size_t depth, const std::string& name = "d") {
  std::string path = name;
  while (--depth > 0) path += '/' + name;
  return path;
}

/// A writable zip file system with its package and its cache in memory.
struct MemoryZip {
  explicit MemoryZip(std::string_view bytes = {}) : package(MemoryArchive(bytes)) {}

  /// The package after a commit.
  std::string Committed() {
    fs.flush();
    return ContentOf(*package);
  }

  rux::archive::archive_ptr package;
  torvek::fs::InMemory cache{"cache"};
  torvek::fs::ZipFs fs{package.get(), &cache, "zip", /*commit_on_close=*/false};
};

}  // namespace test
