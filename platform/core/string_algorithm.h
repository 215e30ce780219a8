#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "quorvane/platform/core/string.h"

namespace quorvane::platform::core::string::StringAlgorithm {

/// Percent-encodes the UTF-8 bytes of a path, with upper-case digits. Only ASCII letters, digits and "-._/[]"
/// stay as they are. The results name the entries of packages, so the rule never changes.
UTF8String UriEncode(std::u16string_view path);

/// The inverse of UriEncode(). It also takes text that was never encoded: malformed escapes, "%00" and
/// escapes that do not form UTF-8 stay as they are, and so does '+' unless `plus_is_blank`.
WideString UriDecode(std::string_view text, bool plus_is_blank);

/// Percent-encodes all bytes of `text` but ASCII letters, digits and "-._~", and answers the length of the
/// result. A `buffer` whose `size` exceeds that length receives the result and a terminator; it may be null.
std::size_t PercentEncode(const char* text, std::size_t length, char* buffer, std::size_t size);

/// Answers the number of bytes that `text` stands for, and writes them to `output` if they fit. White space
/// is skipped and padding is optional; any other text that is not Base64 stands for no bytes.
std::size_t DecodeBase64(std::string_view text, std::span<std::uint8_t> output = {});

}  // namespace quorvane::platform::core::string::StringAlgorithm
