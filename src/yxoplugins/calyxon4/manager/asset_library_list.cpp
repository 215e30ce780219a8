/*
 * Opens, shares, creates and closes asset libraries, and keeps them in one vector that the lookups
 * scan from the front. A request for a path that is already open adds a use to that library
 * instead of opening the file again. A newly opened library is checked first, then its folders and
 * message files are registered, and only then does it join the list. Closing gives back a use, and
 * with the last one takes back the registrations and destroys the library.
 */
#include "calyxon4/manager/asset_library_list.h"

#include <algorithm>
#include <utility>

#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/text.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

// False for a file at that path as well as for a missing one.
bool IsFolder(std::string_view path) { return rux::fs::state(path).state == rux::fs::state_dir; }

// A reader can share a library that is open for writing, but a writer is turned away from one that
// is read-only.
bool Allows(const AssetLibrary& library, StoreAccess access) {
  return access == StoreAccess::kReadOnly || !library.IsReadOnly();
}

}  // namespace

// The first match wins, so earlier libraries take precedence.
AssetLibrary* AssetLibraryList::FindIf(const auto& matches) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), matches);
  return found == entries_.end() ? nullptr : found->library.get();
}

AssetLibrary* AssetLibraryList::Find(const IAssetLibrary* library) const {
  return FindIf([&](const Entry& entry) { return entry.library.get() == library; });
}

AssetLibrary* AssetLibraryList::FindByIdentifier(std::string_view identifier) const {
  // An entry without an identifier holds an empty optional, which equals no string, so this never
  // finds it.
  return FindIf([&](const Entry& entry) { return entry.identifier == identifier; });
}

AssetLibrary* AssetLibraryList::FindByPath(std::string_view path) const {
  // The path is not normalised here. The caller must do that, or a second spelling of an open path
  // counts as another library.
  return FindIf([&](const Entry& entry) { return entry.library->GetPath() == path; });
}

AssetLibrary* AssetLibraryList::GetAt(std::uint64_t index) const {
  if (index >= GetCount()) return Refuse("Index is out of scope.");
  return entries_[index].library.get();
}

rux::string AssetLibraryList::GetPathOf(const IAssetLibrary* library) const {
  const AssetLibrary* const open = Find(library);
  return open ? open->GetPath() : rux::string();
}

AssetLibrary* AssetLibraryList::Open(const rux::string& path, LibraryOpenMode mode,
                                     StoreAccess access) noexcept try {
  // The mode matters only for a new opening. A library that is already open is shared in the mode
  // it has.
  if (IsRelativePath(path) || !rux::fs::exists(path)) return nullptr;

  AssetLibrary* const shared = FindByPath(path);
  if (!shared) return OpenAnew(path, mode, access);
  // Checked before AddRef(), so a refused request leaves no use behind.
  if (!Allows(*shared, access)) return nullptr;
  shared->AddRef();
  return shared;
} catch (...) {
  return nullptr;
}

AssetLibrary* AssetLibraryList::OpenAnew(const rux::string& path, LibraryOpenMode mode, StoreAccess access) {
  auto library = std::make_unique<AssetLibrary>(LibraryFile::Place{manager_, parent_, path}, mode, access);
  // The identifier is known only once the file is open, so a clash can't be noticed earlier.
  const rux::string identifier = library->engine().GetRootPath();
  // Returning here destroys the new library. Nothing has been registered yet, so there is nothing
  // to undo.
  if (!Allows(*library, access) || FindByIdentifier(identifier)) return nullptr;

  AddSearchFolders(path);
  const bool localized = !FileNameOfPath(path, /*keep_extension=*/false).empty();
  if (localized) manager_.Localization().RegisterLibraryFile(path, identifier);
  // The entry remembers whether messages were registered, so that Close() unregisters only then.
  return Add({std::move(library), identifier, localized});
}

void AssetLibraryList::AddSearchFolders(std::string_view library_path) {
  const rux::string media_folder = MediaFolderOf(library_path);
  if (IsFolder(media_folder)) resolver_.AddSearchFolder(media_folder);

  // Close() takes back the media folder, but not this one.
  const rux::string texture_library = manager_.TextureLibraryRoot();
  if (!texture_library.empty()) resolver_.AddSearchFolder(texture_library);
}

AssetLibrary* AssetLibraryList::Create(std::string_view path, const rux::string& identifier,
                                       EmbedOption embed_option, LibraryOpenMode mode) noexcept try {
  // Normalised before the checks, since FindByPath() compares byte for byte.
  const LibraryFile::Place place{manager_, parent_, rux::fs::normalize(rux::fs::to_rux_path(path))};
  if (!MayCreateAt(place.path)) return nullptr;

  const rux::string name = identifier.empty() ? NewUuidString() : identifier;
  // Unlike opening, creating tolerates an identifier that is in use. If "a" is open and another
  // "a" is created, both are in the list, but FindByIdentifier("a") keeps answering the first.
  return Add({std::make_unique<AssetLibrary>(place, mode, name, embed_option),
              FindByIdentifier(name) ? std::nullopt : std::optional(name)});
} catch (...) {
  return nullptr;
}

bool AssetLibraryList::MayCreateAt(const rux::string& path) const {
  if (IsRelativePath(path)) return Refuse("The given URI is relative, only absolute paths are accepted");
  // Asked before the disk check, so that an open library is reported as such and not merely as an
  // existing file.
  if (FindByPath(path)) return Refuse("A library with this path already exists");
  if (rux::fs::exists(path)) return Refuse("A file with this path already exists");

  const rux::string folder = DirectoryOfPath(path);
  // Only the direct parent folder is examined, and it must exist already; it is not made here.
  if (!IsFolder(folder)) return Refuse("Folder/directory does not already exist");
  if (IsFolderReadOnly(folder)) return Refuse("Folder/directory is read-only");
  return true;
}

AssetLibrary* AssetLibraryList::Add(Entry entry) {
  // The vector may move its entries as it grows, but the library itself lives on the heap, so this
  // pointer stays good.
  AssetLibrary* const library = entries_.emplace_back(std::move(entry)).library.get();
  library->AddRef();
  return library;
}

bool AssetLibraryList::Close(const IAssetLibrary* library) {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& open) { return open.library.get() == library; });
  // The pointer has only been compared so far, so closing a library a second time ends here
  // without touching the destroyed object.
  if (entry == entries_.end()) {
    ReportWarning("A lifetime management error occured while unloading the library document");
    return true;
  }
  if (entry->library->ReleaseSharedUse()) return true;
  // Must come before the registrations are taken back, because a false answer promises that
  // nothing changed.
  if (entry->library->HasExternalReferences()) return false;

  const rux::string media_folder = MediaFolderOf(entry->library->GetPath());
  if (rux::fs::exists(media_folder)) resolver_.RemoveSearchFolder(media_folder);
  // The identifier is present whenever `localized` is set, as OpenAnew() stores both together.
  if (entry->localized) manager_.Localization().UnregisterLibrary(*entry->identifier);

  // The list is in order again before the library goes.
  const std::unique_ptr<AssetLibrary> closed = std::move(entry->library);
  // Later entries move down by one: with A, B and C open, closing B puts C at index 1 for GetAt().
  entries_.erase(entry);
  return true;
}

}  // namespace quorvane::platform::assets
