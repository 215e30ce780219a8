#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calyxon4/services/found_file.h"
#include "calyxon4/services/string_conversions.h"
#include "platform/os/file_system.h"
#include "quorvane/platform/assets/path_resolver.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

class PathResolver final : public IPathResolver {
 public:
  std::uint64_t GetSearchPathCount() const override;
  bool GetSearchPath(std::uint64_t index, IString& folder) const override;
  bool RemoveSearchPath(std::uint64_t index) override;
  bool AddSearchPath(const IString& folder) override;
  bool InsertSearchPath(std::uint64_t index, const IString& folder) override;
  bool Resolve(const IString& path, IString& resolved) const override;
  bool AddResolveCallback(ResolveCallback callback) override;

  /// AddSearchPath for callers inside the library. Such a folder is not the host's.
  bool AddSearchFolder(std::string_view folder);

  /// Resolve for callers inside the library. A failing disk throws, so that it does not pass for a missing
  /// file.
  std::optional<rux::string> Resolve(std::string_view path) const;

  /// Resolve for a path that a library file gave and that StaysInside. It is sought only in the search
  /// folders that the host added, in `media_folder`, the library's own, and in `installed_folders`, in the
  /// order of the list; those that are not listed come last, `media_folder` first. What a callback answers
  /// must lie in one of these folders too. What is reached through `media_folder`, whichever of these folders
  /// or callback answer leads into it (by its text or through links), counts only if, once every link is
  /// followed, it lies inside that folder where it stands: the links of the folders above it are the host's
  /// and followed, one at its own name is not. It is then read from there, and only while no link stands on
  /// the way: the library's links lead nowhere outside it. What `media_folder` shows that does not count is
  /// not sought further. Nothing for any other path. Throws std::system_error if a failing disk keeps the
  /// system from saying what is there.
  std::optional<FoundFile> ResolveInside(std::string_view path, std::string_view media_folder,
                                         std::span<const rux::string> installed_folders) const;

  /// Removes the first search folder that equals `folder` byte for byte, if any.
  void RemoveSearchFolder(std::string_view folder);

  /// Appends to `found` each of the relative paths, of those where texture libraries keep their images, under
  /// which a search folder or `extra_folder` has `file_name`. The callbacks are not asked. Answers whether
  /// `found` then holds anything; false for an empty name.
  bool ProbeTexturePaths(std::string_view file_name, std::vector<rux::string>& found,
                         std::string_view extra_folder = {}) const;

 private:
  using Look = decltype(&os::Status);

  struct SearchFolder {
    rux::string path;
    bool added_by_host;
  };

  bool Resolve(const IString& path, IString& resolved, Look look) const;
  bool InsertSearchFolder(std::uint64_t index, std::string_view folder, bool added_by_host);
  std::optional<rux::string> FindOnDisk(std::string_view path, Look look) const;
  /// Those that ResolveInside searches, in its order: the search folders that the host added and
  /// `own_folders`.
  std::vector<std::string_view> FoldersOfHostAnd(std::span<const std::string_view> own_folders) const;
  /// Whether a callback resolves `path`, the out string `resolved` being the caller's.
  bool AskCallbacks(const UTF8String& path, IString& resolved) const;

  std::vector<SearchFolder> folders_;
  std::vector<ResolveCallback> callbacks_;
};

}  // namespace quorvane::platform::assets
