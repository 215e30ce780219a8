#pragma once

#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

class GeneralLibrary;
class ILegacyXrefResolver;

/// What the storage engine learns from reading a legacy scene.
struct LegacySceneSummary {
  /// The scene's value "is material library" is anything but "0", or absent.
  bool is_material_library = true;
  /// An object gave no asset or only a stand-in for its base, or a connection was not made: the assets do not
  /// hold all that the scene does.
  bool dropped_content = false;
};

/// The reader and the writer of legacy scenes, as the storage engine sees them.
class LegacyFormat {
 public:
  /// Makes the assets of `scene` through GeneralLibrary::CreateAssetOfSchema. `scene` is empty if the package
  /// has no "objects.xml"; `resolver` may be null. Throws on malformed content.
  virtual LegacySceneSummary ReadScene(rux::archive::archive_ptr scene, GeneralLibrary& library,
                                       ILegacyXrefResolver* resolver) = 0;

  /// Embeds the files of the library's assets through GeneralLibrary::EmbedResource, and replaces the content
  /// of both streams. Throws if the assets cannot be written as a scene.
  virtual void WriteScene(GeneralLibrary& library, rux::archive::archive_ptr directory,
                          rux::archive::archive_ptr scene) = 0;

 protected:
  ~LegacyFormat() = default;
};

}  // namespace quorvane::platform::assets
