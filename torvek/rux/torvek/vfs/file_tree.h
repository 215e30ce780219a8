#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/path_names.h"
#include "rux/common/exception.h"
#include "rux/common/iterator.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/errors.h"
#include "rux/torvek/vfs/ivfs.h"

namespace torvek::fs {

/// The most components that a path in a tree may have. It bounds every recursion over a package.
inline constexpr std::size_t kMaxPathDepth = 256;

/// A directory or regular file of the file systems that keep their entries in memory. A new one is a root.
template <class T>
struct FileNode {
  using Children = std::map<rux::string, std::unique_ptr<FileNode>, rux::name_less>;

  bool is_file() const { return type == state_file; }

  rux::string name;
  file_state type = state_dir;
  Children children;
  FileNode* parent = nullptr;
  T data{};
};

namespace private_ {

/// The node at `path`, or null. The empty path is the root, but a path of separators only is nothing.
template <class T>
FileNode<T>* locate(FileNode<T>& root, std::string_view path) {
  FileNode<T>* node = path.empty() ? &root : nullptr;
  for (const std::string_view name : quorvane::platform::core::PathNames(path)) {
    auto& children = (node ? *node : root).children;
    const auto child = children.find(name);
    if (child == children.end()) return nullptr;
    node = child->second.get();
  }
  return node;
}

template <class T>
FileNode<T>* add_child(FileNode<T>& parent, std::string_view name, file_state type) {
  auto child = std::make_unique<FileNode<T>>();
  child->name.assign(name);
  child->type = type;
  child->parent = &parent;
  const rux::string key = child->name;
  return parent.children.emplace(key, std::move(child)).first->second.get();
}

/// The node at `path`, which is made with `type` if it is missing and otherwise keeps its own. Null, with
/// nothing created, if the path has no component or more than kMaxPathDepth, or if a parent is missing and
/// `createParents` is false. Throws not_all_parent_are_dir.
template <class T>
FileNode<T>* create(FileNode<T>& root, std::string_view path, file_state type, bool createParents) {
  constexpr rux::throw_site kFileInPath{"torvek/src/torvek/vfs/file_tree", 163};
  const std::vector<std::string_view> names = quorvane::platform::core::PathNames(path);
  if (names.empty() || names.size() > kMaxPathDepth) return nullptr;

  FileNode<T>* node = &root;
  for (const std::string_view& name : names) {
    if (node->is_file()) rux::raise<not_all_parent_are_dir>(kFileInPath);
    const bool is_last = &name == &names.back();
    if (const auto child = node->children.find(name); child != node->children.end()) {
      node = child->second.get();
    } else if (is_last || createParents) {
      node = add_child(*node, name, is_last ? type : state_dir);
    } else {
      return nullptr;
    }
  }
  return node;
}

/// Destroys the node, unless it is the root or has children.
template <class T>
fs_error remove(FileNode<T>& node) {
  if (!node.parent) return fs_invalid_path;
  if (!node.children.empty()) return fs_dir_not_empty;
  auto& siblings = node.parent->children;
  siblings.erase(siblings.find(node.name));
  return fs_ok;
}

/// IVfs::makeDirectory for a tree.
template <class T>
fs_error make_directory(FileNode<T>& root, std::string_view path) {
  if (locate(root, path)) return fs_already_exists;
  return create(root, path, state_dir, false) ? fs_ok : fs_not_found;
}

/// Walks the children of one node in name order.
template <class T>
class FileNodeIterator {
 public:
  using Position = typename FileNode<T>::Children::const_iterator;

  FileNodeIterator(Position position, IVfs* fs) : position_(position), node_{{}, fs} {}

  const VfsNode& operator*() const {
    node_.path = rux::string(position_->first);
    return node_;
  }
  FileNodeIterator& operator++() {
    ++position_;
    return *this;
  }
  bool operator==(const FileNodeIterator& other) const { return position_ == other.position_; }

 private:
  Position position_;
  mutable VfsNode node_;
};

/// IVfs::listChildren for the tree of `fs`.
template <class T>
rux::range<VfsNode> list_children(FileNode<T>& root, std::string_view path, IVfs* fs) {
  const FileNode<T>* node = locate(root, path);
  if (!node) return {};
  return {FileNodeIterator<T>(node->children.begin(), fs), FileNodeIterator<T>(node->children.end(), fs)};
}

}  // namespace private_
}  // namespace torvek::fs
