#include "calyxon4/manager/path_resolver.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "calyxon4/services/number_text.h"
#include "calyxon4/services/paths.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

/// A texture library has each image in folders numbered from 1: `before`, the number, `after`, the file name.
struct TexturePlace {
  std::string_view before;
  std::string_view after;
};

constexpr TexturePlace kTexturePlaces[] = {{"", "/Mats/"}, {"Environments/SunAndSky/Presets/", "/"}};
constexpr int kLastTextureFolder = 5;

std::string_view WithoutTrailingSeparator(std::string_view path) {
  if (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
  return path;
}

/// The normalised `path` if a file or a folder is there.
std::optional<rux::string> NormalizeIfPresent(std::string_view path, auto look) {
  const std::optional<os::EntryStatus> status = look(path);
  if (!status || status->kind == os::EntryKind::kOther) return std::nullopt;
  // The system finds "/../a", but that has no normal form to answer.
  rux::string normal = NormalizePath(path);
  if (normal.empty()) return std::nullopt;
  return normal;
}

/// Whether `path` names something below `folder`, both in normal form.
bool IsBelow(std::string_view path, std::string_view folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  return path.starts_with(folder) && (folder.back() == '/' || path[folder.size()] == '/');
}

/// Whether `path` names something below `folder`, once both are normalised.
bool LiesInside(std::string_view path, std::string_view folder) {
  return IsBelow(NormalizePath(path), NormalizePath(folder));
}

/// Where `folder` stands: its own name in the folder above it, once the links of that one are followed. A
/// link at its own name is not: it leads to a place that whoever put it there chose.
std::optional<std::string> PlaceOf(std::string_view folder) {
  const rux::string normal = NormalizePath(folder);
  const rux::string name = FileNameOfPath(normal, /*keep_extension=*/true);
  if (name.empty() || name == "..") return std::nullopt;
  const bool has_folder_above = normal.size() > name.size();
  const std::optional<std::string> real_above =
      os::RealPath(has_folder_above ? DirectoryOfPath(normal) : ".");
  if (!real_above) return std::nullopt;
  return std::string(JoinPath(*real_above, name));
}

/// Whether `path` is reached through `folder`: by its text, or because the system passes where `folder`
/// stands on its way to it, through whatever links. Where the system cannot say, it counts as reached, so
/// that it is judged.
bool IsReachedThrough(std::string_view path, std::string_view folder) {
  if (LiesInside(path, folder)) return true;
  const std::optional<std::string> place = PlaceOf(folder);
  return place && os::PassesThrough(path, *place).value_or(true);
}

/// `found`, to be read from where its links lead, if that lies inside `folder` where it stands. The place
/// that is judged is the one that is read: the answer is read only while no link stands on the way to it.
std::optional<FoundFile> InsideWhereItStands(rux::string found, std::string_view folder) {
  const std::optional<std::string> place = PlaceOf(folder);
  const std::optional<std::string> real = os::RealPath(found);
  if (!place || !real || !IsBelow(*real, *place)) return std::nullopt;
  return FoundFile{std::move(found), rux::string(*real), /*read_without_links=*/true};
}

}  // namespace

std::uint64_t PathResolver::GetSearchPathCount() const { return folders_.size(); }

bool PathResolver::GetSearchPath(std::uint64_t index, IString& folder) const {
  if (index >= folders_.size()) return false;
  AssignRuxToIString(folders_[index].path, folder);
  return true;
}

bool PathResolver::RemoveSearchPath(std::uint64_t index) {
  if (index >= folders_.size()) return false;
  folders_.erase(folders_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool PathResolver::AddSearchPath(const IString& folder) {
  return InsertSearchFolder(folders_.size(), IStringToRux(folder), /*added_by_host=*/true);
}

bool PathResolver::InsertSearchPath(std::uint64_t index, const IString& folder) {
  return InsertSearchFolder(index, IStringToRux(folder), /*added_by_host=*/true);
}

bool PathResolver::Resolve(const IString& path, IString& resolved) const {
  return Resolve(path, resolved, os::Status);
}

bool PathResolver::Resolve(const IString& path, IString& resolved, Look look) const {
  if (path.isEmpty()) return false;
  const UTF8String wanted(WithoutTrailingSeparator(IStringToRux(path)));
  if (const auto found = FindOnDisk(wanted.view(), look)) {
    AssignRuxToIString(*found, resolved);
    return true;
  }
  return AskCallbacks(wanted, resolved);
}

bool PathResolver::AskCallbacks(const UTF8String& path, IString& resolved) const {
  // By index, because a callback may add another.
  for (std::size_t i = 0; i < callbacks_.size(); ++i) {
    if (callbacks_[i] && callbacks_[i](path, resolved)) return true;
  }
  return false;
}

bool PathResolver::AddResolveCallback(ResolveCallback callback) {
  if (std::ranges::find(callbacks_, callback) == callbacks_.end()) callbacks_.push_back(callback);
  return true;
}

bool PathResolver::AddSearchFolder(std::string_view folder) {
  return InsertSearchFolder(folders_.size(), folder, /*added_by_host=*/false);
}

std::optional<rux::string> PathResolver::Resolve(std::string_view path) const {
  UTF8String resolved;
  if (!Resolve(RuxToUtf8String(path), resolved, os::CheckedStatus)) return std::nullopt;
  return Utf8StringToRux(resolved);
}

std::optional<FoundFile> PathResolver::ResolveInside(std::string_view path, std::string_view media_folder,
                                                     std::span<const rux::string> installed_folders) const {
  if (!StaysInside(path)) return std::nullopt;
  std::vector<std::string_view> own_folders{media_folder};
  own_folders.insert(own_folders.end(), installed_folders.begin(), installed_folders.end());
  const std::vector<std::string_view> folders = FoldersOfHostAnd(own_folders);
  const std::string_view wanted = WithoutTrailingSeparator(path);
  for (const std::string_view folder : folders) {
    auto found = NormalizeIfPresent(rux::fs::to_rux_path(JoinPath(folder, wanted)), os::CheckedStatus);
    if (!found) continue;
    // What the media folder holds came with the library, links and all, whichever search folder leads into
    // it. What it shows but does not hold where it stands is not sought further, so that no other file is
    // embedded than Resolve() shows.
    if (folder == media_folder || IsReachedThrough(*found, media_folder)) {
      return InsideWhereItStands(std::move(*found), media_folder);
    }
    return FoundFile{*found, *found};
  }

  UTF8String resolved;
  if (!AskCallbacks(RuxToUtf8String(wanted), resolved)) return std::nullopt;
  rux::string answer = rux::fs::to_rux_path(Utf8StringToRux(resolved));
  if (IsReachedThrough(answer, media_folder)) return InsideWhereItStands(std::move(answer), media_folder);
  const bool in_a_folder =
      std::ranges::any_of(folders, [&](std::string_view folder) { return LiesInside(answer, folder); });
  if (!in_a_folder) return std::nullopt;
  return FoundFile{answer, answer};
}

std::vector<std::string_view> PathResolver::FoldersOfHostAnd(
    std::span<const std::string_view> own_folders) const {
  std::vector<std::string_view> folders;
  const auto take = [&](std::string_view folder) {
    if (!folder.empty() && std::ranges::find(folders, folder) == folders.end()) folders.push_back(folder);
  };
  for (const SearchFolder& folder : folders_) {
    const bool is_own = std::ranges::find(own_folders, std::string_view(folder.path)) != own_folders.end();
    if (folder.added_by_host || is_own) take(folder.path);
  }
  for (const std::string_view folder : own_folders) take(folder);
  return folders;
}

void PathResolver::RemoveSearchFolder(std::string_view folder) {
  const auto found = std::ranges::find(folders_, folder, &SearchFolder::path);
  if (found != folders_.end()) folders_.erase(found);
}

bool PathResolver::ProbeTexturePaths(std::string_view file_name, std::vector<rux::string>& found,
                                     std::string_view extra_folder) const {
  if (file_name.empty()) return false;
  const auto exists = [&](std::string_view path) {
    return FindOnDisk(path, os::Status) ||
           (!extra_folder.empty() && FindOnDisk(JoinPath(extra_folder, path), os::Status));
  };
  for (int number = 1; number <= kLastTextureFolder; ++number) {
    for (const TexturePlace& place : kTexturePlaces) {
      rux::string candidate = place.before + NumberToString(number) + place.after + file_name;
      if (exists(WithoutTrailingSeparator(candidate))) found.push_back(std::move(candidate));
    }
  }
  return !found.empty();
}

bool PathResolver::InsertSearchFolder(std::uint64_t index, std::string_view folder, bool added_by_host) {
  if (folder.size() > 1) folder = WithoutTrailingSeparator(folder);
  if (IsRelativePath(folder) || rux::fs::state(folder).state == rux::fs::state_file) return false;
  folders_.insert(folders_.begin() + static_cast<std::ptrdiff_t>(std::min(index, GetSearchPathCount())),
                  SearchFolder{rux::string(folder), added_by_host});
  return true;
}

std::optional<rux::string> PathResolver::FindOnDisk(std::string_view path, Look look) const {
  if (!IsRelativePath(path)) return NormalizeIfPresent(path, look);
  for (auto folder = folders_.begin(); folder != folders_.end(); ++folder) {
    // Every library that is opened lists the texture library again.
    const bool already_tried =
        std::ranges::find(folders_.begin(), folder, folder->path, &SearchFolder::path) != folder;
    if (already_tried) continue;
    if (auto found = NormalizeIfPresent(rux::fs::to_rux_path(JoinPath(folder->path, path)), look)) {
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace quorvane::platform::assets
