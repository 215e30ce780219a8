#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/exported_resource.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/resource_names.h"
#include "calyxon4/storage/working_folder.h"

namespace quorvane::platform::assets {

/// Copies embedded files out of a package. It never writes outside the folder it is given, and never replaces
/// a file there.
class ResourceExporter {
 public:
  ResourceExporter(const LibraryPackage& package, const WorkingFolder& working_folder)
      : package_(package), working_folder_(working_folder) {}

  /// See GeneralLibrary::ExportResources.
  std::optional<ExportedResource> ExportResources(std::string_view value, std::string_view folder,
                                                  bool reuse_existing);

  /// Makes an embedded thumbnail of `asset` a file of the working folder, and the value its path; the empty
  /// text if the package lacks it. The value stays after an exception.
  void ExportThumbnail(PropertyTableImp& asset);

  /// Says that the resource `uri` has new content, so that an earlier export no longer stands for it.
  void Forget(std::string_view uri);

 private:
  template <class T>
  using ByName = std::map<rux::string, T, rux::name_less>;

  struct Destination {
    torvek::fs::IVfs& fs;
    rux::string folder;
  };

  std::optional<ExportedResource> ExportToWorkingFolder(const rux::string& value, bool reuse_existing);
  std::optional<ExportedResource> ExportResource(std::string_view uri, const Destination& to,
                                                 bool reuse_existing);
  std::optional<ExportedResource> CopyOut(rux::archive::archive_ptr source, const ExportName& name,
                                          const Destination& to);
  std::optional<rux::string> FindFreePath(const ExportName& name, const Destination& to);
  rux::archive::archive_ptr OpenResource(std::string_view package_path) const;

  const LibraryPackage& package_;
  const WorkingFolder& working_folder_;
  ByName<rux::string> exported_;  ///< The local path of each resource in the working folder, by its URI.
  ByName<std::uint32_t> name_counters_;  ///< The last number tried for each name that was asked for.
};

}  // namespace quorvane::platform::assets
