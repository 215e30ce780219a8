/*
 * Copies embedded resources, or local files, out into a folder and returns each copy opened and
 * with its path. ExportResources chooses the destination: a folder given by the caller, or the
 * working folder, where exported_ remembers what is already there. Either way CopyOut does the
 * writing, under a name that FindFreePath has found unused. Whoever replaces the content of a
 * stored resource must call Forget, or the remembered copy would go on standing for it.
 */
#include "calyxon4/storage/resource_exporter.h"

#include <exception>
#include <span>
#include <utility>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/library_paths.h"
#include "calyxon4/storage/property_texts.h"
#include "rux/common/archive/copy.h"
#include "rux/common/fsutility.h"
#include "rux/common/scope_exit.h"
#include "rux/torvek/vfs/local_fs.h"
#include "rux/torvek/vfs/vfs.h"

namespace quorvane::platform::assets {
namespace {

using rux::fs::open_flags;
using rux::fs::open_mode;
using torvek::fs::child_path;

// The counter survives a failed export: if (1) to (100) are all taken, the next request for that
// name starts at (101).
constexpr int kNamesTriedPerExport = 100;

// Nothing is copied. The file is opened only for reading, and the lack of a writer is how
// ExportToWorkingFolder tells a reused file from a fresh copy.
std::optional<ExportedResource> OpenLocalFile(const rux::string& path) {
  auto archive = rux::fs::open_archive(path, open_mode::read);
  if (!archive) return std::nullopt;
  return ExportedResource{std::move(archive), path};
}

}  // namespace

std::optional<ExportedResource> ResourceExporter::ExportResources(std::string_view value,
                                                                  std::string_view folder,
                                                                  bool reuse_existing) {
  const rux::string source = rux::fs::to_rux_path(value);
  if (folder.empty()) return ExportToWorkingFolder(source, reuse_existing);

  const rux::string target = rux::fs::to_rux_path(folder);
  if (!rux::fs::exists(target) && rux::fs::create_dir(target) != rux::fs::fs_ok) return std::nullopt;
  torvek::fs::LocalFs target_fs(target);
  // This refers to the local target_fs, so it must not outlive the call. The empty folder stands
  // for the root of that file system, which is the target itself.
  const Destination to{target_fs, {}};
  if (HasAssetUriPrefix(source)) return ExportResource(source, to, reuse_existing);
  // A source that does not open is null here, and CopyOut turns that into an empty result. For a
  // local file reuse_existing has no effect: it is copied under a free name.
  return CopyOut(rux::fs::open_archive(source, open_mode::read), ExportName::OfLocalFile(source), to);
}

std::optional<ExportedResource> ResourceExporter::ExportToWorkingFolder(const rux::string& value,
                                                                        bool reuse_existing) {
  // A local file needs no export, so the caller gets the original and not a copy.
  if (!HasAssetUriPrefix(value)) return OpenLocalFile(value);
  if (const auto earlier = exported_.find(value); earlier != exported_.end()) {
    return OpenLocalFile(earlier->second);
  }

  auto exported = ExportResource(value, {working_folder_.fs(), working_folder_.path()}, reuse_existing);
  // A file that was merely reused for its name may hold another resource.
  if (exported && exported->archive->query_writer()) exported_.emplace(value, exported->path);
  return exported;
}

std::optional<ExportedResource> ResourceExporter::ExportResource(std::string_view uri, const Destination& to,
                                                                 bool reuse_existing) {
  const rux::string package_path = StripAssetUriPrefix(uri);
  const ExportName name = ExportName::OfResource(package_path);
  // Reuse goes by the name alone and the contents are not compared. A name that is not plain falls
  // through to CopyOut, which refuses it.
  if (reuse_existing && IsPlainName(name.FileName())) {
    const rux::string path = child_path(to.folder, name.FileName());
    if (to.fs.entryState(path).exists()) return OpenLocalFile(to.fs.resourcePath() + path);
  }
  return CopyOut(OpenResource(package_path), name, to);
}

rux::archive::archive_ptr ResourceExporter::OpenResource(std::string_view package_path) const {
  // In the current layout the package path is the path of the stream. A legacy link name differs
  // from its stream, as 0_brick_jpg does from 0_brick.jpg, and has to be looked up.
  if (package_.state() == GeneralLibraryState::kCurrent && !package_.Has(EmbedOption::kLegacyLayout)) {
    return package_.OpenInputArchive(package_path);
  }
  const std::optional<rux::string> stream = package_.FindLegacyStream(package_path);
  return stream ? package_.OpenInputArchive(*stream) : nullptr;
}

std::optional<ExportedResource> ResourceExporter::CopyOut(rux::archive::archive_ptr source,
                                                          const ExportName& name, const Destination& to) {
  if (!source || !IsPlainName(name.FileName())) return std::nullopt;
  const std::optional<rux::string> path = FindFreePath(name, to);
  if (!path) return std::nullopt;
  // If a file has appeared at the path since FindFreePath looked, opening fails instead of
  // overwriting it.
  auto copy = to.fs.openArchive(*path, open_mode::read_write, open_flags::must_not_exist);
  if (!copy) return std::nullopt;

  // The guard is set up only once the file is known to be ours; earlier, a failed opening would
  // remove somebody else's. It covers a short copy as well as an exception.
  rux::scope_exit remove_partial_copy([&] { to.fs.removeEntry(*path); });
  if (rux::archive::copy_archive(*source, *copy) != source->query_random()->size()) return std::nullopt;
  remove_partial_copy.dismiss();
  // Copying leaves the position at the end, and the caller is to read from the start.
  copy->query_random()->seek(0);
  return ExportedResource{std::move(copy), to.fs.resourcePath() + *path};
}

std::optional<rux::string> ResourceExporter::FindFreePath(const ExportName& name, const Destination& to) {
  const rux::string wanted = child_path(to.folder, name.FileName());
  // The plain name is given out at most once, even if its file is gone by the next request. Three
  // exports of brick.jpg into an empty folder become brick.jpg, brick(1).jpg and brick(2).jpg; if
  // brick.jpg was there before, the first is brick(1).jpg.
  const auto [counter, first_time] = name_counters_.try_emplace(wanted, 0);
  if (first_time && !to.fs.entryState(wanted).exists()) return wanted;

  for (int tries = 0; tries < kNamesTriedPerExport; ++tries) {
    rux::string numbered = child_path(to.folder, name.FileName(++counter->second));
    if (!to.fs.entryState(numbered).exists()) return numbered;
  }
  return std::nullopt;
}

void ResourceExporter::ExportThumbnail(PropertyTableImp& asset) {
  PropertyBase* thumbnail = asset.FindPropertyByName(kThumbnailProperty);
  const std::span<rux::string> paths = thumbnail ? TextsOf(*thumbnail) : std::span<rux::string>();
  // Only the first text counts, and a local path stays as it is.
  if (paths.empty() || !HasAssetUriPrefix(rux::fs::to_rux_path(paths.front()))) return;
  try {
    const std::optional<ExportedResource> exported =
        ExportResources(paths.front(), {}, /*reuse_existing=*/false);
    paths.front() = exported ? exported->path : rux::string();
  } catch (const std::exception&) {
    // A thumbnail is not worth failing the load for.
  }
}

// Only the record goes, not the exported file. The next export therefore makes a new copy under
// the next free number, unless reuse by name is asked for.
void ResourceExporter::Forget(std::string_view uri) {
  if (const auto earlier = exported_.find(uri); earlier != exported_.end()) exported_.erase(earlier);
}

}  // namespace quorvane::platform::assets
