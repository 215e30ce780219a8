#include "calyxon4/storage/resource_names.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "calyxon4/services/number_text.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/name_tables.h"
#include "platform/core/unicode.h"
#include "rux/common/path.h"
#include "rux/common/string_builder.h"
#include "rux/common/tokenizer.h"
#include "rux/torvek/vfs/file_tree.h"
#include "rux/torvek/vfs/zip_file_header.h"

namespace quorvane::platform::assets {
namespace {

struct NameParts {
  std::string_view stem;
  std::string_view extension;
};

/// Without a `separator`, all of `name` is the stem.
NameParts SplitAtLast(std::string_view name, char separator) {
  const std::size_t at = name.rfind(separator);
  if (at == std::string_view::npos) return {name, {}};
  return {name.substr(0, at), name.substr(at + 1)};
}

rux::string EscapeHash(std::string_view file_name) { return rux::replace_all(file_name, "#", "%23"); }

/// A zip holds the length of an entry's name in 16 bits.
constexpr std::size_t kLongestEntryName = 0xFFFF;

/// The folders of a resource besides those of its asset's name: the root, the resources, the property and the
/// index of the element.
constexpr std::size_t kResourceFolderLevels = 4;

/// Whether every byte of `text` belongs to a character. A surrogate counts as one, as it does for the
/// package.
bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const core::unicode::Character character = core::unicode::FirstCharacter(text);
    if (character.status != core::unicode::Status::kOk) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

/// Whether the name is empty between two '/' or at either end. The package, like other tools, would put the
/// files of "a//b", "/a" or "a/" where those of "a/b" or "a" go.
bool HasEmptyName(std::string_view asset_name) {
  return asset_name.empty() || asset_name.front() == '/' || asset_name.back() == '/' ||
         asset_name.find("//") != std::string_view::npos;
}

/// The shortest entry of a file of an asset, but for the asset's name: a root, the resources folder, a
/// property, an index and the file, each of one character where it has a choice.
constexpr std::size_t kShortestEntryBesidesName =
    std::string_view("x").size() + kResourcesFolder.size() + std::string_view("//x/0/x").size();

/// Percent-encoding makes three bytes of one at most.
constexpr std::size_t kMostEncodedBytesPerByte = 3;

/// Whether the shortest entry of a file of the asset has a name that a zip can hold, once the package has
/// encoded the asset's name in it.
bool FitsEntryNames(std::string_view asset_name) {
  const auto fits = [](std::size_t name_size) {
    return name_size <= kLongestEntryName - kShortestEntryBesidesName;
  };
  // Encoding takes time, and only a name near the limit needs it.
  return fits(asset_name.size() * kMostEncodedBytesPerByte) || fits(UriEncodePath(asset_name).size());
}

/// The longer of the parts in every folder, which encoding leaves as they are.
constexpr std::size_t kLongestFolderPart = std::max(kCorePart.size(), kConnectionsPart.size());

/// An entry name in which `asset_name` stands as the package encodes it, as far as that decides where other
/// tools extract the entry: of what the encoding changes, only '%' and '\' could count there.
std::string EntryNameForJudging(std::string_view asset_name) {
  std::string entry = "x/";
  for (const char c : asset_name) {
    if (c == '%') {
      entry += "%25";
    } else if (c == '\\') {
      entry += "%5C";
    } else {
      entry += c;
    }
  }
  return entry + "/x";
}

}  // namespace

rux::string ResourcePlace::Uri() const { return kAssetUriPrefix + folder + "/" + link_name; }

bool CanHoldResourcesOf(std::string_view asset_name) {
  if (!IsUtf8(asset_name) || HasEmptyName(asset_name)) return false;
  std::size_t levels = kResourceFolderLevels;
  for (const std::string_view name : rux::token_range(asset_name, '/')) {
    if (name == "." || name == ".." || !IsUserPath(name)) return false;
    ++levels;
  }
  if (levels >= torvek::fs::kMaxPathDepth) return false;
  return FitsEntryNames(asset_name) && torvek::fs::is_contained_name(EntryNameForJudging(asset_name));
}

bool CanHoldEntriesOf(const ResourcePlace& place, std::size_t room) {
  const auto fits = [room](std::size_t file_size, std::size_t folder_size) {
    const std::size_t longest =
        std::max(file_size, folder_size + std::string_view("/").size() + kLongestFolderPart);
    return room <= kLongestEntryName && longest <= kLongestEntryName - room;
  };
  // Encoding takes time, and only a place near the limit needs it.
  return fits(place.file.size() * kMostEncodedBytesPerByte, place.folder.size() * kMostEncodedBytesPerByte) ||
         fits(UriEncodePath(place.file).size(), UriEncodePath(place.folder).size());
}

rux::string StoredResourceName(std::string_view file_name) {
  const rux::string escaped = EscapeHash(file_name);
  const NameParts parts = SplitAtLast(escaped, '.');
  if (parts.extension.empty()) return escaped;
  return rux::string(parts.stem) + "_" + parts.extension;
}

ResourcePlace CurrentResourcePlace(std::string_view root_path, std::string_view owner_name,
                                   std::string_view property_name, std::uint64_t index,
                                   std::string_view stored_name) {
  rux::string_builder path;
  path << root_path << kResourcesFolder << '/' << owner_name << '/' << property_name << '/'
       << ToDecimalString(index);
  const rux::string folder = path.str();
  return {folder, folder + "/" + stored_name, rux::string(stored_name)};
}

ResourcePlace LegacyResourcePlace(std::string_view root_path, std::string_view owner_name,
                                  std::uint64_t index, std::string_view file_name) {
  const rux::string folder = LegacyRootFolder(root_path) + kLegacyResourcesFolder + "/" + owner_name;
  const rux::string prefix = ToDecimalString(index) + "_";
  const rux::string escaped = EscapeHash(file_name);
  const NameParts parts = SplitAtLast(escaped, '.');
  return {folder, folder + "/" + prefix + parts.stem + "." + parts.extension,
          prefix + StoredResourceName(file_name)};
}

std::vector<rux::string> LegacyStreamPaths(std::string_view package_path) {
  const std::string_view name = rux::fs::last_name(package_path);
  const rux::string folder(package_path.substr(0, package_path.size() - name.size()));
  const NameParts parts = SplitAtLast(name, '_');
  const ExportName decoded = ExportName::OfResource(name);
  return {
      folder + parts.stem + "." + parts.extension, folder + decoded.stem + "." + decoded.extension,
      folder + name + ".",  // a file without extension
      folder + name,        // a file whose name ends with the '.'
  };
}

ExportName ExportName::OfResource(std::string_view package_path) {
  const NameParts parts = SplitAtLast(rux::fs::last_name(package_path), '_');
  // Decoding more than these two could bring back a '/'.
  return {rux::replace_all(rux::replace_all(parts.stem, "%23", "#"), "%26", "&"),
          rux::string(parts.extension)};
}

ExportName ExportName::OfLocalFile(std::string_view path) {
  const NameParts parts = SplitAtLast(rux::fs::last_name(path), '.');
  return {rux::string(parts.stem), rux::string(parts.extension)};
}

rux::string ExportName::FileName(std::uint32_t number) const {
  rux::string_builder name;
  name << stem;
  if (number != 0) name << '(' << ToDecimalString(number) << ')';
  if (!extension.empty()) name << '.' << extension;
  return name.str();
}

}  // namespace quorvane::platform::assets
