#include "calyxon4/services/text.h"

#include <algorithm>
#include <string>

#include "calyxon4/services/string_conversions.h"
#include "platform/core/uuid.h"
#include "rux/common/tokenizer.h"

namespace quorvane::platform::assets {
namespace {

/// Moves the letters of the alphabet that starts with `from` into the one that starts with `to`.
rux::string ChangeCase(std::string_view text, char from, char to) {
  constexpr int kLetters = 26;
  std::string changed(text);
  for (char& c : changed) {
    if (c >= from && c < from + kLetters) c = static_cast<char>(c - from + to);
  }
  return rux::string(changed);
}

std::ptrdiff_t ToIndex(std::size_t position) {
  return position == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(position);
}

}  // namespace

rux::string ToUpperAscii(std::string_view text) { return ChangeCase(text, 'a', 'A'); }

rux::string ToLowerAscii(std::string_view text) { return ChangeCase(text, 'A', 'a'); }

rux::string TrimTrailingSpaces(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return rux::string(text);
}

std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<rux::string> SplitAtSpaces(std::string_view text) {
  std::vector<rux::string> pieces;
  for (std::string_view piece : rux::token_range(text, ' ')) pieces.emplace_back(piece);
  return pieces;
}

std::ptrdiff_t FindLastChar(std::string_view text, char c) { return ToIndex(text.rfind(c)); }

std::ptrdiff_t FindFirstUnderscore(std::string_view text) { return ToIndex(text.find('_')); }

rux::string Substring(std::string_view text, std::size_t first, std::size_t last) {
  return rux::string(text.substr(first, std::max(first, last) - first));
}

rux::string ReplaceChar(std::string_view text, char from, char to) {
  std::string replaced(text);
  std::replace(replaced.begin(), replaced.end(), from, to);
  return replaced.c_str();
}

rux::string NewUuidString() { return Utf8StringToRux(core::QELUUID().uuid(/*braces=*/false)); }

}  // namespace quorvane::platform::assets
