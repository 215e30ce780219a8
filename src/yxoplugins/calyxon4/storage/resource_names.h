#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rux/common/string.h"

// How embedded files are named in a package, and again when they leave it.
namespace quorvane::platform::assets {

/// Where one embedded file lies in the package.
struct ResourcePlace {
  rux::string folder;
  rux::string file;       ///< The path of its stream.
  rux::string link_name;  ///< In the legacy layout this differs from the name of the stream.

  /// The value that refers to it.
  rux::string Uri() const;
};

/// Whether a zip can hold the names of the entries that a file at `place` brings into the package, once it
/// has encoded them, with `room` bytes to spare in each: that of the file and those of the parts that
/// describe its folder.
bool CanHoldEntriesOf(const ResourcePlace& place, std::size_t room);

/// `file_name` with "%23" for each '#', and '_' for the '.' before its extension: brick.jpg is brick_jpg.
rux::string StoredResourceName(std::string_view file_name);

/// Whether the package can hold the folders of the files embedded for an asset of that name, apart from those
/// of every other name: it is UTF-8, and the names between its '/' are not empty (nor at either end), neither
/// "." nor ".." nor those of the parts in which a package describes itself, and are not too many; and the
/// names of the entries of those files are ones that every tool extracts into its own folder (none of "." or
/// ".." where '\' separates too, also once percent-decoded).
bool CanHoldResourcesOf(std::string_view asset_name);

/// The place of the file called `stored_name` for element `index` of a property in the current layout.
ResourcePlace CurrentResourcePlace(std::string_view root_path, std::string_view owner_name,
                                   std::string_view property_name, std::uint64_t index,
                                   std::string_view stored_name);

/// The place of the local file called `file_name` for element `index` of any property in the legacy layout.
ResourcePlace LegacyResourcePlace(std::string_view root_path, std::string_view owner_name,
                                  std::uint64_t index, std::string_view file_name);

/// The streams that the package path of a legacy resource URI may stand for, the likeliest first.
std::vector<rux::string> LegacyStreamPaths(std::string_view package_path);

/// The name of an exported file, in the parts between which a number can go.
struct ExportName {
  /// For the file at the end of a path in the package, or of a local one; both with '/' separators.
  static ExportName OfResource(std::string_view package_path);
  static ExportName OfLocalFile(std::string_view path);

  /// "stem.extension" or, with a number above 0, "stem(number).extension"; no '.' without an extension.
  rux::string FileName(std::uint32_t number = 0) const;

  rux::string stem;
  rux::string extension;
};

}  // namespace quorvane::platform::assets
