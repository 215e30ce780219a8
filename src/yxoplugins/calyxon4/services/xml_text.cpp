/*
 * Checks that a string can stand in an XML document and escapes it for writing. Escaping checks
 * the whole string first, so text that fails raises an exception before any output is built.
 */
#include "calyxon4/services/xml_text.h"

#include "platform/core/unicode.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {
namespace {

namespace unicode = core::unicode;

constexpr rux::throw_site kUnwritableText{"xmlhandler", 140};

bool IsXmlCharacter(char32_t code) {
  // Of the codes below U+0020 only three pass: 0x09 is accepted, 0x0B is refused.
  if (code < U' ') return code == U'\t' || code == U'\n' || code == U'\r';
  return !unicode::IsSurrogate(code) && code != U'\uFFFE' && code != U'\uFFFF';
}

}  // namespace

bool IsValidXmlText(std::string_view text) {
  while (!text.empty()) {
    const unicode::Character character = unicode::FirstCharacter(text);
    if (character.status != unicode::Status::kOk || !IsXmlCharacter(character.code)) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

rux::string EscapeXmlText(std::string_view text) {
  if (!IsValidXmlText(text)) {
    rux::raise<xml_malformed_ex>(kUnwritableText, "The text cannot be written as xml.");
  }
  rux::string_builder escaped;
  // Going byte by byte cannot split a character: the escaped ones are ASCII, and in UTF-8 the
  // bytes of longer sequences are 0x80 or above.
  for (const char c : text) {
    switch (c) {
      case '&': escaped << "&amp;"; break;
      case '<': escaped << "&lt;"; break;
      case '>': escaped << "&gt;"; break;
      case '"': escaped << "&quot;"; break;
      default: escaped << c;
    }
  }
  return escaped.str();
}

}  // namespace quorvane::platform::assets
