#pragma once

#include <optional>
#include <string_view>

#include "platform/os/file_system.h"
#include "platform/os/replacement_lock.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

/// The library file as an open library last read or wrote it. Any other file in its place is another
/// program's work, which replacing it would lose.
class KnownFile {
 public:
  /// What keeps a library from replacing its file now.
  enum class Obstacle {
    kNone,
    kWriter,  ///< Another program holds the library's lock, or is replacing the file, which has not changed.
    kChange,  ///< Another program has changed the file, whether or not it is still at it.
  };

  /// No file: that of a library that has never been saved.
  KnownFile() = default;

  /// The file that `archive` has open, as it is now. Where the system cannot say which that is, any file
  /// will do.
  static KnownFile Of(rux::archive::iarchive& archive);

  /// Puts into `turn` the lock that keeps other replacements of the file at `path` off while it lives, and
  /// answers what stands against replacing the file meanwhile. A file that is gone may be made again: that
  /// loses nobody's work, as long as the replacement makes none where another has appeared since (see
  /// os::ReplaceFile). Throws std::system_error if the system cannot say what the file is.
  Obstacle TakeTurn(std::string_view path, std::optional<os::ReplacementLock>& turn) const;

  /// What stands against replacing the file at `path` while another program holds its lock or is replacing
  /// it: kWriter, or kChange where the file is not this one any more. Throws std::system_error if the system
  /// cannot say what the file is.
  Obstacle ObstacleWhileAnotherWrites(std::string_view path) const;

 private:
  bool IsStill(const std::optional<os::FileVersion>& present) const;

  bool any_will_do_ = false;
  std::optional<os::FileVersion> version_;
};

}  // namespace quorvane::platform::assets
