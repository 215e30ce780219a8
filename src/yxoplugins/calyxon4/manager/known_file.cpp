#include "calyxon4/manager/known_file.h"

#include "rux/common/file_archive.h"

namespace quorvane::platform::assets {

KnownFile KnownFile::Of(rux::archive::iarchive& archive) {
  KnownFile known;
  known.version_ = rux::archive::file_version(archive);
  known.any_will_do_ = !known.version_;
  return known;
}

KnownFile::Obstacle KnownFile::TakeTurn(std::string_view path,
                                        std::optional<os::ReplacementLock>& turn) const {
  turn = os::ReplacementLock::Take(path);
  if (turn) return IsStill(turn->file()) ? Obstacle::kNone : Obstacle::kChange;
  return ObstacleWhileAnotherWrites(path);
}

KnownFile::Obstacle KnownFile::ObstacleWhileAnotherWrites(std::string_view path) const {
  // A file that has changed stays changed when its writer is done.
  return IsStill(os::CheckedVersion(path)) ? Obstacle::kWriter : Obstacle::kChange;
}

bool KnownFile::IsStill(const std::optional<os::FileVersion>& present) const {
  return any_will_do_ || !present || present == version_;
}

}  // namespace quorvane::platform::assets
