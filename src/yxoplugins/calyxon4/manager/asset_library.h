/*
 * Wraps one LibraryFile in the interface that the host calls, together with a count of the uses
 * handed out. Path, saving, reopening and reloading go straight to the file, while the reserved
 * calls answer a fixed value. The list that owns the library takes the first use right after
 * construction and another each time the same path is opened again. Closing runs the other way:
 * shared uses are given back one by one, and the list destroys the object with the last.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "calyxon4/manager/library_file.h"
#include "calyxon4/services/string_conversions.h"
#include "quorvane/platform/assets/asset_library.h"

namespace quorvane::platform::assets {

/// An open library as the host sees it: it checks each call, and passes it on to the file or the storage
/// engine.
class AssetLibrary final : public IAssetLibrary {
 public:
  using Iterator = IAssetDefinition::IIterator;

  /// Both open or create as LibraryFile does, and start without a use.
  AssetLibrary(LibraryFile::Place place, LibraryOpenMode mode, StoreAccess access)
      : file_(std::move(place), mode, access) {}
  // This one makes a new library. AssetLibraryList::Create() has already replaced an empty
  // identifier with a UUID by the time it calls this.
  AssetLibrary(LibraryFile::Place place, LibraryOpenMode mode, const rux::string& identifier,
               EmbedOption embed_option)
      : file_(std::move(place), mode, identifier, embed_option) {}

  // The list compares this string with the path of a new request to decide whether to share the
  // library, so it has to keep the spelling the library was opened with.
  const rux::string& GetPath() const { return file_.path(); }
  GeneralLibrary& engine() const { return file_.engine(); }
  // AssetLibraryList::Close() asks this once no shared use is left to give back. While it answers
  // true, the library stays open and in the list.
  bool HasExternalReferences() const { return file_.HasExternalReferences(); }

  // The manager calls this only after the list has found the host's pointer among the open
  // libraries.
  bool Save() { return file_.Save(); }
  bool ReopenForWriting() { return file_.ReopenForWriting(); }
  bool ReopenReadOnly() { return file_.ReopenReadOnly(); }

  /// Gives back a use that AddRef() added, unless it is the last. Answers whether it did.
  bool ReleaseSharedUse();

  void GetIdentifier(IString& identifier) const override;
  Iterator* GetAssetDefinitionIterator() override;
  Iterator* GetAssetDefinitionIteratorByType(const IString& asset_type) override;
  std::uint64_t GetAssetTypeCount() const override;
  bool GetAssetType(std::uint64_t index, IString& asset_type) const override;
  bool ReleaseAssetDefinitionIterator(Iterator* iterator) override;
  bool CreatePreset(IAssetInstance* source, const IString& identifier, std::uint32_t version,
                    std::uint32_t revision) override;
  bool CreatePreset(IAssetInstance* source, const IString& identifier, bool hidden) override;
  bool CreatePreset(IAssetInstance* source, std::uint32_t revision) override;
  bool RemovePreset(IAssetDefinition* preset) override;
  // The reserved getters and queries answer null or false whatever the state of the library.
  void* GetReservedA() const override { return nullptr; }
  bool IsReservedA() const override { return false; }
  bool IsReservedB() const override { return false; }
  void* GetReservedB() const override { return nullptr; }
  bool IsReservedC() const override { return false; }
  void* GetReservedC() const override { return nullptr; }
  bool IsReservedD() const override { return false; }
  IAssetInstance* CreateInstance(IAssetDefinition* definition) override;
  // The list also relies on this: a request for writing may share an open library only if this
  // answers false.
  bool IsReadOnly() const override;
  bool SetReadOnly() override;
  std::uint32_t GetVersion() const override;
  bool SetVersion(std::uint32_t version) override;
  Iterator* GetAssetDefinitionIteratorByName(IAssetDefinition* named) override;
  Iterator* GetAssetDefinitionIteratorByName(const IAssetDefinition* named) override;
  Iterator* GetAssetDefinitionIteratorByName(const IAssetDefinition& named) override;
  bool CopyAssetDefinition(IAssetDefinition* definition, const IString* new_identifier) override;
  Iterator* GetAssetDefinitionIteratorById(const IString& identifier) override;
  bool ExportResource(IString& path, const IString& resource, const IString& folder,
                      bool reuse_existing) override;
  bool GetResourceStream(ResourceStream& stream, const IString& resource, const IString& folder) override;
  bool GetResourceStream(ResourceStream& stream, const IString& resource) override;
  IAssetLibrary* AddRef() override;
  void Reserved() override {}
  // The AssetLibrary object stays in place through a reload, so pointers that hosts hold to it
  // remain valid.
  bool Reload() override { return file_.Reload(); }
  bool IsWorkingCopy() const override { return file_.IsWorkingCopy(); }
  bool EnableSharedAsset(bool enable, const IString& locale) override;
  bool RenameSharedAsset(const IString& old_name, const IString& new_name, const IString& type) override;
  bool DeleteSharedAsset(const IString& name, const IString& type) override;
  bool AddSharedAspects(IAssetInstance* aspect) override;
  bool RebuildSharedPresets(IAssetInstance* physical_material) override;
  Iterator* GetSharedAssetIteratorKind3(const IString& name, const IString& type) override;
  Iterator* GetSharedAssetIteratorKind4(const IString& material_name) override;
  Iterator* GetSharedAssetIteratorKind5(const IString& name, const IString& type) override;
  Iterator* GetSharedAssetIteratorKind6(const IString& material_name) override;

 private:
  // These report why they answer false.
  bool MayCreatePreset() const;
  bool MayCreatePreset(const IString& identifier) const;
  bool MayEditSharedAssets() const;

  // Held by value, so a constructor of LibraryFile that throws leaves no AssetLibrary behind; the
  // list turns that into a null answer.
  LibraryFile file_;
  // Zero until AssetLibraryList::Add() calls AddRef(). A library opened twice thus has two uses:
  // the first Close() gives one back, the second destroys the library.
  std::int64_t open_count_ = 0;
};

}  // namespace quorvane::platform::assets
