/*
 * Implements the library interface as a thin layer over the engine. Methods convert strings and
 * interface pointers to the engine's own types, check what the caller may do, and pass the work
 * on. Changes to presets, definitions and shared assets are refused while the library is
 * read-only, and edits of shared assets also need EnableSharedAsset first. Refusals with a message
 * go through Refuse, while others just return false or null. Iterators are handed out as raw
 * pointers and come back through ReleaseAssetDefinitionIterator.
 */
#include "calyxon4/manager/asset_library.h"

#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/archive_stream.h"
#include "calyxon4/services/pointer_counter.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/uri.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

// The position is visible to callers as the index of GetAssetType, so reordering changes what an
// index means: 4 is "swatchscene" now.
constexpr std::string_view kStandardAssetTypes[] = {
    "materialappearance", "lightappearance",    "environment", "texture",
    "swatchscene",        "proceduralgeometry", "sceneeffect",
};

/// Version and revision are stored as Integer properties.
constexpr std::uint32_t kLargestStoredNumber = std::numeric_limits<std::int32_t>::max();

/// Reports a version or revision that the preset could not hold.
bool FitsIntegerProperty(std::uint32_t number) {
  // 2147483647 still passes. One more would turn negative in the cast to int32_t that the
  // CreatePreset overloads make after this check.
  if (number <= kLargestStoredNumber) return true;
  return Refuse("Cannot create a new asset preset of which version or revision number is above ",
                kLargestStoredNumber, ".");
}

rux::string NameOf(const IAssetDefinition& definition) {
  UTF8String name;
  definition.GetName(name);
  return Utf8StringToRux(name);
}

/// Makes `stream` own `archive`, or empties it for null, and answers whether it holds a stream.
bool HandOutStream(rux::archive::archive_ptr archive, IAssetLibrary::ResourceStream& stream) {
  // Stays null without an archive, and the assignment below happens even then, so a stream left
  // from an earlier call does not survive a failure.
  std::unique_ptr<core::io::IDataReadStream> opened;
  if (archive) opened = std::make_unique<OwnReadArchiveStream>(std::move(archive));
  stream = core::memory::MakeCounted(std::move(opened));
  return static_cast<bool>(stream);
}

}  // namespace

IAssetLibrary* AssetLibrary::AddRef() {
  ++open_count_;
  return this;
}

// Gives up one use unless it is the last. From a count of 3, two calls return true and leave 1;
// the next returns false and changes nothing, which tells the caller that no other use remains.
bool AssetLibrary::ReleaseSharedUse() {
  if (open_count_ <= 1) return false;
  --open_count_;
  return true;
}

void AssetLibrary::GetIdentifier(IString& identifier) const {
  AssignRuxToIString(engine().GetRootPath(), identifier);
}

// Either cause is enough: a file that cannot be written or a package that is read-only. Both are
// asked on each call, not remembered.
bool AssetLibrary::IsReadOnly() const { return !file_.IsFileWritable() || engine().IsReadOnlyPackage(); }

bool AssetLibrary::SetReadOnly() {
  engine().SetReadOnly();
  return true;
}

std::uint32_t AssetLibrary::GetVersion() const { return engine().GetAssetLibVersion(); }

bool AssetLibrary::SetVersion(std::uint32_t version) {
  if (IsReadOnly()) return Refuse("Cannot set version on read-only library");
  if (version == 0) return Refuse("Cannot set version number to 0.");
  engine().SetAssetLibVersion(version);
  return true;
}

std::uint64_t AssetLibrary::GetAssetTypeCount() const { return std::size(kStandardAssetTypes); }

bool AssetLibrary::GetAssetType(std::uint64_t index, IString& asset_type) const {
  // Valid indexes are 0 to 6. On refusal asset_type keeps its old content.
  if (index >= GetAssetTypeCount()) return Refuse("Index is out of scope.");
  AssignRuxToIString(kStandardAssetTypes[index], asset_type);
  return true;
}

// As with the other iterator getters, release() gives up ownership, so the caller must return the
// iterator through ReleaseAssetDefinitionIterator.
AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIterator() {
  return engine().NewDefinitionIteratorKind0().release();
}

AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIteratorByType(const IString& asset_type) {
  return engine().NewDefinitionIteratorKind1(IStringToRux(asset_type)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIteratorById(const IString& identifier) {
  return engine().NewDefinitionIteratorKind2(IStringToRux(identifier)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIteratorByName(IAssetDefinition* named) {
  return named ? GetAssetDefinitionIteratorByName(*named) : nullptr;
}

AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIteratorByName(const IAssetDefinition* named) {
  return named ? GetAssetDefinitionIteratorByName(*named) : nullptr;
}

// Uses the same kind of iterator as the search by identifier, with the definition's name as the
// identifier.
AssetLibrary::Iterator* AssetLibrary::GetAssetDefinitionIteratorByName(const IAssetDefinition& named) {
  return engine().NewDefinitionIteratorKind2(NameOf(named)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetSharedAssetIteratorKind3(const IString& name, const IString& type) {
  return engine().NewDefinitionIteratorKind3(IStringToRux(name), IStringToRux(type)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetSharedAssetIteratorKind4(const IString& material_name) {
  return engine().NewDefinitionIteratorKind4(IStringToRux(material_name)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetSharedAssetIteratorKind5(const IString& name, const IString& type) {
  return engine().NewDefinitionIteratorKind5(IStringToRux(name), IStringToRux(type)).release();
}

AssetLibrary::Iterator* AssetLibrary::GetSharedAssetIteratorKind6(const IString& material_name) {
  return engine().NewDefinitionIteratorKind6(IStringToRux(material_name)).release();
}

bool AssetLibrary::ReleaseAssetDefinitionIterator(Iterator* iterator) {
  // The engine is asked before Release, as the iterator may be gone afterwards. One that it does
  // not accept is left untouched.
  if (!iterator || !engine().MayRelease(*iterator)) return false;
  iterator->Release();
  return true;
}

bool AssetLibrary::MayCreatePreset() const {
  if (IsReadOnly()) return Refuse("Cannot create new preset to read-only AssetLibrary.");
  return true;
}

bool AssetLibrary::MayCreatePreset(const IString& identifier) const {
  if (!MayCreatePreset()) return false;
  if (identifier.isEmpty()) return Refuse("New preset identifier shouldn't be NULL.");
  return true;
}

// Checks run from the library to the arguments, and the first failure ends the call, so at most
// one of them is reported. A source without a property table fails silently. Unlike in the other
// overloads, the values are applied to connected assets too.
bool AssetLibrary::CreatePreset(IAssetInstance* source, const IString& identifier, std::uint32_t version,
                                std::uint32_t revision) {
  if (!MayCreatePreset(identifier)) return false;
  if (version == 0 || revision == 0) {
    return Refuse("Cannot create a new asset preset of which version or revision number is 0.");
  }
  if (!FitsIntegerProperty(version) || !FitsIntegerProperty(revision)) return false;
  PropertyTableImp* const asset = TableOf(source);
  const PropertyAssignment values[] = {{kVersionProperty, static_cast<std::int32_t>(version)},
                                       {kRevisionProperty, static_cast<std::int32_t>(revision)}};
  return asset &&
         engine().CreatePreset(*asset, IStringToRux(identifier), values, /*apply_to_connected=*/true);
}

bool AssetLibrary::CreatePreset(IAssetInstance* source, const IString& identifier, bool hidden) {
  if (!MayCreatePreset(identifier)) return false;
  PropertyTableImp* const asset = TableOf(source);
  const rux::string name = IStringToRux(identifier);
  // A name already in use is turned down here, before the engine is asked to create anything.
  if (!asset || engine().HasAsset(name)) return false;

  const PropertyAssignment values[] = {{kHiddenProperty, hidden}};
  return engine().CreatePreset(*asset, name, values, /*apply_to_connected=*/false);
}

// Takes no identifier: the preset gets the name of the definition that the source is based on.
bool AssetLibrary::CreatePreset(IAssetInstance* source, std::uint32_t revision) {
  PropertyTableImp* const asset = TableOf(source);
  if (!MayCreatePreset() || !FitsIntegerProperty(revision) || !asset) return false;
  // Comes before GetBase, so that the base is read after resolving. The base must then be a
  // definition with a name, or there is nothing to name the preset after.
  asset->ResolveDefinition();
  const AssetPtr definition = asset->GetBase();
  if (!definition || definition->kind() != AssetKind::kDefinition || definition->name().empty()) return false;

  const PropertyAssignment values[] = {{kRevisionProperty, static_cast<std::int32_t>(revision)}};
  return engine().CreatePreset(*asset, definition->name(), values, /*apply_to_connected=*/false);
}

bool AssetLibrary::RemovePreset(IAssetDefinition* preset) {
  if (IsReadOnly()) return Refuse("Cannot remove preset from a read-only AssetLibrary.");
  PropertyTableImp* const asset = TableOf(preset);
  if (!asset || !engine().RemovePreset(*asset)) return false;
  // Reached only after the engine has removed the asset. On success the caller must not use the
  // pointer again; on failure it still holds it.
  preset->Release();
  return true;
}

bool AssetLibrary::CopyAssetDefinition(IAssetDefinition* definition, const IString* new_identifier) {
  if (IsReadOnly()) return Refuse("Cannot copy AssetDefinition to read-only AssetLibrary.");
  PropertyTableImp* const asset = TableOf(definition);
  // The table is tested first, so definition is dereferenced only when TableOf has found one. A
  // definition without a schema is not copied.
  if (!asset || !definition->GetSchema()) return false;
  return engine().CopyDefinitionIn(*asset, new_identifier ? IStringToRux(*new_identifier) : rux::string());
}

IAssetInstance* AssetLibrary::CreateInstance(IAssetDefinition* definition) {
  if (!definition) return nullptr;
  // Membership is decided by name, not by comparing objects.
  if (!engine().HasAsset(NameOf(*definition))) {
    return Refuse("Cannot instantiate an AssetDefinition from another Library.");
  }
  return definition->CreateInstance();
}

bool AssetLibrary::ExportResource(IString& path, const IString& resource, const IString& folder,
                                  bool reuse_existing) {
  const std::optional<ExportedResource> copy =
      engine().ExportResources(IStringToRux(resource), IStringToRux(folder), reuse_existing);
  // path is written only on success, in the platform's own notation.
  if (copy) AssignRuxToIString(rux::fs::to_native_path(copy->path), path);
  return copy.has_value();
}

// With a folder, the resource is exported there anew and the stream reads from the archive that
// the export returns. A failed export empties the stream and gives false.
bool AssetLibrary::GetResourceStream(ResourceStream& stream, const IString& resource, const IString& folder) {
  if (folder.isEmpty()) return GetResourceStream(stream, resource);
  std::optional<ExportedResource> copy =
      engine().ExportResources(IStringToRux(resource), IStringToRux(folder), /*reuse_existing=*/false);
  return HandOutStream(copy ? std::move(copy->archive) : nullptr, stream);
}

bool AssetLibrary::GetResourceStream(ResourceStream& stream, const IString& resource) {
  const rux::string text = IStringToRux(resource);
  // Text with the asset URI prefix is opened by the engine, without that prefix. Other text is
  // taken as a file path and opened for reading.
  return HandOutStream(HasAssetUriPrefix(text) ? engine().OpenStream(StripAssetUriPrefix(text))
                                               : rux::fs::open_archive(text, rux::fs::open_mode::read),
                       stream);
}

bool AssetLibrary::EnableSharedAsset(bool enable, const IString& locale) {
  return engine().EnableSharedAsset(enable, IStringToRux(locale));
}

// Guards the four shared-asset edits below. The read-only test comes first, so enabling shared
// assets does not help on a read-only library.
bool AssetLibrary::MayEditSharedAssets() const {
  if (IsReadOnly()) return Refuse("Cannot edit a read-only AssetLibrary.");
  if (!engine().IsSharedAssetEnabled()) return Refuse("Please call EnableSharedAsset API first.");
  return true;
}

bool AssetLibrary::RenameSharedAsset(const IString& old_name, const IString& new_name, const IString& type) {
  if (!MayEditSharedAssets()) return false;
  if (new_name.isEmpty()) return Refuse("Empty Name is Not Allowed.");
  return engine().RenameSharedAsset(IStringToRux(old_name), IStringToRux(new_name), IStringToRux(type));
}

bool AssetLibrary::DeleteSharedAsset(const IString& name, const IString& type) {
  return MayEditSharedAssets() && engine().DeleteSharedAssets(IStringToRux(name), IStringToRux(type));
}

bool AssetLibrary::AddSharedAspects(IAssetInstance* aspect) {
  PropertyTableImp* const asset = TableOf(aspect);
  // The guard stands first in the chain, so its message appears even when aspect has no table; a
  // missing table alone gives false without one.
  return MayEditSharedAssets() && asset && engine().AddSharedAspects(*asset);
}

bool AssetLibrary::RebuildSharedPresets(IAssetInstance* physical_material) {
  PropertyTableImp* const asset = TableOf(physical_material);
  return MayEditSharedAssets() && asset && engine().RebuildSharedPresets(*asset);
}

}  // namespace quorvane::platform::assets
