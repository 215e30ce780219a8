#include "quorvane/platform/core/string.h"

#include <algorithm>

#include "platform/core/byte_order.h"
#include "platform/core/unicode.h"

namespace quorvane::platform::core::string {
namespace {

template <class Unit>
std::basic_string_view<Unit> UpToZero(std::basic_string_view<Unit> text) {
  return text.substr(0, text.find(Unit{}));
}

}  // namespace

std::string IString::toUTF8() const {
  std::string scratch;
  return std::string(UpToZero(viewUTF8(scratch)));
}

UTF8String::UTF8String(const char* text) : text_(text ? text : "") {}

UTF8String::UTF8String(std::string_view text) : text_(UpToZero(text)) {}

UTF8String::UTF8String(const IString& other) : text_(other.toUTF8()) {}

void UTF8String::set(const IString& other) {
  std::string scratch;
  text_ = UpToZero(other.viewUTF8(scratch));
}

UTF8String UTF8String::substr(std::size_t position, std::size_t count) const {
  return UTF8String(view().substr(std::min(position, length()), count));
}

bool UTF8String::operator<(const UTF8String& other) const {
  return CompareSignedBytes(text_, other.text_) < 0;
}

WideString::WideString(const char16_t* text) : text_(text ? text : u"") {}

WideString::WideString(std::u16string_view text) : text_(UpToZero(text)) {}

WideString::WideString(const IString& other) : text_(unicode::ToUtf16(other.toUTF8())) {}

void WideString::set(const IString& other) { *this = WideString(other); }

std::string_view WideString::viewUTF8(std::string& scratch) const { return scratch = unicode::ToUtf8(text_); }

}  // namespace quorvane::platform::core::string
