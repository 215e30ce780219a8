/*
 * Turns a texture's file name into the paths found for it, and judges whether a list of paths
 * still stands for one texture of the library. AssignFileName looks the name up in a cache that
 * all values share and makes the results the elements. The verdict on them is kept with a copy of
 * the paths, so Resolve can tell when it is out of date. FileName and StorableFileName build on
 * that verdict, but a name read from a library file is given back as it was while its paths are
 * untouched.
 */
#include "calyxon4/properties/texture_uri_value.h"

#include <algorithm>
#include <map>
#include <string>

#include "rux/common/never_destroyed.h"
#include "rux/common/path.h"

namespace quorvane::platform::assets {

namespace {

using rux::fs::last_name;

constexpr std::string_view kMaterialsFolder = "/Mats";
constexpr std::string_view kSkiesFolder = "Environments/SunAndSky/Presets/";
constexpr std::uint32_t kNoPathKind = IProperty::IUriValue::kNoPathKind;

std::uint32_t TexturePathKind(std::string_view path) {
  // The folder must be named by one character at the very start: "1/Mats/a.png" goes on to
  // UriPathKind, while "/lib/1/Mats/a.png" has no kind.
  if (!path.starts_with(kSkiesFolder)) return path.find("/Mats/") == 1 ? UriPathKind(path) : kNoPathKind;
  // The skies of the first three texture sets lie in the folders "3" to "5".
  const char set = path[path.rfind('/') - 1];
  // "Environments/SunAndSky/Presets/4/a.hdr" gives '4' and so kind 1. A file directly in the
  // presets folder gives 's' and has no kind.
  return set >= '3' && set <= '5' ? static_cast<std::uint32_t>(set - '3') : kNoPathKind;
}

/// How a folder stands to the folders of the texture sets. Better matches are greater.
enum class FolderMatch { kNone, kPrefix, kExact };

FolderMatch MatchRelativeFolder(std::string_view folder) {
  const bool is_sky = folder.starts_with(kSkiesFolder);
  if (is_sky) folder.remove_prefix(kSkiesFolder.size());
  if (folder.empty() || folder[0] < '1' || folder[0] > '5') return FolderMatch::kNone;
  const std::string_view rest = folder.substr(1);
  const std::string_view expected = is_sky ? std::string_view() : kMaterialsFolder;
  // "1/Mats" is exact and "1/Mats/wood" a prefix. Nothing is expected after the digit of a sky, so
  // "3" is exact there.
  if (rest == expected) return FolderMatch::kExact;
  return rest.starts_with(expected) ? FolderMatch::kPrefix : FolderMatch::kNone;
}

/// `root` ends with '/'.
FolderMatch MatchFolderOf(std::string_view path, std::string_view root) {
  const rux::string folder = rux::fs::dir_filename(rux::fs::to_rux_path(path));
  const std::string_view below_root =
      folder.view().starts_with(root) ? folder.view().substr(root.size()) : "";
  // A path may be relative to the library or lie below its root, so both readings are tried and
  // the better one counts.
  return std::max(MatchRelativeFolder(folder), MatchRelativeFolder(below_root));
}

bool AllMatch(std::span<const rux::string> paths, FolderMatch least, PropertyContext& context) {
  const rux::string root = rux::fs::remove_tail_slash(context.TextureLibraryRoot()) + "/";
  // An empty list passes without reaching paths.front(), so a caller that needs a path has to
  // check for one.
  return std::ranges::all_of(paths, [&](const rux::string& path) {
    return MatchFolderOf(path, root) >= least && last_name(path) == last_name(paths.front());
  });
}

/// The paths that were found for each file name, even none. It outlives the managers, and so keeps off their
/// heaps.
using TexturePathCache = std::map<std::string, std::vector<std::string>, std::less<>>;

const std::vector<std::string>& CandidatePaths(std::string_view name, PropertyContext& context) {
  static rux::never_destroyed<TexturePathCache> cache;
  if (const auto known = cache->find(name); known != cache->end()) return known->second;
  std::vector<std::string> found;
  if (!name.empty()) {
    for (const rux::string& path : context.ProbeTexturePaths(name)) found.emplace_back(path.view());
  }
  // Later insertions into a std::map do not move its entries, so the returned reference stays
  // valid.
  return cache->emplace(name, std::move(found)).first->second;
}

}  // namespace

TextureURIValue& TextureURIValue::operator=(const TextureURIValue& other) {
  FileReferenceTemplate::operator=(other);
  library_file_name_ = other.library_file_name_;
  return *this;
}

bool TextureURIValue::Set(const IString& text, std::uint64_t index) {
  // Comparing paths would not notice that the same text was set again. Dropping the verdict makes
  // Resolve judge by folders, not by an earlier lookup.
  verdict_.reset();
  return FileReferenceTemplate::Set(text, index);
}

bool TextureURIValue::SetDimension(std::uint64_t count) {
  verdict_.reset();
  return FileReferenceTemplate::SetDimension(count);
}

bool TextureURIValue::GetPathKind(std::uint32_t& kind, std::uint64_t index) const {
  kind = kNoPathKind;
  if (const rux::string* path = GetAt(index)) kind = TexturePathKind(*path);
  return kind != kNoPathKind;
}

bool TextureURIValue::Resolve() const {
  if (!verdict_ || !std::ranges::equal(verdict_->paths, paths())) {
    Remember(!paths().empty() && AllMatch(paths(), FolderMatch::kPrefix, descriptor().context));
  }
  return verdict_->resolves;
}

bool TextureURIValue::GetFileName(IString& name) const {
  const std::optional<std::string_view> file_name = FileName();
  if (file_name) AssignRuxToIString(*file_name, name);
  return file_name.has_value();
}

void TextureURIValue::SetFileName(const IString& name) {
  AssignFileName(IStringToRux(name));
  // The new paths can equal those that the file gave. Without these two steps StorableFileName
  // would then still answer with the file's name.
  texts_from_file().ForgetAll();
  library_file_name_.reset();
}

void TextureURIValue::AssignFileName(std::string_view name) {
  const std::vector<std::string>& candidates = CandidatePaths(name, descriptor().context);
  std::vector<rux::string> chosen(candidates.begin(), candidates.end());
  if (chosen.empty()) chosen.emplace_back(name);
  SetElements<rux::string>(chosen);
  // This copies the current paths, so it must follow SetElements. A name without candidates is
  // itself the only element, and does not resolve.
  Remember(!candidates.empty());
}

void TextureURIValue::ReadFileName(std::string_view name) {
  AssignFileName(name);
  // The paths must already be assigned here, as they are what AreAllFromFile later compares with.
  texts_from_file().Remember(paths());
  library_file_name_ = rux::string(name);
}

std::optional<std::string_view> TextureURIValue::FileName() const {
  return Resolve() ? std::optional(last_name(paths().front())) : std::nullopt;
}

std::optional<std::string_view> TextureURIValue::StorableFileName() const {
  if (library_file_name_ && texts_from_file().AreAllFromFile(paths())) return library_file_name_->view();
  const std::optional<std::string_view> name = FileName();
  // "1/Mats/wood/a.png" resolves, but its name "a.png" would lose "wood", so only exact folders
  // are storable.
  if (!name || !AllMatch(paths(), FolderMatch::kExact, descriptor().context)) return std::nullopt;
  // Of "1/Mats\a.png" the name is "Mats\a.png", from which neither the file nor the path is found again.
  const bool cut_inside_folder =
      name->find('\\') != std::string_view::npos && *name != paths().front().view();
  return cut_inside_folder ? std::nullopt : name;
}

void TextureURIValue::Remember(bool resolves) const {
  verdict_ = Verdict{{paths().begin(), paths().end()}, resolves};
}

}  // namespace quorvane::platform::assets
