#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/resource_exporter.h"
#include "calyxon4/storage/resource_names.h"
#include "calyxon4/storage/resource_references.h"
#include "calyxon4/storage/storage_context.h"

namespace quorvane::platform::assets {

/// False for a file that every machine is expected to have: one of the installed libraries, or one that a
/// relative `path` finds in the search folders. `path` is an element of `property`.
bool ShouldEmbedFile(const PropertyBase& property, std::string_view path, StorageContext& manager);

/// Copies the files that values name into a package, each once. It never replaces a stored file that a value
/// of the library still refers to. A path that a library file gave, and not the host, is followed only to a
/// file that the host has made available for that: see StorageContext::ResolveFileReference.
class ResourceEmbedder {
 public:
  ResourceEmbedder(StorageContext& manager, LibraryPackage& package, ResourceReferences& references,
                   ResourceExporter& exporter)
      : manager_(manager), package_(package), references_(references), exporter_(exporter) {}

  /// The media folder of the library file; empty for a package that is none.
  void SetMediaFolder(rux::string folder) { media_folder_ = std::move(folder); }

  /// See GeneralLibrary::EmbedResource. An element that names no regular file stays as it is, and so does one
  /// that a library file gave and that is absolute, climbs out of its folder, or leads through a link out of
  /// the media folder or through a media folder that is a link; one whose file cannot be read in full throws.
  void EmbedResource(PropertyBase& property, std::string_view owner_name);
  void EmbedAndSaveValue(PropertyBase& property, std::string_view owner_name, rux::archive::writer& out);

  /// Writes a texture URI: as a file name if the texture library gives its paths back for that, else
  /// embedded.
  void WriteResourceValue(PropertyBase& property, std::string_view owner_name, rux::archive::writer& out);

  /// Whether the package can hold the entries of every file that EmbedResource() may store for the values of
  /// `asset` once it is called `owner_name`, with `room` bytes to spare in that name. It judges each file
  /// that a value names by its name, whether or not it is there, as it may be by the next commit.
  bool CanHoldFilesOf(const PropertyTableImp& asset, std::string_view owner_name, std::size_t room) const;

 private:
  using TextMap = std::map<rux::string, rux::string, rux::name_less>;

  /// The element of a value for which a file is stored.
  struct Element {
    std::string_view owner_name;
    std::string_view property_name;
    std::uint64_t index;
  };

  bool MayEmbed(const PropertyBase& property, std::string_view path) const;
  bool IsWanted(const PropertyBase& property, std::string_view path) const;
  std::optional<FoundFile> ResolvePath(std::string_view path) const;
  std::optional<FoundFile> ResolveFileReference(std::string_view path) const;
  /// Stores `file` once under the name of its path, reading it from its source.
  std::optional<rux::string> Embed(const FoundFile& file, const Element& element);
  ResourcePlace PlaceOf(const Element& element, std::string_view file_name) const;
  bool IsAvailable(const ResourcePlace& place, rux::archive::iarchive& source);
  void Store(rux::archive::iarchive& source, const ResourcePlace& place);

  StorageContext& manager_;
  LibraryPackage& package_;
  ResourceReferences& references_;
  ResourceExporter& exporter_;
  rux::string media_folder_;
  TextMap uri_of_source_;
  TextMap source_of_uri_;
};

}  // namespace quorvane::platform::assets
