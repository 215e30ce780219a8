#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/descriptor.h"

namespace quorvane::platform::os {

/// Tells other processes that a file or folder is in use, so that their RemoveUnused() leaves it alone. It is
/// an exclusive flock on the entry, so it ends with its process, however that ends.
class UseMark {
 public:
  /// Marks the file or folder at `path`, which this process has just made. Nothing if it is marked already,
  /// also by this process, or gone: another process's RemoveUnused() can come between making and marking.
  /// Where the file system has no such locks the mark holds nothing, and no RemoveUnused() takes the entry
  /// for unused either.
  static std::optional<UseMark> Take(std::string_view path);

  /// False where the file system has no such locks, so that the mark keeps nobody off.
  bool Holds() const { return static_cast<bool>(descriptor_); }

 private:
  explicit UseMark(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

  Descriptor descriptor_;
};

/// Calls `remove` on the path of each entry in `folder` whose name starts with `prefix`, that is a file or a
/// folder and no link, that belongs to this user and that nobody marks. While `remove` runs, this call marks
/// the entry, so no other process takes it meanwhile. Entries that cannot be looked at stay as they are.
void RemoveUnused(std::string_view folder, std::string_view prefix,
                  const std::function<void(const std::string& path)>& remove);

}  // namespace quorvane::platform::os
