#pragma once

#include <cstdint>

#include "quorvane/platform/assets/asset_definition.h"
#include "quorvane/platform/assets/asset_instance.h"
#include "quorvane/platform/core/counted_pointer.h"
#include "quorvane/platform/core/data_stream.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// One open library of presets. The manager opens, saves and closes it.
///
/// Edits stay in memory until the library is saved. A read-only library refuses every edit with a report and
/// false; an edit that fails in the package throws an exception derived from std::exception. A null instance,
/// definition or iterator is answered with false or null.
///
/// Every iterator is new and belongs to the caller, who gives it back with `ReleaseAssetDefinitionIterator`
/// or its own `Release`. Hidden presets, and the connected assets of presets, are listed like any other.
///
/// A connected asset is stored under a name made of its owner's identifier and the property ("Red_bump"). Of
/// an identifier with a ':' only the part before the last one counts, and the name then ends in ':' and the
/// last part of the name of the connected asset's base ("lib_bump:Noise"), as it does where the owner is a
/// physical material. Where that name is held, the copy takes it only from an asset of the tree of the preset
/// that it replaces and that nothing else links, and otherwise the first free name with "_1", "_2", ...
/// before the last ':', so no other preset loses an asset.
///
/// A resource is a file embedded in the library, named by a URI that starts with "qel:?asset=/", or else a
/// local file, named by its path.
class CALYXON_API IAssetLibrary {
 public:
  using ResourceStream = core::memory::CountedPointer<core::io::IDataReadStream>;

  /// The identifier that the library was created with.
  virtual void GetIdentifier(core::string::IString& identifier) const = 0;

  /// An iterator over all presets.
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIterator() = 0;

  /// An iterator over the presets of one asset type. Throws if the schema of a preset is missing.
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIteratorByType(
      const core::string::IString& asset_type) = 0;

  /// The number of standard asset types: always 7.
  virtual std::uint64_t GetAssetTypeCount() const = 0;

  /// A standard asset type, such as "materialappearance". False, with a report, if there is none at `index`.
  virtual bool GetAssetType(std::uint64_t index, core::string::IString& asset_type) const = 0;

  /// Destroys an iterator of this library. False, leaving it alive, for one of another library.
  virtual bool ReleaseAssetDefinitionIterator(IAssetDefinition::IIterator* iterator) = 0;

  /// Stores a copy of `source` and its connected assets as the preset `identifier`, replacing one of that
  /// identifier, and gives the version and revision to the preset and to the assets that it connects
  /// directly; those further down keep theirs. `source` stays the caller's. False, with a report, for an
  /// empty identifier, for one that no save could store (text that is not UTF-8; an empty name, ".", ".." or
  /// the name of a part of the package between its '/', or "." or ".." where '\' counts as '/' too, also once
  /// percent-decoded; too many such names; or too long for the names of the entries of its files), and for a
  /// version or revision of 0 or above 2147483647; false too if the connections form a cycle.
  virtual bool CreatePreset(IAssetInstance* source, const core::string::IString& identifier,
                            std::uint32_t version, std::uint32_t revision) = 0;

  /// The same for a new preset, hidden or not. False if the library has that identifier already.
  virtual bool CreatePreset(IAssetInstance* source, const core::string::IString& identifier, bool hidden) = 0;

  /// The same under the name of the definition that `source` was made from, with the revision given, which
  /// may be 0. The revision goes to the preset only: its connected assets keep their version and revision.
  virtual bool CreatePreset(IAssetInstance* source, std::uint32_t revision) = 0;

  /// Removes a preset, but not its connected assets or embedded files, and on success takes over the caller's
  /// reference to it. False, with a report, if it belongs to another library.
  virtual bool RemovePreset(IAssetDefinition* preset) = 0;

  /// Reserved. These answer null or false and do nothing.
  virtual void* GetReservedA() const = 0;
  virtual bool IsReservedA() const = 0;
  virtual bool IsReservedB() const = 0;
  virtual void* GetReservedB() const = 0;
  virtual bool IsReservedC() const = 0;
  virtual void* GetReservedC() const = 0;
  virtual bool IsReservedD() const = 0;

  /// A new instance of `definition` with one reference for the caller. Null, with a report, if the library
  /// has no preset of that name.
  virtual IAssetInstance* CreateInstance(IAssetDefinition* definition) = 0;

  /// Whether the file is read-only or the library is marked so. A library that is merely open for reading is
  /// not: it takes edits, but cannot be saved until it is reopened for writing.
  virtual bool IsReadOnly() const = 0;

  /// Marks the library read-only for good. One more save stores the mark. Always true.
  virtual bool SetReadOnly() = 0;

  /// The version of the library's content; 1 in a new library.
  virtual std::uint32_t GetVersion() const = 0;

  /// Sets that version. False, with a report, for 0.
  virtual bool SetVersion(std::uint32_t version) = 0;

  /// An iterator over the preset that has the name of `named`, which may come from any library.
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIteratorByName(IAssetDefinition* named) = 0;
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIteratorByName(const IAssetDefinition* named) = 0;
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIteratorByName(const IAssetDefinition& named) = 0;

  /// Stores a copy of `definition` and its connected assets under `new_identifier` or, if that is null or
  /// empty, under its own name. `definition` stays the caller's. False if it has no schema or cannot be
  /// stored, and with a report for an identifier that CreatePreset refuses. Files that another library has
  /// embedded are not copied: the copy goes on naming them in that library.
  virtual bool CopyAssetDefinition(IAssetDefinition* definition,
                                   const core::string::IString* new_identifier) = 0;

  /// An iterator over the preset of that identifier; empty if there is none.
  virtual IAssetDefinition::IIterator* GetAssetDefinitionIteratorById(
      const core::string::IString& identifier) = 0;

  /// Copies a resource into `folder` and sets `path` to the copy. With an empty folder, an embedded file goes
  /// to the temporary folder and a local file is answered where it is. No file is replaced: the copy gets a
  /// number, or, for an embedded file and with `reuse_existing`, the file of that name is taken for the copy.
  /// False, leaving `path` alone, if the resource is missing or cannot be copied, and with a report if the
  /// library holds it damaged or names it by a path that is not UTF-8.
  virtual bool ExportResource(core::string::IString& path, const core::string::IString& resource,
                              const core::string::IString& folder, bool reuse_existing) = 0;

  /// Exports a resource into `folder` and opens the copy. With an empty folder, the same as below.
  virtual bool GetResourceStream(ResourceStream& stream, const core::string::IString& resource,
                                 const core::string::IString& folder) = 0;

  /// Sets `stream` to a new stream of the resource's bytes, which may outlive the library. False, with
  /// `stream` emptied, if the resource cannot be opened, and with a report if it is damaged as above.
  virtual bool GetResourceStream(ResourceStream& stream, const core::string::IString& resource) = 0;

  /// Adds one use, which takes one more `CloseAssetLibrary`, and answers this library.
  virtual IAssetLibrary* AddRef() = 0;

  /// Reserved. Does nothing.
  virtual void Reserved() = 0;

  /// Makes a working copy afresh from the library file, dropping unsaved edits. Assets that the host holds
  /// stay valid but leave the library, and its iterators become empty. False, with nothing changed, if the
  /// library is no working copy or the file cannot be opened. If the file is damaged or cannot be copied it
  /// throws, and the library still has what was last loaded or saved.
  virtual bool Reload() = 0;

  /// Whether the library is open on a working copy.
  virtual bool IsWorkingCopy() const = 0;

  /// Switches on or off the index of physical materials and of the aspects they share, by the names that are
  /// shown in `locale`. False, with the index off, if two physical materials show the same name. The four
  /// edits that follow report and answer false while it is off.
  virtual bool EnableSharedAsset(bool enable, const core::string::IString& locale) = 0;

  /// Renames the aspects that show `old_name` and the local type `type`. False if there are none or the new
  /// name is taken; with a report if it is empty.
  virtual bool RenameSharedAsset(const core::string::IString& old_name, const core::string::IString& new_name,
                                 const core::string::IString& type) = 0;

  /// Deletes the aspects that show that name and local type. False if there are none.
  virtual bool DeleteSharedAsset(const core::string::IString& name, const core::string::IString& type) = 0;

  /// Replaces every aspect that shows the name and local type of `aspect` by a copy of it, or adds one copy
  /// if there is none. False for a physical material or a texture.
  virtual bool AddSharedAspects(IAssetInstance* aspect) = 0;

  /// Stores a physical material in place of the one that shows the same name, and passes its aspects on to
  /// the materials that share them. False for any other asset.
  virtual bool RebuildSharedPresets(IAssetInstance* physical_material) = 0;

  /// An iterator over the aspects that show that name and local type. This and the next three are empty while
  /// the index is off.
  virtual IAssetDefinition::IIterator* GetSharedAssetIteratorKind3(const core::string::IString& name,
                                                                   const core::string::IString& type) = 0;

  /// An iterator over the aspects of the physical material that shows `material_name`.
  virtual IAssetDefinition::IIterator* GetSharedAssetIteratorKind4(
      const core::string::IString& material_name) = 0;

  /// An iterator over the physical materials that have an aspect which shows that name and local type.
  virtual IAssetDefinition::IIterator* GetSharedAssetIteratorKind5(const core::string::IString& name,
                                                                   const core::string::IString& type) = 0;

  /// An iterator over the physical material that shows `material_name`.
  virtual IAssetDefinition::IIterator* GetSharedAssetIteratorKind6(
      const core::string::IString& material_name) = 0;

 protected:
  virtual ~IAssetLibrary() = default;
};

}  // namespace quorvane::platform::assets
