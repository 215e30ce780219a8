/*
 * Converts between UTF-8 and UTF-16, appending to builders. The two functions at the end wrap this
 * to return whole strings.
 */
#include "rux/common/string_algo/utf8.h"

#include "platform/core/unicode.h"

namespace rux::utf8 {
namespace {

namespace unicode = quorvane::platform::core::unicode;

constexpr const char* kSource = "torvek/rux/common/string_algo/utf8";
constexpr throw_site kInputExhausted{kSource, 59};
constexpr throw_site kOutOfRange{kSource, 136};
constexpr throw_site kMalformed{kSource, 229};

}  // namespace

void check_input(bool exhausted) {
  if (exhausted) raise<no_enough_utf8_input>(kInputExhausted);
}

// Goes character by character, so what came before a bad sequence is already in out when this
// throws.
void decode(std::string_view text, wstring_builder& out) {
  while (!text.empty()) {
    const unicode::Character character = unicode::FirstCharacter(text);
    // Text that ends inside a character gets its own exception type, so this test must come before
    // the general one.
    check_input(character.status == unicode::Status::kTruncated);
    if (character.status != unicode::Status::kOk) raise<invalid_utf8_code>(kMalformed);
    // A code above U+FFFF becomes two units.
    out.append(unicode::EncodeUtf16(character.code));
    text.remove_prefix(character.length);
  }
}

void encode(std::u16string_view text, string_builder& out) { out.append(unicode::ToUtf8(text)); }

void encode(char32_t code, string_builder& out) {
  // The range is checked before out is touched, so a refused code leaves the builder as it was.
  if (code > unicode::kLastCode) raise<unicode_out_range>(kOutOfRange, "rux::utf8::encode");
  out.append(unicode::EncodeUtf8(code));
}

}  // namespace rux::utf8

namespace rux {

wstring Utf8ToWide(std::string_view text) {
  wstring_builder units;
  utf8::decode(text, units);
  return units.str();
}

string WideToUtf8(std::u16string_view text) {
  string_builder bytes;
  utf8::encode(text, bytes);
  return bytes.str();
}

}  // namespace rux
