#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/storage/library_options.h"
#include "rux/common/bytes.h"
#include "rux/common/exception.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/vfs/ivfs.h"

namespace quorvane::platform::assets {

/// One library's folders, streams and package properties, in a package file system that outlives it. Paths
/// are those of the package.
class LibraryPackage {
 public:
  /// The library that `fs` holds: the first entry of the legacy folder if there is one, else of the package.
  /// Throws QelFsErr if there is none.
  static LibraryPackage Find(torvek::fs::IVfs& fs);

  /// A library that is yet to be laid out. Throws QelFsErr if it could not be found again under `root_path`.
  static LibraryPackage New(torvek::fs::IVfs& fs, const rux::string& root_path, EmbedOption embed_option);

  /// Makes the folders of the current layout; throws QelFsErr with `on_failure`.
  void CreateFolders(rux::throw_site on_failure);

  /// Makes the folders of the layout that the embed option asks for. Throws QelFsErr.
  void CreateNew();

  torvek::fs::IVfs& fs() const { return *fs_; }
  const rux::string& root_path() const { return root_path_; }
  EmbedOption embed_option() const { return embed_option_; }
  bool Has(EmbedOption bits) const { return HasAny(embed_option_, bits); }
  GeneralLibraryState state() const { return state_; }
  void set_state(GeneralLibraryState state) { state_ = state; }

  /// Null if there is no such stream.
  rux::archive::archive_ptr OpenInputArchive(std::string_view path) const;

  /// The stream that the package path of a resource URI stands for in the legacy layout, if it exists.
  std::optional<rux::string> FindLegacyStream(std::string_view package_path) const;

  /// Opens or creates a stream without emptying it; null if that is refused.
  rux::archive::archive_ptr OpenOutputArchive(std::string_view path);

  /// Makes the stream hold exactly `content`; throws QelFsErr with `on_failure` if it cannot be opened.
  void WriteStream(std::string_view path, rux::const_byte_span content, rux::throw_site on_failure);

  /// Makes every missing folder of `path`. Throws QelFsErr with `on_failure` if that fails, and before making
  /// any if a component is "." or "..".
  void CreateResourceFolder(std::string_view path, rux::throw_site on_failure);

  /// Opening a stream resets its link name, so this comes last.
  void SetLinkName(const rux::string& path, const rux::string& link_name);

  /// Names a stream of the legacy layout for other applications.
  void MarkInteropContent(const rux::string& path, const rux::string& link_name);

  void StoreEmbedOption();

  bool IsReadOnlyPackage() const;
  void SetReadOnly();

 private:
  LibraryPackage(torvek::fs::IVfs& fs, rux::string root_path, GeneralLibraryState state,
                 EmbedOption embed_option);

  void CreateLegacyFolders();
  void LoadEmbedOption();
  bool MakeDirectory(std::string_view path);
  void SetIdentifier(const rux::string& folder);
  std::optional<rux::string> GetNodeProperty(const rux::string& folder, const char* name) const;

  torvek::fs::IVfs* fs_;
  rux::string root_path_;
  GeneralLibraryState state_;
  EmbedOption embed_option_;
};

}  // namespace quorvane::platform::assets
