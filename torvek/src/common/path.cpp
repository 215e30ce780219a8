/*
 * Edits paths as plain text, without asking the file system. Forward slashes separate components
 * here, so text with backslashes goes through to_rux_path first. The splitting functions return
 * one part and write the other through a pointer that may be null.
 */
#include "rux/common/path.h"

#include <algorithm>
#include <vector>

#include "rux/common/string_builder.h"
#include "rux/common/tokenizer.h"

namespace rux::fs {
namespace {

bool is_dots(std::string_view component) { return component == "." || component == ".."; }

std::string_view root_of(std::string_view path) {
  if (path.starts_with("//")) return "//";
  return path.starts_with('/') ? "/" : "";
}

}  // namespace

string append_tail_slash(const string& path) { return path.view().ends_with('/') ? path : path + "/"; }

// Takes off a single slash: "a//" becomes "a/", and "/" becomes empty.
string remove_tail_slash(const string& path) {
  return path.view().ends_with('/') ? string(path.view().substr(0, path.size() - 1)) : path;
}

// Resolves dots by text alone: "a/./b/../c" becomes "a/c". A ".." with nothing left to remove is
// dropped, so "../a" becomes "a".
string normalize(std::string_view path) {
  std::vector<std::string_view> segments;
  bool names_folder = false;
  for (const std::string_view component : token_range(path, '/')) {
    if (!is_dots(component)) {
      segments.push_back(component);
    } else if (component == ".." && !segments.empty()) {
      segments.pop_back();
    }
    // The last component decides. One that is dots stands for a folder, so "a/b/.." gives "a/"
    // with its slash kept.
    names_folder = is_dots(component) || path.ends_with('/');
  }

  string_builder text;
  text << root_of(path);
  for (const std::string_view segment : segments) text << segment << '/';
  // With no segments left, the text is just the root, whose slash must stay.
  const bool drops_slash = !names_folder && !segments.empty();
  return string(text.view().substr(0, text.size() - (drops_slash ? 1 : 0)));
}

bool is_normalized(std::string_view path) {
  const token_range components(path, '/');
  return std::none_of(components.begin(), components.end(), is_dots);
}

bool is_filename(std::string_view path) { return path.find('/') == std::string_view::npos; }

string to_rux_path(std::string_view path) { return replace_all(path, "\\", "/"); }

string to_native_path(std::string_view path) { return to_rux_path(path); }

// "a/b" gives "a" and writes "b"; "/a" gives an empty folder, and so does a path without a slash.
string dir_filename(std::string_view path, string* file) {
  const std::size_t slash = path.rfind('/');
  const bool has_folder = slash != std::string_view::npos;
  string folder(has_folder ? path.substr(0, slash) : "");
  if (file) file->assign(has_folder ? path.substr(slash + 1) : path);
  return folder;
}

string ext_filename(std::string_view path, string* stem) { return split_at_last(path, '.', stem); }

string split_at_last(std::string_view path, char mark, string* head) {
  const std::size_t position = path.rfind(mark);
  string tail(position == std::string_view::npos ? "" : path.substr(position + 1));
  // Without the mark, position is npos and the head is the whole path; "a.tar.gz" split at '.'
  // gives "gz" and head "a.tar".
  if (head) head->assign(path.substr(0, position));
  return tail;
}

}  // namespace rux::fs
