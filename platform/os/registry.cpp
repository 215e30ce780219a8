/*
 * Looks a value up by reading the whole INI file anew at each call and scanning its lines once,
 * remembering whether the current section is the wanted one. A file that cannot be opened yields
 * empty text, which has no lines and so no value.
 */
#include "platform/os/registry.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/os/environment.h"
#include "platform/os/file.h"

namespace quorvane::platform::os {
namespace {

constexpr const char* kDefaultRegistry = "/etc/quorvane/registry.ini";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r";

std::string RegistryText() {
  const std::string path = EnvironmentVariable("CALYXON_REGISTRY").value_or(kDefaultRegistry);
  const std::optional<File> file = File::Open(path, Access::kRead);
  const std::optional<EntryStatus> status = file ? file->Status() : std::nullopt;
  if (!status) return {};

  std::vector<std::uint8_t> bytes(status->size);
  // Keeps only what was really read: the file may have shrunk since its size was taken, and a
  // failed read leaves nothing.
  bytes.resize(file->ReadAt(0, bytes).value_or(0));
  const std::string text(bytes.begin(), bytes.end());
  return text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

std::string_view Trim(std::string_view text) {
  // On a line of blanks the search finds nothing, so the prefix is capped at the whole length;
  // below, npos + 1 wraps to 0 and the result is empty.
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

char Fold(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '\\' ? '/' : c;
}

bool IsSameName(std::string_view written, std::string_view wanted) {
  return std::ranges::equal(Trim(written), wanted, {}, Fold, Fold);
}

}  // namespace

std::optional<std::string> ReadRegistryValue(std::string_view key, std::string_view subkey,
                                             std::string_view name) {
  const std::string section = std::string(key).append("/").append(subkey);
  std::optional<std::string> value;
  bool in_section = false;

  // A comment needs no rule of its own: no name starts with ';' or '#'.
  std::istringstream lines(RegistryText());
  for (std::string text; std::getline(lines, text);) {
    const std::string_view line = Trim(text);
    const std::size_t equals = line.find('=');
    if (line.starts_with('[')) {
      // For "[abc]" the bracket is at 4, so 3 characters are taken. Without a closing bracket the
      // length is huge and the rest of the line is the name.
      in_section = IsSameName(line.substr(1, line.find(']') - 1), section);
    } else if (in_section && equals != std::string_view::npos && IsSameName(line.substr(0, equals), name)) {
      value = Trim(line.substr(equals + 1));
    }
  }
  return value;
}

}  // namespace quorvane::platform::os
