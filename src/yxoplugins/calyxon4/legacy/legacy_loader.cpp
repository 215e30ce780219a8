#include "calyxon4/legacy/legacy_loader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "calyxon4/assets/schema_family.h"
#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/legacy/legacy_object_names.h"
#include "calyxon4/legacy/legacy_property_reader.h"
#include "calyxon4/legacy/legacy_scene_reader.h"
#include "calyxon4/legacy/legacy_vocabulary.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/storage/general_library.h"
#include "rux/common/archive/memory.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

/// The objects that make up the scene itself.
constexpr std::string_view kStructuralClasses[] = {"KYxoLibrary", "KYxoCollection", "KYxoNode", "KYxoScene"};

LegacyScene ReadSceneOrEmptyFile(rux::archive::iarchive* stream) {
  rux::archive::buffer_in empty_file{rux::const_byte_span()};
  return ReadLegacyScene(stream ? *stream : empty_file);
}

bool StandsForAsset(const LegacyNodeRecord& object) {
  const LegacyValueRecord* class_id = FindValue(object.values, "ClassID");
  return class_id &&
         std::ranges::find(kStructuralClasses, class_id->FirstValueText()) == std::end(kStructuralClasses);
}

/// Leaves a property of another type as it is, and a read-only one, which the asset shares with its schema.
template <class T>
void SetOwnValue(PropertyTableImp& asset, std::string_view name, T value) {
  PropertyBase* property = asset.FindPropertyByName(name);
  if (property && !property->Has(PropertyFlags::ReadOnly)) property->SetData(std::move(value));
}

void ClearGroupConnections(const PropertyGroup& group) {
  for (const PropertyGroup::Entry& entry : group) entry.property().ClearLinks();
}

rux::string IdentifierOf(const IAssetLibrary& library) {
  UTF8String identifier;
  library.GetIdentifier(identifier);
  return Utf8StringToRux(identifier);
}

/// Has the library read the definition, so that it can be copied. False if it has none of that name.
bool LoadDefinition(IAssetLibrary& library, std::string_view identifier) {
  IAssetDefinition::IIterator* found = library.GetAssetDefinitionIteratorById(RuxToUtf8String(identifier));
  if (!found) return false;
  const rux::scope_exit give_back([&] { library.ReleaseAssetDefinitionIterator(found); });
  if (found->IsEmpty()) return false;
  if (IAssetDefinition* definition = found->GetDefinition()) definition->Release();
  return true;
}

/// A definition with the defaults of the object's schema, to stand in for one that is not to be had. It can
/// be found by its name while it is held. Null if the schema is not known.
AssetPtr MakeStandInDefinition(SchemaManager& schemas, const LegacyNodeRecord& object,
                               const rux::string& library_id) {
  const rux::string schema_name = DeriveSchemaName(object);
  const rux::string family(schema_name.view().substr(0, schema_name.size() - kSchemaSuffix.size()));
  return schemas.CreateAssetDefinition(schemas.FindSchema(schema_name), library_id, family);
}

/// False if the property refuses the asset, or lets go of another one for it.
bool ConnectWithoutLoss(PropertyBase& property, PropertyTableImp& asset) {
  const auto is_other = [&](const AssetSymbolLink& link) { return link.asset.get() != &asset; };
  const auto others = std::ranges::count_if(property.links(), is_other);
  return property.Connect(&asset) && std::ranges::count_if(property.links(), is_other) == others;
}

}  // namespace

LegacyLoader::LegacyLoader(LegacyContext& manager, rux::archive::archive_ptr stream, GeneralLibrary& library,
                           ILegacyXrefResolver* resolver)
    : manager_(manager),
      library_(library),
      resolver_(resolver),
      scene_(ReadSceneOrEmptyFile(stream.get())),
      progress_(scene_.objects.size()) {
  ConvertObjects();
}

void LegacyLoader::ConvertObjects() {
  for (std::size_t index = 0; index < scene_.objects.size(); ++index) ConvertWithBases(index);
  for (const auto& [connected, connection] : scene_.connections) {
    if (!Connect(connected, connection)) dropped_content_ = true;
  }
}

void LegacyLoader::ConvertWithBases(std::size_t index) {
  std::vector<std::size_t> waiting;
  std::optional<std::size_t> next = index;
  while (next && progress_[*next].stage == Progress::Stage::kUnvisited &&
         StandsForAsset(scene_.objects[*next])) {
    progress_[*next] = {Progress::Stage::kAwaitingBase, GetFullName(scene_.objects[*next])};
    waiting.push_back(*next);
    next = FindBaseObject(scene_.objects[*next]);
  }

  // If the walk ended at an object that is waiting itself, that one and all after it form a cycle.
  while (next && progress_[*next].stage == Progress::Stage::kAwaitingBase) {
    FinishObject(waiting.back(), nullptr);
    waiting.pop_back();
  }
  for (; !waiting.empty(); waiting.pop_back()) ConvertObject(waiting.back());
}

void LegacyLoader::ConvertObject(std::size_t index) {
  const LegacyNodeRecord& object = scene_.objects[index];
  const rux::string& name = progress_[index].full_name;
  const auto reference = scene_.referenceInstances.find(object.name);

  AssetPtr asset;
  if (scene_.plainInstances.contains(object.name)) {
    asset = DeriveFromObject(object, name);
  } else if (reference != scene_.referenceInstances.end()) {
    asset = DeriveFromLibrary(object, name, reference->second);
  } else {
    asset = library_.CreateAssetOfSchema(name, DeriveSchemaName(object), /*from_schema=*/true, {});
  }
  if (asset) FillAsset(*asset, object);
  FinishObject(index, asset.get());
}

void LegacyLoader::FinishObject(std::size_t index, const PropertyTableImp* asset) {
  progress_[index].stage = Progress::Stage::kDone;
  progress_[index].has_asset = asset != nullptr;
  // Objects of one name share an asset, in which the values of the last have replaced those of the others.
  if (!asset || !assets_.insert(asset).second) dropped_content_ = true;
  scene_.objects[index].values.clear();
}

AssetPtr LegacyLoader::DeriveFromObject(const LegacyNodeRecord& object, const rux::string& name) {
  const std::optional<std::size_t> base = FindBaseObject(object);
  if (!base || progress_[*base].stage != Progress::Stage::kDone) return nullptr;
  return library_.CreateAssetOfSchema(name, progress_[*base].full_name, /*from_schema=*/false, {});
}

AssetPtr LegacyLoader::DeriveFromLibrary(const LegacyNodeRecord& object, const rux::string& name,
                                         const LegacyReference& reference) {
  IAssetLibrary* source = FindOrResolveLibrary(reference.library_id);
  const bool found = source && LoadDefinition(*source, reference.definition);
  // What the base holds beyond the defaults of its schema is to be had from its library alone, unless the
  // object names its own definition in the library being read: then the base is the object itself. A stand-in
  // would be stored in place of the reference, which then is lost.
  if (!found && !RefersToItself(name, reference)) dropped_content_ = true;
  AssetPtr stand_in;
  if (!found) {
    stand_in = MakeStandInDefinition(manager_.GlobalSchemas(), object, reference.library_id);
    if (!stand_in) return nullptr;
    // If the library has a definition of the stand-in's name, that one is copied instead.
    if (source) LoadDefinition(*source, stand_in->name());
  }

  AssetPtr asset = library_.CreateAssetOfSchema(name, stand_in ? stand_in->name() : reference.definition,
                                                /*from_schema=*/false, source ? IdentifierOf(*source) : "");
  if (!asset) return nullptr;
  // The base's connections lead into its own library. The scene has pairs for those that are wanted.
  for (const GroupId group : kStoredGroups) ClearGroupConnections(asset->Group(group));
  return asset;
}

void LegacyLoader::FillAsset(PropertyTableImp& asset, const LegacyNodeRecord& object) const {
  ConvertProperties(asset, object.values);
  // Records are laid out by the schema named here, so the scene has no say in it.
  SetOwnValue(asset, kBaseSchemaProperty, asset.schema()->name());

  const auto flags = StringToNumber<unsigned>(ValueText(object.values, "object flags"));
  if ((flags & kLegacyHiddenFlag) != 0 && !scene_.connections.contains(object.name)) {
    SetOwnValue(asset, kHiddenProperty, true);
  }
}

bool LegacyLoader::RefersToItself(const rux::string& name, const LegacyReference& reference) const {
  return reference.library_id == library_.GetRootPath() && reference.definition == name;
}

IAssetLibrary* LegacyLoader::FindOrResolveLibrary(const rux::string& identifier) const {
  // During a reload the manager lists the very library that is being read, which has nothing to give yet.
  if (identifier != library_.GetRootPath()) {
    if (IAssetLibrary* open = manager_.FindAssetLibrary(RuxToUtf8String(identifier))) return open;
  }
  const auto target = scene_.xrefTargets.find(identifier);
  return resolver_ && target != scene_.xrefTargets.end() ? resolver_->Resolve(&target->second) : nullptr;
}

std::optional<std::size_t> LegacyLoader::FindObject(const rux::string& name) const {
  const auto found = scene_.objectIndex.find(name);
  return found == scene_.objectIndex.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::size_t> LegacyLoader::FindBaseObject(const LegacyNodeRecord& object) const {
  const auto pair = scene_.plainInstances.find(object.name);
  return pair == scene_.plainInstances.end() ? std::nullopt : FindObject(pair->second);
}

const rux::string* LegacyLoader::FindAssetName(const rux::string& object_name) const {
  const std::optional<std::size_t> index = FindObject(object_name);
  return index && progress_[*index].has_asset ? &progress_[*index].full_name : nullptr;
}

bool LegacyLoader::Connect(const rux::string& connected, const LegacyConnection& connection) {
  const rux::string* asset_name = FindAssetName(connected);
  const rux::string* owner_name = FindAssetName(connection.owner);
  if (!asset_name || !owner_name) return false;

  const LibraryNamespaces& spaces = library_.GetNamespaces();
  PropertyTableImp* asset = FindAsset(spaces.asset, *asset_name);
  if (!asset) asset = FindAsset(spaces.tmpAsset, *asset_name);
  PropertyTableImp* owner = asset ? FindAsset(asset->space(), *owner_name) : nullptr;
  // A library stores, copies and accounts for the connections of the instance group only.
  PropertyBase* property = owner ? owner->FindInGroup(GroupId::kInstance, connection.property) : nullptr;
  // A copy of an asset whose links lead back to it would never end.
  if (!property || link_graph_.Reaches(*asset, *owner)) return false;
  const bool made = ConnectWithoutLoss(*property, *asset);
  link_graph_.Record(*owner);
  return made;
}

}  // namespace quorvane::platform::assets
