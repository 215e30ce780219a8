#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

  /// AddSearchPath for callers inside the library.
  bool AddSearchFolder(std::string_view folder);

  /// Resolve for callers inside the library. A failing disk throws, so that it does not pass for a missing
  /// file.
  std::optional<rux::string> Resolve(std::string_view path) const;

  /// Removes the first search folder that equals `folder` byte for byte, if any.
  void RemoveSearchFolder(std::string_view folder);

  /// Appends to `found` each of the relative paths, of those where texture libraries keep their images, under
  /// which a search folder or `extra_folder` has `file_name`. The callbacks are not asked. Answers whether
  /// `found` then holds anything; false for an empty name.
  bool ProbeTexturePaths(std::string_view file_name, std::vector<rux::string>& found,
                         std::string_view extra_folder = {}) const;

 private:
  using Look = decltype(&os::Status);

  bool Resolve(const IString& path, IString& resolved, Look look) const;
  bool InsertSearchFolder(std::uint64_t index, std::string_view folder);
  std::optional<rux::string> FindOnDisk(std::string_view path, Look look) const;

  std::vector<rux::string> folders_;
  std::vector<ResolveCallback> callbacks_;
};

}  // namespace quorvane::platform::assets
