#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "calyxon4/legacy/legacy_context.h"
#include "calyxon4/legacy/legacy_object_record.h"
#include "calyxon4/storage/text_backup.h"
#include "rux/common/iarchive.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {

class GeneralLibrary;

/// Writes the assets of a library, and all they depend on, as a legacy scene. It lives for one commit.
class LegacySceneWriter {
 public:
  /// Numbers the assets and embeds their files. What embedding changes in the assets of other libraries is
  /// undone when the writer ends, or the constructor throws. Throws qel_package_error if connections form a
  /// cycle, and xml_malformed_ex for a text that XML cannot hold.
  LegacySceneWriter(LegacyContext& manager, GeneralLibrary& library);

  // Each replaces the content of `stream`, once its whole text is built. They throw as the constructor does.
  void WriteDirectoryXml(rux::archive::archive_ptr stream) const;
  void WriteSceneXml(rux::archive::archive_ptr stream) const;

 private:
  void CollectLibraryAssets();

  /// Records the asset, unless that is done, after its connected assets and its definition.
  void CollectAsset(PropertyTableImp& asset);

  /// All that the asset depends on must have been recorded.
  void RecordAsset(PropertyTableImp& asset);
  void EmbedFiles(const LegacyWriterObjectRecord& object);
  void AddDependents(const LegacyWriterObjectRecord& object);

  void AppendParenting(rux::string_builder& out) const;
  void AppendInstancing(rux::string_builder& out) const;
  void AppendConnecting(rux::string_builder& out) const;
  void AppendDependencies(rux::string_builder& out) const;
  void AppendExternalReferences(rux::string_builder& out) const;

  rux::string NextId() const;

  LegacyContext& manager_;
  GeneralLibrary& library_;
  TextBackup borrowed_values_;

  std::vector<LegacyWriterObjectRecord> objects_;  ///< In the order of their ids.
  /// The id is empty while the asset waits for those it depends on.
  std::unordered_map<const PropertyTableImp*, rux::string> ids_;
  std::set<rux::string> library_ids_;
  std::map<rux::string, std::set<rux::string>> dependents_;
};

}  // namespace quorvane::platform::assets
