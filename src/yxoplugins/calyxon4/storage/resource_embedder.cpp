/*
 * Copies the files that property values name into the package and rewrites each such text to the
 * URI of its stored copy. EmbedResource decides text by text whether a file is wanted and where to
 * look for it; Embed then picks a place whose present content nobody else needs and has Store
 * write the stream. Two maps, from source path to URI and back, let one stored file serve many
 * values, and they must change together. The references tell which stored files are still in use,
 * so a new URI has to be added there at once.
 */
#include "calyxon4/storage/resource_embedder.h"

#include <algorithm>
#include <span>
#include <utility>

#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/properties/texture_uri_value.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/property_texts.h"
#include "platform/core/unicode.h"
#include "platform/os/file_system.h"
#include "rux/common/archive/binary.h"
#include "rux/common/archive/copy.h"
#include "rux/common/archive/string.h"
#include "rux/common/file_archive.h"
#include "rux/common/fsutility.h"
#include "rux/common/path.h"

namespace quorvane::platform::assets {
namespace {

// Both sites belong to Store: the first is handed on for a folder that cannot be made, the second
// is raised when the stream cannot be opened or comes out short.
constexpr rux::throw_site kCannotCreateFolder{kLibrarySource, 663};
constexpr rux::throw_site kCannotWriteTarget{kLibrarySource, 673};

constexpr std::string_view kFileScheme = "file:///";

bool LiesUnder(std::string_view path, std::string_view folder) {
  // Every text starts with the empty one, so without the first test a folder that is not set would
  // make all files count as installed.
  return !folder.empty() && path.starts_with(folder);
}

std::string_view WithoutFileScheme(std::string_view path) {
  return path.starts_with(kFileScheme) ? path.substr(kFileScheme.size()) : path;
}

/// The file that `file` names, open for reading; null if no regular file is there, or if a link has come into
/// the way of a source that was judged with none. Throws if the file cannot be opened.
rux::archive::archive_ptr OpenSource(const FoundFile& file) {
  const std::optional<os::EntryStatus> status = os::CheckedStatus(file.source);
  if (!status || status->kind != os::EntryKind::kFile) return nullptr;
  if (!file.read_without_links) {
    return rux::archive::make_archive<rux::archive::file_read_archive>(file.source);
  }
  return rux::archive::open_without_links(file.source);
}

bool HaveSameBytes(rux::archive::iarchive& a, rux::archive::iarchive& b) {
  // The sizes come first, so that files of different length are told apart without reading either.
  return a.query_random()->size() == b.query_random()->size() &&
         std::ranges::equal(rux::archive::read_all(a), rux::archive::read_all(b));
}

}  // namespace

bool ShouldEmbedFile(const PropertyBase& property, std::string_view path, StorageContext& manager) {
  const auto* texture = property.As<TextureURIValue>();
  if (texture && texture->Resolve()) return false;

  const rux::string local_path = rux::fs::to_rux_path(path);
  if (IsRelativePath(local_path)) return !manager.ResolvePath(local_path);
  // A missing file counts as wanted here; EmbedResource then leaves the text alone if it cannot
  // resolve it.
  if (!rux::fs::exists(local_path)) return true;
  return !LiesUnder(local_path, manager.GetMediaFolder2014()) &&
         !LiesUnder(local_path, manager.TextureLibraryRoot());
}

void ResourceEmbedder::EmbedResource(PropertyBase& property, std::string_view owner_name) {
  if (!package_.Has(EmbedOption::kEmbed)) return;
  const TextsFromFile* origin = TextsFromFileOf(property);
  const std::span<rux::string> paths = TextsOf(property);
  for (std::size_t index = 0; index < paths.size(); ++index) {
    // Whoever made the file must not choose which of the host's files its next save takes in.
    const bool from_file = origin && origin->IsFromFile(paths, index);
    if (from_file && !StaysInside(WithoutFileScheme(paths[index]))) continue;
    if (!IsWanted(property, paths[index])) continue;
    const std::optional<FoundFile> file =
        from_file ? ResolveFileReference(paths[index]) : ResolvePath(paths[index]);
    if (!file) continue;
    if (const std::optional<rux::string> uri = Embed(*file, {owner_name, property.name(), index})) {
      paths[index] = *uri;
      // The next element or value may come to the same place, and IsAvailable must by then see
      // this URI as in use.
      references_.Add(*uri);
    }
  }
}

void ResourceEmbedder::EmbedAndSaveValue(PropertyBase& property, std::string_view owner_name,
                                         rux::archive::writer& out) {
  EmbedResource(property, owner_name);
  // Saving comes after embedding, so that the record holds the new URIs and not the local paths.
  property.data().save(out);
}

void ResourceEmbedder::WriteResourceValue(PropertyBase& property, std::string_view owner_name,
                                          rux::archive::writer& out) {
  const auto* texture = package_.Has(EmbedOption::kEverything) ? nullptr : property.As<TextureURIValue>();
  const std::optional<std::string_view> file_name = texture ? texture->StorableFileName() : std::nullopt;
  // A reader needs this byte to know what follows: 1 for a bare file name, 0 for the data of the
  // value. With kEverything it is 0 even for a texture of the library.
  rux::archive::save_u8(out, file_name.has_value());
  if (file_name) {
    rux::archive::save_string(out, *file_name);
  } else {
    EmbedAndSaveValue(property, owner_name, out);
  }
}

bool ResourceEmbedder::CanHoldFilesOf(const PropertyTableImp& asset, std::string_view owner_name,
                                      std::size_t room) const {
  if (!package_.Has(EmbedOption::kEmbed)) return true;
  for (const GroupId id : kStoredGroups) {
    for (const PropertyGroup::Entry& entry : asset.Group(id)) {
      const PropertyBase& property = entry.property();
      if (property.GetType() != PropertyValueType::Uri) continue;
      const std::span<const rux::string> paths = property.Items<rux::string>();
      for (std::size_t index = 0; index < paths.size(); ++index) {
        // This is MayEmbed and not IsWanted, because the latter can depend on which files exist
        // now.
        if (!MayEmbed(property, paths[index])) continue;
        const rux::string local_path = rux::fs::to_rux_path(WithoutFileScheme(paths[index]));
        const ResourcePlace place =
            PlaceOf({owner_name, property.name(), index}, rux::fs::last_name(local_path));
        if (!CanHoldEntriesOf(place, room)) return false;
      }
    }
  }
  return true;
}

/// Whether the options let a file of that value in, if the host wants it.
bool ResourceEmbedder::MayEmbed(const PropertyBase& property, std::string_view path) const {
  // A text with the asset prefix already refers to a stored file and must not be taken for a local
  // path.
  if (path.empty() || HasAssetUriPrefix(path)) return false;
  return !package_.Has(EmbedOption::kThumbnailsOnly) || property.name() == kThumbnailProperty;
}

bool ResourceEmbedder::IsWanted(const PropertyBase& property, std::string_view path) const {
  if (!MayEmbed(property, path)) return false;
  // ShouldEmbedFile is asked last: with either option even an installed file is stored.
  return package_.Has(EmbedOption::kThumbnailsOnly) || package_.Has(EmbedOption::kEverything) ||
         ShouldEmbedFile(property, path, manager_);
}

std::optional<FoundFile> ResourceEmbedder::ResolvePath(std::string_view path) const {
  const bool has_scheme = path.starts_with(kFileScheme);
  std::optional<rux::string> found =
      manager_.ResolvePath(has_scheme ? path.substr(kFileScheme.size()) : path);
  // The last '/' of the scheme is also the root of an absolute path.
  if (!found && has_scheme) found = manager_.ResolvePath(path.substr(kFileScheme.size() - 1));
  if (!found) return std::nullopt;
  rux::string file = rux::fs::to_rux_path(*found);
  return FoundFile{file, file};
}

std::optional<FoundFile> ResourceEmbedder::ResolveFileReference(std::string_view path) const {
  // Unlike in ResolvePath, there is no second try with the leading '/', so a path that lost its
  // root here does not get it back.
  return manager_.ResolveFileReference(WithoutFileScheme(path), media_folder_);
}

std::optional<rux::string> ResourceEmbedder::Embed(const FoundFile& file, const Element& element) {
  // The key is the path alone, so another asset that names the same file gets the first URI, under
  // the first owner's name.
  if (const auto earlier = uri_of_source_.find(file.path); earlier != uri_of_source_.end()) {
    return earlier->second;
  }

  rux::string file_name;
  rux::fs::dir_filename(file.path, &file_name);
  // The name becomes part of an entry name and of a URI, so a malformed one leaves the value as it
  // was.
  if (!core::unicode::IsWellFormed(file_name)) return std::nullopt;
  const rux::archive::archive_ptr source = OpenSource(file);
  if (!source) return std::nullopt;

  // Only the index moves on. If element 0 finds its place taken by other content still in use, it
  // tries index 1, then 2, and the URI then shows that number instead of its own.
  Element slot = element;
  while (!IsAvailable(PlaceOf(slot, file_name), *source)) ++slot.index;
  const ResourcePlace place = PlaceOf(slot, file_name);

  const rux::string uri = place.Uri();
  // The place may hold an earlier source of this embedder that nothing refers to any more. Its
  // entries leave both maps, or a later request for that source would be answered with a URI that
  // now has other content.
  if (const auto replaced = source_of_uri_.find(uri); replaced != source_of_uri_.end()) {
    uri_of_source_.erase(source_of_uri_.extract(replaced).mapped());
  }
  // The export is forgotten before the stream is touched, so that no outdated copy is handed out
  // even if Store throws halfway.
  exporter_.Forget(uri);
  Store(*source, place);
  // The maps are filled only after Store has succeeded; a file that failed is tried afresh the
  // next time.
  source_of_uri_.emplace(uri, file.path);
  uri_of_source_.emplace(file.path, uri);
  return uri;
}

ResourcePlace ResourceEmbedder::PlaceOf(const Element& element, std::string_view file_name) const {
  // This layout leaves out the property name: brick.jpg as element 0 of two properties has the
  // same place in both, and it is up to IsAvailable to keep different files apart.
  if (package_.Has(EmbedOption::kLegacyLayout)) {
    return LegacyResourcePlace(package_.root_path(), element.owner_name, element.index, file_name);
  }
  return CurrentResourcePlace(package_.root_path(), element.owner_name, element.property_name, element.index,
                              StoredResourceName(file_name));
}

bool ResourceEmbedder::IsAvailable(const ResourcePlace& place, rux::archive::iarchive& source) {
  if (const rux::archive::archive_ptr occupant = package_.OpenInputArchive(place.file)) {
    package_.SetLinkName(place.file, place.link_name);
    // Equal bytes make even a place in use acceptable, as storing them again changes nothing for
    // those who refer to it.
    return HaveSameBytes(*occupant, source) || !references_.IsReferenced(place.Uri());
  }
  // In the legacy layout two streams can have one URI: those of a.jpg and of a_jpg.
  if (package_.Has(EmbedOption::kLegacyLayout)) return !references_.IsReferenced(place.Uri());
  // Each element has a folder of its own, and another entry may stand at its name: an empty one with the
  // folder attribute and nothing below it is a file, kept as it is.
  const torvek::fs::VfsEntryState folder = package_.fs().entryState(place.folder);
  return !folder.exists() || folder.is_dir();
}

void ResourceEmbedder::Store(rux::archive::iarchive& source, const ResourcePlace& place) {
  package_.CreateResourceFolder(place.folder, kCannotCreateFolder);
  const rux::archive::archive_ptr target = package_.OpenOutputArchive(place.file);
  // A copy with fewer bytes than the source is a failure too, not only a target that does not
  // open.
  if (!target || rux::archive::copy_archive(source, *target) != source.query_random()->size()) {
    rux::raise<QelFsErr>(kCannotWriteTarget);
  }
  package_.SetLinkName(place.file, place.link_name);
}

}  // namespace quorvane::platform::assets
