#pragma once

#include <string_view>

#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Marks a value that names a file inside the library's package; the path in the package follows.
inline constexpr std::string_view kAssetUriPrefix = "qel:?asset=/";

constexpr bool HasAssetUriPrefix(std::string_view text) { return text.starts_with(kAssetUriPrefix); }

/// What follows the prefix; empty if `text` does not have it.
rux::string StripAssetUriPrefix(std::string_view text);

/// Escapes what a URI's path may not hold; '/' stays. Throws as rux::Utf8ToWide if `path` is not UTF-8.
rux::string UriEncodePath(std::string_view path);

/// The inverse of UriEncodePath. Text that was never encoded passes unchanged.
rux::string UriDecodePath(std::string_view text);

/// Percent-encodes `text` and raises every ASCII letter of the result, escaped or not.
rux::string PercentEncodeUpper(std::string_view text);

}  // namespace quorvane::platform::assets
