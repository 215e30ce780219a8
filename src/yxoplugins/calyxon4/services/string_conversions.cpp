#include "calyxon4/services/string_conversions.h"

#include <string>

namespace quorvane::platform::assets {

rux::string Utf8StringToRux(const UTF8String& text) { return rux::string(text.view()); }

rux::string IStringToRux(const IString& text) {
  std::string scratch;
  const std::string_view utf8 = text.viewUTF8(scratch);
  // The host may implement IString itself.
  return rux::string(utf8.substr(0, utf8.find('\0')));
}

UTF8String RuxToUtf8String(std::string_view text) { return UTF8String(text); }

WideString RuxToWideString(std::string_view text) { return WideString(RuxToUtf8String(text)); }

void AssignRuxToIString(std::string_view text, IString& target) { target.set(RuxToUtf8String(text)); }

bool AssignIfFound(const rux::string* text, IString& target) {
  if (text) AssignRuxToIString(*text, target);
  return text != nullptr;
}

}  // namespace quorvane::platform::assets
