#pragma once

#include <cstdint>

#include "quorvane/platform/assets/asset_deserializer.h"
#include "quorvane/platform/assets/asset_instance.h"
#include "quorvane/platform/assets/asset_library.h"
#include "quorvane/platform/assets/asset_schema.h"
#include "quorvane/platform/assets/asset_serializer.h"
#include "quorvane/platform/assets/embed_option.h"
#include "quorvane/platform/assets/localization_manager.h"
#include "quorvane/platform/assets/path_resolver.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// The one object of a process that opens, creates and saves libraries and knows all schemas. It, and
/// everything that comes from it, is used from one thread at a time.
///
/// Library paths must be absolute. Every open or create that answers a library adds one use of it, which the
/// caller gives back with `CloseAssetLibrary`. A path that is open already is shared as it is, whatever
/// access is asked for. The opens answer null, and never throw, for a relative path, a file that is missing
/// or is no library, and a library whose identifier another open one has.
///
/// A library is opened on its file, which takes no lock, or on a working copy in the temporary folder. A
/// working copy that is open for writing holds the lock file, the library's path followed by ".lck". Opening
/// a material library of the legacy layout converts it, even for reading, unless its file is read-only: in
/// its file, or else in the working copy alone.
class CALYXON_API IAssetLibraryManager {
 public:
  /// The identifiers of the installed system asset library and system physical-material library.
  static const char16_t* const kSystemLibraryIdentifier;
  static const char16_t* const kSystemPhysicalLibraryIdentifier;

  /// Adds one user of the manager, who calls `Shutdown` when done. Always true.
  virtual bool Initialize() = 0;

  /// Takes one user away; without another, destroys the manager, its schemas and its temporary folder. True
  /// means that the manager is gone. While a library is open: false, and nothing changes. Serializers,
  /// deserializers and batch loaders must be released first; an asset can still be released afterwards.
  virtual bool Shutdown() = 0;

  /// Opens the library file for reading. Its media folder (the path with the extension ".yxm") and the
  /// texture library join the search folders, its message files become known, and its schemas are registered.
  virtual IAssetLibrary* OpenAssetLibrary(const core::string::IString& path) = 0;

  /// Creates an empty library that is open for writing; its file stays empty until the first save. An empty
  /// `identifier` becomes a new UUID. `embed_option` is a sum of kEmbed... bits. Null, with a report, if
  /// the path is relative or taken, or its folder is missing or read-only; null too for an identifier that
  /// cannot name the library's folder in the package. Never throws.
  virtual IAssetLibrary* CreateAssetLibrary(const core::string::IString& path,
                                            const core::string::IString& identifier,
                                            std::uint32_t embed_option) = 0;

  /// The same, with a new UUID as the identifier.
  virtual IAssetLibrary* CreateAssetLibrary(const core::string::IString& path,
                                            std::uint32_t embed_option) = 0;

  /// Gives back one use. The last one destroys the library without saving it, unless the host still holds one
  /// of its definitions or an instance of one: then the answer is false and the library stays open. For
  /// anything but an open library it warns and answers true.
  virtual bool CloseAssetLibrary(IAssetLibrary* library) = 0;

  /// The open library that has this identifier, borrowed; null if there is none.
  virtual IAssetLibrary* FindAssetLibrary(const core::string::IString& identifier) const = 0;

  /// The number of open libraries.
  virtual std::uint64_t GetAssetLibraryCount() const = 0;

  /// An open library, borrowed, in the order of opening. Null, with a report, if there is none at `index`.
  virtual IAssetLibrary* GetAssetLibrary(std::uint64_t index) const = 0;

  /// Makes an open library writable for all its users. On success it sets `library` to null and answers the
  /// same library, whose uses stay as they are. Null, with nothing changed, if the library is read-only (with
  /// a report), if its lock is held by somebody else or, on a working copy, by itself, if it was never saved
  /// or its last save broke off, or if somebody else has saved its file since it was opened or copied.
  virtual IAssetLibrary* ReopenAssetLibraryForWriting(IAssetLibrary*& library) = 0;

  /// The reverse: gives up write access and the lock. Unsaved edits stay in memory. Null, with nothing
  /// changed, if the library was never saved or its last save broke off, or if it is open on its file and
  /// somebody else has saved that since.
  virtual IAssetLibrary* ReopenAssetLibraryReadOnly(IAssetLibrary*& library) = 0;

  /// As `OpenAssetLibrary`, for writing. Null for a read-only library, with a report if it is the file that
  /// is; null too while somebody else holds the library's lock, and for one that has lost a record store in
  /// which its presets have records.
  virtual IAssetLibrary* OpenAssetLibraryForWriting(const core::string::IString& path) = 0;

  /// Writes the library to its file. Where the folder is writable this is all or nothing: after a failure or
  /// a crash the file is the old library or the new one, and a failed save can be repeated. False if the
  /// library is not open for writing, is read-only, is of a newer format, or is a legacy library that opening
  /// did not convert; also, with a report that names the preset or schema, if saving would lose something: a
  /// damaged preset, or a copy of one, would have to be written, a preset holds what the library's copy of
  /// its schema cannot, or that copy cannot be brought up to date. Once such a preset is removed, the save
  /// can be repeated. Every save fails, with a report that names the store, if a record store is so damaged
  /// that writing it could overwrite a record. A failure to write, as on a full disk, answers false or throws
  /// an exception derived from std::exception.
  ///
  /// It writes nothing, and answers false with a report, while somebody else holds the library's lock or is
  /// saving the file, and once somebody else has changed the file since this library was opened, copied or
  /// last saved: their work is kept, and these edits stay in memory. A file that is gone is made again.
  virtual bool SaveAssetLibrary(IAssetLibrary* library) = 0;

  /// A new serializer, which the caller releases. Null if it refuses the options.
  virtual IAssetSerializer* CreateAssetSerializer(const SerializeOptions& options) = 0;

  /// A new deserializer, which the caller releases.
  virtual IAssetDeSerializer* CreateAssetDeSerializer() = 0;

  /// Sets what `GetCacheFolder` answers, without creating it. The empty text brings the default back.
  virtual void SetCacheFolder(const core::string::IString& folder) = 0;

  /// The path resolver, which belongs to the manager.
  virtual IPathResolver* GetPathResolver() = 0;

  /// The number of system libraries that were installed when the manager was made.
  virtual std::uint64_t GetInstalledLibraryCount() const = 0;

  /// The path of an installed library, oldest first. False, leaving `path` alone, if there is none at
  /// `index`.
  virtual bool GetInstalledLibraryPath(std::uint64_t index, core::string::IString& path) const = 0;

  /// The user's cache folder. The default is created on first use, and is empty if that fails.
  virtual void GetCacheFolder(core::string::IString& folder) = 0;

  /// The version of an installed library, 1 to 4. False, leaving `version` alone, if there is none at
  /// `index`.
  virtual bool GetInstalledLibraryVersion(std::uint64_t index, std::uint32_t& version) const = 0;

  /// The folder of the installed texture library. False, leaving `path` alone, if there is none.
  virtual bool GetTextureLibraryPath(core::string::IString& path) const = 0;

  /// Whether the texture library is installed at `level`, 0 to 2.
  virtual bool IsTextureLibraryInstalled(std::uint32_t level) const = 0;

  /// Reads one schema file straight into the manager's schemas, without merging; an identifier that is known
  /// already warns and answers the earlier schema. Schemas belong to the manager. Null if the file cannot be
  /// read or describes no schema. Throws if it is not well-formed XML.
  virtual IAssetSchema* LoadSchemaFile(const core::string::IString& path) = 0;

  /// The manager's schema of that identifier, made if there is none: of `asset_type`, and derived from `base`
  /// or, for null, from "CommonSchema". The reserved texts are ignored. Null for an empty identifier, a base
  /// that is not the manager's, and an asset type that differs from the base's.
  virtual IAssetSchema* CreateSchema(const core::string::IString& identifier,
                                     const core::string::IString& reserved1,
                                     const core::string::IString& reserved2,
                                     const core::string::IString& asset_type, IAssetSchema* base) = 0;

  /// The number of the manager's schemas.
  virtual std::uint64_t GetSchemaCount() const = 0;

  /// One of the manager's schemas, in the order of their identifiers; null if there is none at `index`.
  virtual IAssetSchema* GetSchema(std::uint64_t index) const = 0;

  /// The manager's schema of that identifier, even if it still waits for its base; null if there is none.
  virtual IAssetSchema* FindSchema(const core::string::IString& identifier) const = 0;

  /// A new instance with the schema's defaults and one reference for the caller. Its definition is called
  /// `name`, or if that is empty after the schema, and counts as coming from the library `library_id`. Null
  /// if `schema` is null, has no asset type or still waits for its base.
  virtual IAssetInstance* CreateAssetInstance(IAssetSchema* schema, const core::string::IString& library_id,
                                              const core::string::IString& name) = 0;

  /// Reads `name`.xml and the files of its bases from `folder`, merges them into the manager's schemas and
  /// answers the manager's schema. Null if a file is missing or malformed, or contradicts a known schema.
  /// What a file says counts only the first time that its identifier is loaded this way.
  virtual IAssetSchema* LoadSchema(const core::string::IString& name,
                                   const core::string::IString& folder) = 0;

  /// A handle on the translated messages of the libraries, valid while the manager lives.
  virtual ILocalizationManager GetILocalizationManager() = 0;

  /// Whether the file is a material library of the legacy layout, which opening would convert. The file stays
  /// as it is, but its schemas are registered. False for whatever cannot be read.
  virtual bool IsLegacyMaterialLibrary(const core::string::IString& path) = 0;

  /// As `OpenAssetLibrary`, on a working copy.
  virtual IAssetLibrary* OpenAssetLibraryWorkingCopy(const core::string::IString& path) = 0;

  /// The same, for writing. Null too if the library is read-only or somebody else holds its lock.
  virtual IAssetLibrary* OpenAssetLibraryWorkingCopyForWriting(const core::string::IString& path) = 0;

  /// As `CreateAssetLibrary`, on a working copy: there is no file until the first save. Null too if somebody
  /// else holds the lock.
  virtual IAssetLibrary* CreateAssetLibraryWorkingCopy(const core::string::IString& path,
                                                       const core::string::IString& identifier,
                                                       std::uint32_t embed_option) = 0;

 protected:
  virtual ~IAssetLibraryManager() = default;
};

/// The manager of the process, made if there is none. Never null. It lives until its last `Shutdown`.
CALYXON_API IAssetLibraryManager* GetIAssetLibraryManager();

}  // namespace quorvane::platform::assets
