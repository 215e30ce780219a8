/*
 * Converts between lists and the single text of an attribute. EscapeListItem and SplitSchemaList
 * must agree on the special characters, or items would not survive the round trip.
 */
#include "calyxon4/assets/schema_list.h"

#include "calyxon4/services/number_text.h"

namespace quorvane::platform::assets {
namespace {

constexpr char kEscape = '\\';

constexpr bool EndsItem(char c) { return c == ',' || c == '|'; }

}  // namespace

std::string EscapeListItem(std::string_view item) {
  std::string escaped;
  escaped.reserve(item.size());
  for (const char c : item) {
    // The escape character is escaped as well, or an item ending in it would swallow the separator
    // after it.
    if (c == kEscape || EndsItem(c)) escaped += kEscape;
    escaped += c;
  }
  return escaped;
}

std::string JoinSchemaList(std::span<const rux::string> items) {
  std::string text;
  for (const rux::string& item : items) {
    // Compares addresses, so a later item equal to the first still gets its comma.
    if (&item != &items.front()) text += ',';
    text += EscapeListItem(item);
  }
  return text;
}

std::vector<rux::string> SplitSchemaList(std::string_view text) {
  std::vector<rux::string> items;
  std::string item;
  bool escaped = false;
  for (const char c : text) {
    if (escaped) {
      item += c;
      escaped = false;
    } else if (c == kEscape) {
      escaped = true;
    } else if (EndsItem(c)) {
      items.emplace_back(std::string_view(item));
      item.clear();
    } else {
      item += c;
    }
  }
  // The last item has no separator after it: "a\,b|c" gives "a,b" and "c", and "a," gives "a" and
  // an empty item.
  items.emplace_back(std::string_view(item));
  return items;
}

std::vector<double> ParseNumberList(std::string_view text) {
  std::vector<double> numbers;
  for (const rux::string& item : SplitSchemaList(text)) numbers.push_back(StringToNumber<double>(item));
  return numbers;
}

}  // namespace quorvane::platform::assets
