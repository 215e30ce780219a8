#pragma once

#include <cstdint>
#include <string_view>

#include "calyxon4/storage/package_properties.h"
#include "rux/common/exception.h"
#include "rux/torvek/vfs/vfs_base.h"

namespace quorvane::platform::assets {

/// A part of the package cannot be written.
struct qel_package_error : rux::exception {};

// The options of a QelFs. Their key is a rux::option_key, their value a rux::option_value.

/// A property of the folder `key.path`. Setting it answers false, and does nothing, if there is no such
/// folder.
inline constexpr torvek::fs::VfsOptionId kNodePropertyOption{0x1000};

/// A property of the link from a folder to its entry `key.path`, which need not exist. With an empty name and
/// an empty type the value sets the link name, which cannot be read back. Setting answers true.
inline constexpr torvek::fs::VfsOptionId kLinkPropertyOption{0x1001};

/// A library package, kept in another file system, as a plain tree with properties on its folders and links.
/// Names are stored URI-encoded. The parts that hold the properties (see IsUserPath) are hidden: they are
/// never listed or found, and creating one is refused. The options of the underlying file system are hidden
/// too.
class QelFs final : public torvek::fs::VfsBase {
 public:
  using fs_error = torvek::fs::fs_error;

  /// Borrows `underlying` and reads its parts. Throws xml_malformed_ex if one is malformed.
  QelFs(torvek::fs::IVfs* underlying, rux::string resource);

  /// Moves to another file system that holds the same package. The properties stay; nothing is read.
  void SetUnderlying(torvek::fs::IVfs* underlying) noexcept { underlying_ = underlying; }

  /// A folder that holds nothing but parts counts as empty.
  fs_error removeEntry(std::string_view path) override;
  fs_error makeDirectory(std::string_view path) override;

  /// Every successful open, also for reading, resets the file's link name and standard link properties.
  rux::archive::archive_ptr openArchive(std::string_view path, torvek::fs::VfsOpenMode mode,
                                        torvek::fs::VfsOpenFlag flag) override;
  fs_error copyFrom(std::string_view source, std::string_view destination) override;
  fs_error truncateFile(std::string_view path, std::uint64_t size) override;

  /// Writes the parts and flushes the underlying file system; does nothing if that is read-only. Throws
  /// qel_package_error, or what the underlying file system throws; the call can then be repeated.
  void flush() override;

  rux::range<torvek::fs::VfsNode> listChildren(std::string_view path) override;
  torvek::fs::VfsEntryState entryState(std::string_view path) override;
  rux::any getOption(torvek::fs::VfsOptionId id, const rux::any& argument) override;

  /// Every id but kNodePropertyOption counts as kLinkPropertyOption.
  rux::any setOption(torvek::fs::VfsOptionId id, const rux::any& argument, const rux::any* value) override;

 private:
  torvek::fs::IVfs* underlying_;
  PackageProperties properties_;
};

}  // namespace quorvane::platform::assets
