#pragma once

#include <string_view>

#include "quorvane/platform/core/string.h"
#include "rux/common/string.h"

// Between the host's strings and the UTF-8 text used inside. Every conversion ends at the first zero byte.
namespace quorvane::platform::assets {

using core::string::IString;
using core::string::UTF8String;
using core::string::WideString;

rux::string Utf8StringToRux(const UTF8String& text);

/// The UTF-8 form of `text`, whatever its own encoding.
rux::string IStringToRux(const IString& text);

UTF8String RuxToUtf8String(std::string_view text);
WideString RuxToWideString(std::string_view text);

/// Replaces the content of `target`, which keeps its own encoding.
void AssignRuxToIString(std::string_view text, IString& target);

/// Assigns `*text`; false, with `target` unchanged, if `text` is null.
bool AssignIfFound(const rux::string* text, IString& target);

}  // namespace quorvane::platform::assets
