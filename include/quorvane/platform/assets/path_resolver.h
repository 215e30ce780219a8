#pragma once

#include <cstdint>

#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// Finds the files that assets refer to, such as texture images, through an ordered list of search folders
/// and then through the host's callbacks. It belongs to the asset library manager, which adds the media
/// folder of each library it opens.
///
/// A path is relative if it is not empty, does not start with '/' or '\' and holds no ':'.
class CALYXON_API IPathResolver {
 public:
  /// Asked for a `path` that was not found. Sets `resolved` and answers true if it knows the file.
  using ResolveCallback = bool (*)(const core::string::IString& path, core::string::IString& resolved);

  /// The number of search folders.
  virtual std::uint64_t GetSearchPathCount() const = 0;

  /// Sets `folder` to the search folder at `index`. False, with `folder` untouched, if there is none.
  virtual bool GetSearchPath(std::uint64_t index, core::string::IString& folder) const = 0;

  /// Removes the search folder at `index`; the later ones move up. False if there is none.
  virtual bool RemoveSearchPath(std::uint64_t index) = 0;

  /// Appends `folder`, less one trailing separator. It need not exist yet, and may be listed already. False
  /// if it is relative or names a regular file.
  virtual bool AddSearchPath(const core::string::IString& folder) = 0;

  /// As AddSearchPath, but before the folder at `index`; at the end if there is none.
  virtual bool InsertSearchPath(std::uint64_t index, const core::string::IString& folder) = 0;

  /// Sets `resolved` to the normalised path of an existing file or folder: `path` in the first search folder
  /// that has it if it is relative, else `path` itself. Failing that, the callbacks are asked in their order
  /// until one answers true. False if `path` is empty or nobody finds it; `resolved` then holds whatever the
  /// callbacks left in it. A callback's exception reaches the caller.
  virtual bool Resolve(const core::string::IString& path, core::string::IString& resolved) const = 0;

  /// Appends `callback` unless it is listed already. It stays for the life of the manager. Always true.
  virtual bool AddResolveCallback(ResolveCallback callback) = 0;

 protected:
  virtual ~IPathResolver() = default;
};

}  // namespace quorvane::platform::assets
