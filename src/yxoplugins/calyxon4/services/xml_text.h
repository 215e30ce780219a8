#pragma once

#include <string_view>

#include "rux/common/exception.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

struct xml_malformed_ex : rux::exception {};

/// Whether XML 1.0 can hold `text`: well-formed UTF-8 without U+FFFE, U+FFFF and control characters other
/// than tab, line feed and carriage return.
bool IsValidXmlText(std::string_view text);

/// `text` for use as content or in a double-quoted attribute: '&', '<', '>' and '"' become references.
/// Throws xml_malformed_ex unless IsValidXmlText(text), since the document could never be read again.
rux::string EscapeXmlText(std::string_view text);

}  // namespace quorvane::platform::assets
