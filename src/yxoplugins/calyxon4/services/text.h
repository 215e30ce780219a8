#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "rux/common/string.h"

// Operations on names and other short texts. None of them depends on the host's locale.
namespace quorvane::platform::assets {

/// Whether `c` is a blank, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// Only the 26 ASCII letters change.
rux::string ToUpperAscii(std::string_view text);
rux::string ToLowerAscii(std::string_view text);

/// Removes ' ' only, not other white space.
rux::string TrimTrailingSpaces(std::string_view text);

/// The part of `text` between its leading and its trailing white space.
std::string_view TrimWhiteSpace(std::string_view text);

/// The non-empty pieces between ' ' characters. A zero byte is a piece of its own.
std::vector<rux::string> SplitAtSpaces(std::string_view text);

/// The index, or -1.
std::ptrdiff_t FindLastChar(std::string_view text, char c);
std::ptrdiff_t FindFirstUnderscore(std::string_view text);

/// The bytes [first, last), as far as there are any. Throws std::out_of_range if `first` lies beyond the end.
rux::string Substring(std::string_view text, std::size_t first, std::size_t last = std::string_view::npos);

/// Replaces every `from` by `to`. The result ends before its first zero byte.
rux::string ReplaceChar(std::string_view text, char from, char to);

/// The text of a UUID that was never used before.
rux::string NewUuidString();

/// Whether `name` is that of a property which selects a texture's map channel.
constexpr bool IsMapChannelName(std::string_view name) {
  return name == "texture_MapChannel" || name == "unifiedbitmap_MapChannel";
}

}  // namespace quorvane::platform::assets
