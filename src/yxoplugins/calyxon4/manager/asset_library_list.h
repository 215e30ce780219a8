#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "calyxon4/manager/asset_library.h"
#include "calyxon4/manager/path_resolver.h"
#include "calyxon4/storage/storage_context.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// Owns the open libraries, in the order of their opening, and what each has registered with the path
/// resolver and the localization manager. Paths and identifiers match byte for byte.
class AssetLibraryList {
 public:
  /// The libraries make their namespaces under `parent`.
  AssetLibraryList(StorageContext& manager, PathResolver& resolver, torvek::Namespace parent)
      : manager_(manager), resolver_(resolver), parent_(parent) {}

  /// One more use of the library at the normalised `path`, opened now unless it is open already. Null,
  /// without a report, on any failure.
  AssetLibrary* Open(const rux::string& path, LibraryOpenMode mode, StoreAccess access) noexcept;

  /// The first use of a new library; an empty identifier becomes a UUID. Null on any failure, with a report
  /// if the path is at fault.
  AssetLibrary* Create(std::string_view path, const rux::string& identifier, EmbedOption embed_option,
                       LibraryOpenMode mode) noexcept;

  /// Gives back one use. False, with nothing changed, if it is the last and assets of the library are held.
  bool Close(const IAssetLibrary* library);

  /// Both answer null for a library that is not open. `library` is only compared, so it may be anything.
  AssetLibrary* Find(const IAssetLibrary* library) const;
  AssetLibrary* FindByIdentifier(std::string_view identifier) const;

  std::uint64_t GetCount() const { return entries_.size(); }

  /// Null, with a report, if `index` is not below the count.
  AssetLibrary* GetAt(std::uint64_t index) const;

  /// Empty for a library that is not open.
  rux::string GetPathOf(const IAssetLibrary* library) const;

 private:
  struct Entry {
    std::unique_ptr<AssetLibrary> library;

    /// What the library is found by, whatever a reload does to it. None if an earlier library had it.
    std::optional<rux::string> identifier;

    /// Whether its message files are registered under that identifier.
    bool localized = false;
  };

  AssetLibrary* OpenAnew(const rux::string& path, LibraryOpenMode mode, StoreAccess access);
  bool MayCreateAt(const rux::string& path) const;
  void AddSearchFolders(std::string_view library_path);
  AssetLibrary* Add(Entry entry);
  AssetLibrary* FindByPath(std::string_view path) const;
  AssetLibrary* FindIf(const auto& matches) const;

  StorageContext& manager_;
  PathResolver& resolver_;
  torvek::Namespace parent_;
  std::vector<Entry> entries_;
};

}  // namespace quorvane::platform::assets
