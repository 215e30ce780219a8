/*
 * Supplies the shared empty strings, replacement of text and stream output.
 */
#include "rux/common/string.h"

#include <ostream>

#include "rux/common/never_destroyed.h"
#include "rux/common/string_builder.h"

namespace rux {

// Made on first use on the plain heap, whatever the default heap is then, and never destroyed, so
// the reference stays good during exit.
const string& empty_string() {
  static never_destroyed<string> empty(get_plain_heap());
  return *empty;
}

const wstring& empty_wstring() {
  static never_destroyed<wstring> empty(get_plain_heap());
  return *empty;
}

string replace_all(std::string_view source, std::string_view pattern, std::string_view replacement) {
  // An empty pattern is found at position 0 without consuming anything, so the loop would never
  // end.
  if (pattern.empty()) return string(source);
  string_builder result;
  for (auto found = source.find(pattern); found != std::string_view::npos; found = source.find(pattern)) {
    result << source.substr(0, found) << replacement;
    // The search resumes after the match, so replacements are not searched again: "aaa" with "aa"
    // replaced by "b" gives "ba".
    source.remove_prefix(found + pattern.size());
  }
  return result.append(source).str();
}

std::ostream& operator<<(std::ostream& out, const string& text) { return out << text.view(); }

}  // namespace rux
