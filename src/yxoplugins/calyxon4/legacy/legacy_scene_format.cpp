/*
 * Joins the storage engine to the legacy loader and writer, making a new one of them for each
 * call.
 */
#include "calyxon4/legacy/legacy_scene_format.h"

#include <utility>

#include "calyxon4/legacy/legacy_loader.h"
#include "calyxon4/legacy/legacy_scene_writer.h"

namespace quorvane::platform::assets {

LegacySceneSummary LegacySceneFormat::ReadScene(rux::archive::archive_ptr scene, GeneralLibrary& library,
                                                ILegacyXrefResolver* resolver) {
  const LegacyLoader loader(manager_, std::move(scene), library, resolver);
  // Only the text "0" clears this flag; any other, even an empty one, sets it.
  return {.is_material_library = loader.GetValue("is material library") != "0",
          .dropped_content = loader.dropped_content()};
}

void LegacySceneFormat::WriteScene(GeneralLibrary& library, rux::archive::archive_ptr directory,
                                   rux::archive::archive_ptr scene) {
  // One writer serves both streams, so the ids in the directory are those of the scene.
  const LegacySceneWriter writer(manager_, library);
  writer.WriteDirectoryXml(std::move(directory));
  writer.WriteSceneXml(std::move(scene));
}

}  // namespace quorvane::platform::assets
