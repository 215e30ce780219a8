#pragma once

#include "calyxon4/legacy/legacy_context.h"
#include "calyxon4/storage/legacy_format.h"

namespace quorvane::platform::assets {

/// Offers LegacyLoader and LegacySceneWriter to the storage engine. It keeps nothing between calls.
class LegacySceneFormat final : public LegacyFormat {
 public:
  explicit LegacySceneFormat(LegacyContext& manager) : manager_(manager) {}

  LegacySceneSummary ReadScene(rux::archive::archive_ptr scene, GeneralLibrary& library,
                               ILegacyXrefResolver* resolver) override;
  void WriteScene(GeneralLibrary& library, rux::archive::archive_ptr directory,
                  rux::archive::archive_ptr scene) override;

 private:
  LegacyContext& manager_;
};

}  // namespace quorvane::platform::assets
