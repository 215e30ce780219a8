#include "calyxon4/services/paths.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/environment.h"
#include "platform/os/file_system.h"
#include "rux/common/path.h"
#include "rux/common/string_builder.h"
#include "rux/common/temp_file.h"
#include "rux/common/tokenizer.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;
constexpr std::string_view kParent = "..";

bool HasDriveOrScheme(std::string_view path) { return path.find(':') != kNotFound; }

bool IsNetworkPath(std::string_view path) { return path.starts_with("//") || path.starts_with(R"(\\)"); }

/// "//", "/", or nothing if `path` does not start with a separator.
std::string_view LeadingRoot(std::string_view path) {
  if (IsNetworkPath(path)) return "//";
  return !path.empty() && IsPathSeparator(path.front()) ? "/" : "";
}

/// Where the last component starts.
std::size_t FileNameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == kNotFound ? 0 : separator + 1;
}

std::string_view WithoutExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot >= FileNameStart(path) ? path.substr(0, dot) : path;
}

}  // namespace

bool IsRelativePath(std::string_view path) {
  return !path.empty() && !IsPathSeparator(path.front()) && !HasDriveOrScheme(path);
}

bool StaysInside(std::string_view path) {
  if (!IsRelativePath(path)) return false;
  const rux::string slashed = rux::fs::to_rux_path(path);
  for (const std::string_view token : rux::token_range(slashed, '/')) {
    if (token == kParent) return false;
  }
  return true;
}

rux::string NormalizePath(std::string_view path) {
  rux::string_builder normal;
  normal << LeadingRoot(path);
  const bool has_drive = normal.empty() && HasDriveOrScheme(path);

  const rux::string slashed = rux::fs::to_rux_path(path);
  std::vector<std::string_view> segments;
  for (const std::string_view token : rux::token_range(slashed, '/')) {
    if (token == ".") continue;
    if (has_drive && normal.empty()) {
      normal << token << '/';
    } else if (token == kParent && !segments.empty() && segments.back() != kParent) {
      segments.pop_back();
    } else {
      segments.push_back(token);
    }
  }
  const bool climbs_above_root = !normal.empty() && !segments.empty() && segments.front() == kParent;
  if (climbs_above_root) return {};

  for (std::size_t i = 0; i < segments.size(); ++i) normal << (i > 0 ? "/" : "") << segments[i];
  return normal.str();
}

rux::string JoinPath(std::string_view base, std::string_view relative) {
  rux::string_builder joined;
  if (!base.empty() && !relative.starts_with('/') && !IsNetworkPath(relative) &&
      !HasDriveOrScheme(relative)) {
    joined << base << (IsPathSeparator(base.back()) ? "" : "/");
  }
  return (joined << relative).str();
}

rux::string JoinAndNormalizePath(std::string_view base, std::string_view relative) {
  return NormalizePath(JoinPath(base, relative));
}

rux::string DirectoryOfPath(std::string_view path) {
  std::size_t separator = path.rfind('/');
  if (separator == kNotFound) separator = path.rfind('\\');
  return rux::string(separator == 0 ? "/" : path.substr(0, separator));
}

rux::string FileNameOfPath(std::string_view path, bool keep_extension) {
  const std::string_view name = path.substr(FileNameStart(path));
  return rux::string(keep_extension ? name : WithoutExtension(name));
}

rux::string ReplaceExtension(std::string_view path, std::string_view suffix) {
  return rux::string(WithoutExtension(path)) + suffix;
}

rux::string GetExecutableDirectory() {
  const std::string program = os::ExecutablePath();
  return program.empty() ? rux::string() : rux::fs::append_tail_slash(DirectoryOfPath(program));
}

bool IsReadOnlyFile(std::string_view path) {
  const auto status = os::Status(path);
  return status && status->read_only;
}

bool IsFolderReadOnly(std::string_view folder) {
  try {
    rux::fs::make_temp_file("", folder, rux::fs::open_flags::delete_on_close);
    return false;
  } catch (const rux::archive::create_failed&) {
    return true;
  }
}

}  // namespace quorvane::platform::assets
