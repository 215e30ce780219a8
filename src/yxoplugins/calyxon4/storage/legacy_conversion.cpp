/*
 * Turns a legacy library into one of the current layout. ConvertToCurrentLayout() prepares folders
 * and stores, lets ResourceMover copy the embedded files and redirect the values that name them,
 * and then writes a commit plan. Until that write has succeeded, every exit after the first check
 * closes the stores and restores the values, whether it is a return or an exception.
 */
#include "calyxon4/storage/legacy_conversion.h"

#include <map>
#include <optional>
#include <span>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/services/uri.h"
#include "calyxon4/storage/commit_plan.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/property_texts.h"
#include "calyxon4/storage/resource_names.h"
#include "calyxon4/storage/text_backup.h"
#include "rux/common/path.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kCannotCreateFolders{kLibrarySource, 225};
constexpr rux::throw_site kCannotCreateResourceFolder{kLibrarySource, 2628};

/// Copies embedded files from their legacy places to those of the current layout, and makes the values
/// follow.
class ResourceMover {
 public:
  explicit ResourceMover(LibraryPackage& package) : package_(package) {}

  /// False if a file that the package has could not be copied. A value that names none stays as it is.
  bool ResolveResourceUris(torvek::Namespace assets) {
    // A failed copy does not stop the loop; it is only remembered for the result.
    for (PropertyTableImp* asset : ListAssets(assets)) {
      for (const auto properties = asset->GetProperties(false); properties->IsValid(); properties->Next()) {
        MoveFilesOf(*asset, *static_cast<PropertyBase*>(properties->Current()));
      }
    }
    return !lost_a_file_;
  }

  /// Without this, the values point to the legacy places again when the mover ends.
  void KeepValues() { earlier_values_.Discard(); }

 private:
  void MoveFilesOf(const PropertyTableImp& asset, PropertyBase& property) {
    if (property.GetType() != PropertyValueType::Uri) return;
    const std::span<rux::string> values = TextsOf(property);
    for (std::size_t index = 0; index < values.size(); ++index) {
      // The converted path is the key in `moved_`, while the backup takes the value's original
      // text.
      const rux::string uri = rux::fs::to_rux_path(values[index]);
      if (!HasAssetUriPrefix(uri)) continue;

      rux::string file_name;
      rux::fs::dir_filename(uri, &file_name);
      const ResourcePlace place =
          CurrentResourcePlace(package_.root_path(), asset.name(), property.name(), index, file_name);
      // Each file is copied once. If two presets name the same URI, the second gets the place made
      // for the first, and its own `place` goes unused.
      if (!moved_.contains(uri) && !Copy(uri, place)) continue;
      earlier_values_.Save(values[index]);
      values[index] = moved_.at(uri);
    }
  }

  bool Copy(const rux::string& uri, const ResourcePlace& place) {
    const std::optional<rux::string> source = package_.FindLegacyStream(StripAssetUriPrefix(uri));
    // A file the package lacks is not a lost one: the value stays and the conversion goes on.
    if (!source) return false;
    package_.CreateResourceFolder(place.folder, kCannotCreateResourceFolder);
    if (package_.fs().copyFrom(*source, place.file) != torvek::fs::fs_ok) {
      lost_a_file_ = true;
      return false;
    }
    package_.SetLinkName(place.file, place.link_name);
    // Entered only after a successful copy, so the caller's at() finds the URI whenever it is
    // reached.
    moved_.emplace(uri, place.Uri());
    return true;
  }

  LibraryPackage& package_;
  std::map<rux::string, rux::string> moved_;
  TextBackup earlier_values_;
  bool lost_a_file_ = false;
};

}  // namespace

bool ConvertToCurrentLayout(LibraryContent& library) {
  // A commit writes from the assets, so content they do not hold would be missing from the new
  // layout.
  if (library.package.state() != GeneralLibraryState::kLegacyMaterial || library.dropped_legacy_content) {
    return false;
  }

  ResourceMover resources(library.package);
  // Set before the steps that can throw. Being declared after `resources`, it runs first: the
  // stores close, then the values go back.
  rux::scope_exit stay_legacy([&] { library.stores.Close(); });
  library.package.CreateFolders(kCannotCreateFolders);
  library.stores.Open(StoreAccess::kReadWrite);
  if (!resources.ResolveResourceUris(library.namespaces.asset)) return false;

  std::optional<CommitPlan> plan = CommitPlan::Make(library);
  if (!plan) return false;
  plan->Write();
  // Both undo steps are called off only after Write() returns, since it may throw. The state
  // changes last, so a failed conversion still counts as legacy.
  stay_legacy.dismiss();
  resources.KeepValues();
  library.package.set_state(GeneralLibraryState::kCurrent);
  return true;
}

}  // namespace quorvane::platform::assets
