/*
 * Loads, creates and finds the schemas of one namespace and derives asset definitions from them. A
 * schema is registered only once its base is, because InheritFromBase copies the base's properties
 * and needs them complete. Until then it is parked in pending_schemas_, with pending_by_base_
 * telling who waits for which name. Register queues a schema that others wait for, and
 * ResolvePendingSchemas then attaches those, which may release further ones. FindSchema sees
 * parked schemas too, FindRegisteredSchema does not.
 */
#include "calyxon4/assets/schema_manager.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "calyxon4/assets/schema_family.h"
#include "calyxon4/assets/schema_xml_reader.h"
#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/paths.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/stream_archive.h"
#include "rux/common/fsutility.h"
#include "rux/common/scope_exit.h"

namespace quorvane::platform::assets {
namespace {

/// A base file is loaded from within the parse of the file that names it, so each takes stack.
constexpr std::size_t kMaxNestedSchemaFiles = 64;

/// Gives a property of `schema` the flags of the one it overrides, except those that tell its own class.
void Override(ZELKSchemaDefinition& schema, PropertyBase& own, const PropertyBase& inherited) {
  using enum PropertyFlags;
  // The inherited flags win, but whether the property is a list or a texture depends on its own
  // value. An inherited ReadOnly list overridden by a single text becomes ReadOnly without
  // AllowMultipleValues.
  PropertyFlags flags = inherited.GetFlags() & ~AllowMultipleValues;
  if (own.value_class() != ValueClass::kTextureURIValue) flags &= ~TextureURI;
  flags |= own.GetFlags() & (UIDefinition | Implementation | AllowMultipleValues);

  // Must be read before the flags change, since the group follows from them and the property is
  // still filed under the old one.
  const GroupId old_group = PropertyGroupOfFlags(own.GetFlags());
  own.descriptor().flags = flags;
  if (PropertyGroupOfFlags(flags) == old_group) return;
  // Files the property under its new group before the old entry is removed.
  schema.AddProperty(own);
  schema.Group(old_group).Remove(inherited.name());
}

bool IsBaseOf(const ZELKSchemaDefinition& base, const ZELKSchemaDefinition& schema) {
  // Starts at the base, so a schema does not count as a base of itself.
  const ZELKSchemaDefinition* link = schema.base_schema();
  while (link && link != &base) link = link->base_schema();
  return link != nullptr;
}

/// Null if the asset lacks the property, or it is not one text.
rux::string* FindText(const AssetDefinition& definition, std::string_view name) {
  PropertyBase* property = definition.FindPropertyOrAlias(name);
  return property ? property->Data<rux::string>() : nullptr;
}

/// A shared definition may be older than properties that were merged into its schema.
void CatchUp(AssetDefinition& definition, const ZELKSchemaDefinition& schema) {
  for (const GroupId group : kStoredGroups) {
    // Equal counts are taken to mean that nothing was added, which spares the lookups. With 5
    // properties against 6 in the schema, the group is searched for the missing one.
    if (definition.Group(group).size() == schema.Group(group).size()) continue;
    for (const PropertyGroup::Entry& entry : schema.Group(group)) {
      if (!definition.FindPropertyByName(entry.name)) definition.Group(group).Set(entry.name, entry.object);
    }
  }
}

Refusal RefuseNamelessSchema(std::string_view document) {
  if (document.empty()) return Refuse("Cannot load a schema without \"UID\" from a stream.");
  return Refuse("Cannot load a schema without \"UID\" from \"", document, "\".");
}

void StampDefinition(AssetDefinition& definition, ZELKSchemaDefinition& schema,
                     const rux::string& library_id) {
  definition.set_schema(&schema);
  if (rux::string* text = FindText(definition, kAssetLibIdProperty)) *text = library_id;
  // In a definition this text names the definition's own schema, while in a schema it names the
  // next base.
  if (rux::string* text = FindText(definition, kBaseSchemaProperty)) *text = schema.name();
  // A GUID that is already set is kept; only an empty one is replaced by the schema's name.
  if (rux::string* text = FindText(definition, kVersionGuidProperty); text && text->empty()) {
    *text = schema.name();
  }
}

}  // namespace

ZELKSchemaDefinition* SchemaManager::LoadSchema(rux::archive::iarchive& archive, std::string_view document,
                                                std::string_view source) {
  if (!archive.query_reader() || !archive.query_random()) return nullptr;
  const SchemaPtr schema = ReadSchemaDocument(manager_, archive, source);
  // Known by no name, it could neither be found nor stored, and would stand in for every other such document.
  if (schema->name().empty()) return RefuseNamelessSchema(document);
  // The first schema of an identifier stays. The document just read is dropped, and the caller
  // gets the known schema, which may still be parked.
  if (ZELKSchemaDefinition* known = FindSchema(schema->name())) {
    ReportWarning("Try to load a loaded schema.");
    return known;
  }

  if (!schema->IsCommonSchema()) {
    // Only "CommonSchema" may do without a base; any other schema that names none is rejected.
    if (schema->GetBaseSchemaName().empty()) return nullptr;
    // A parked base is not enough, as it has yet to receive its own inherited properties. The
    // schema is then parked as well and still returned, so a non-null result does not prove that
    // it is registered.
    ZELKSchemaDefinition* base = FindRegisteredSchema(schema->GetBaseSchemaName());
    if (!base) return Park(schema);
    InheritFromBase(*schema, *base);
  }
  Register(*schema);
  ResolvePendingSchemas();
  return schema.get();
}

ZELKSchemaDefinition* SchemaManager::LoadSchemaFromReader(core::io::IDataReader* reader) {
  try {
    ReadStreamArchive archive(reader);
    return LoadSchema(archive);
  } catch (...) {
    return nullptr;
  }
}

ZELKSchemaDefinition* SchemaManager::LoadSchemaFile(std::string_view path) {
  rux::string normal_path = NormalizePath(path);
  // Stops files that name each other as bases, and limits the depth: while 64 files are open, a
  // 65th is refused.
  if (files_being_loaded_.size() >= kMaxNestedSchemaFiles ||
      std::ranges::count(files_being_loaded_, normal_path) != 0) {
    return nullptr;
  }
  const rux::archive::archive_ptr file = rux::fs::open_archive(path, rux::fs::open_mode::read);
  if (!file) return nullptr;

  files_being_loaded_.push_back(std::move(normal_path));
  // Also runs when loading throws, so a failed file does not block a later attempt to load it.
  const rux::scope_exit done([this] { files_being_loaded_.pop_back(); });
  return LoadSchema(*file, path, path);
}

ZELKSchemaDefinition* SchemaManager::LoadSchemaWithBase(std::string_view name, std::string_view folder) {
  // Goes from the requested schema up to its bases. If A needs B and B needs "CommonSchema", A and
  // B are parked first, and loading "CommonSchema" registers B and then A.
  ZELKSchemaDefinition* const requested = LoadFromFolder(name, folder);
  std::set<rux::string> opened{rux::string(name)};
  for (const ZELKSchemaDefinition* schema = requested; schema;) {
    const rux::string base_name = schema->GetBaseSchemaName();
    // A base name comes from a document and becomes a file name, so one with a path separator ends
    // the walk. A name already opened ends it too, which stops a circle of bases.
    if (std::ranges::any_of(base_name, IsPathSeparator) || !opened.insert(base_name).second) break;
    schema = LoadFromFolder(base_name, folder);
  }
  return requested;
}

ZELKSchemaDefinition* SchemaManager::LoadSchemaByName(std::string_view name, std::string_view folder) {
  try {
    return LoadSchemaWithBase(name, folder);
  } catch (...) {
    return nullptr;
  }
}

ZELKSchemaDefinition* SchemaManager::LoadFromFolder(std::string_view name, std::string_view folder) {
  if (name.empty() || folder.empty()) return nullptr;
  const rux::string path = NormalizePath(rux::string(folder) + "/" + name + ".xml");
  const rux::archive::archive_ptr file = rux::fs::open_archive(path, rux::fs::open_mode::read);
  return file ? LoadSchema(*file, path) : nullptr;
}

ZELKSchemaDefinition* SchemaManager::CreateSchema(const rux::string& id, const rux::string& asset_type,
                                                  ZELKSchemaDefinition* base) {
  // An existing schema is returned as it is; the requested type and base are not compared with it.
  if (ZELKSchemaDefinition* known = FindSchema(id)) return known;
  if (id == kCommonSchemaId) {
    base = nullptr;
  } else {
    if (!base) base = FindSchema(kCommonSchemaId);
    // The base must be this manager's own object, not a schema of the same name from elsewhere. A
    // parked one is accepted.
    if (!base || FindSchema(base->name()) != base) return nullptr;
    // A base without an asset type accepts any type; otherwise the two must be equal.
    if (!base->asset_type().empty() && base->asset_type() != asset_type) return nullptr;
  }

  const SchemaPtr schema = NewSchema(manager_);
  if (!asset_type.empty()) {
    const UTF8String property(kAssetTypeProperty);
    schema->AddStringProperty(property, PropertyFlags::ReadOnly, property, RuxToUtf8String(asset_type));
  }
  if (base) {
    // Set before inheriting, so that the base's own "BaseSchema" text, which names the schema
    // above it, is not copied down.
    schema->SetBaseSchemaName(base->name());
    InheritFromBase(*schema, *base);
  }
  schema->set_name(id);
  Register(*schema);
  return schema.get();
}

IntrusivePtr<AssetDefinition> SchemaManager::CreateAssetDefinition(ZELKSchemaDefinition* schema,
                                                                   const rux::string& library_id,
                                                                   const rux::string& name) {
  // A parked schema is refused because its inherited properties, the defaults of the new asset,
  // are still missing.
  if (!schema || schema->asset_type().empty() || pending_schemas_.contains(schema->name())) return nullptr;
  const std::string_view id = schema->name();
  const rux::string chosen_name = name.empty() ? rux::string(SchemaFamilyOf(id)) : name;
  const torvek::Namespace space = FindTmpAssetNamespace(*schema);
  // Only the default name for a schema gives a shared definition: "WoodSchema" with no name or
  // with "Wood". For "ASchemaBSchema" the family is "A", and "ASchema" is not the identifier, so
  // the default name gives an unshared one.
  const bool is_shared = space && chosen_name + kSchemaSuffix == id;

  IntrusivePtr<AssetDefinition> definition(is_shared ? AsDefinition(FindAsset(space, chosen_name)) : nullptr);
  if (definition) {
    CatchUp(*definition, *schema);
  } else {
    definition =
        IntrusivePtr(AsDefinition(DeriveDefinition(*schema, space, chosen_name, /*pinned=*/is_shared).get()));
  }
  // Reused definitions are stamped again, so a shared one carries the library identifier of the
  // latest request.
  StampDefinition(*definition, *schema, library_id);
  return definition;
}

ZELKSchemaDefinition* SchemaManager::FindSchema(std::string_view id) const {
  if (ZELKSchemaDefinition* registered = FindRegisteredSchema(id)) return registered;
  const auto parked = pending_schemas_.find(id);
  return parked == pending_schemas_.end() ? nullptr : parked->second.get();
}

ZELKSchemaDefinition* SchemaManager::FindRegisteredSchema(std::string_view id) const {
  return AsSchema(FindAsset(schema_namespace_, id));
}

ZELKSchemaDefinition* SchemaManager::GetSchemaAt(std::uint64_t index) const {
  // The list is rebuilt when its size no longer fits, which includes the first call after Register
  // has cleared it. A loop over all indexes thus lists the namespace once.
  if (by_index_.size() != GetSchemaCount()) by_index_ = ListSchemas();
  return index < by_index_.size() ? by_index_[index] : nullptr;
}

std::vector<ZELKSchemaDefinition*> SchemaManager::ListSchemas() const {
  std::vector<ZELKSchemaDefinition*> schemas;
  for (PropertyTableImp* asset : ListAssets(schema_namespace_)) schemas.push_back(AsSchema(asset));
  return schemas;
}

std::vector<ZELKSchemaDefinition*> SchemaManager::ListDerivedSchemas(const ZELKSchemaDefinition& base) const {
  std::unordered_map<const ZELKSchemaDefinition*, std::vector<ZELKSchemaDefinition*>> children;
  // One pass groups the schemas by base, so the search below need not scan them all for each
  // level.
  for (ZELKSchemaDefinition* schema : ListSchemas()) children[schema->base_schema()].push_back(schema);

  std::vector<ZELKSchemaDefinition*> derived = children[&base];
  // The list grows while it is walked, hence the index: an insertion can invalidate iterators. If
  // A and B derive from the base and C from A, it goes from A, B to A, B, C. It ends because
  // chains hold no cycle.
  for (std::size_t i = 0; i < derived.size(); ++i) {
    const std::vector<ZELKSchemaDefinition*>& next = children[derived[i]];
    derived.insert(derived.end(), next.begin(), next.end());
  }
  return derived;
}

void SchemaManager::InheritFromBase(ZELKSchemaDefinition& schema, ZELKSchemaDefinition& base) {
  schema.set_schema(&base);
  for (const GroupId group : kAllGroups) {
    for (const PropertyGroup::Entry& inherited : base.Group(group)) {
      // The schema's own value stays and only its flags are adjusted; what it lacks is copied from
      // the base.
      if (PropertyBase* own = schema.FindPropertyByName(inherited.name)) {
        Override(schema, *own, inherited.property());
      } else {
        schema.AddPropertyFrom(inherited.property());
      }
    }
  }
}

void SchemaManager::Register(ZELKSchemaDefinition& schema) {
  RegisterAssetInNamespace(schema, schema_namespace_, schema.name());
  schema.set_pinned(true);
  // Building a schema through the host's adders sets this flag, so it is cleared here to count
  // only later additions.
  schema.SetRegistered(false);
  by_index_.clear();
  // Only queues the schema; the waiting ones are attached when ResolvePendingSchemas runs, which
  // keeps long chains from recursing.
  if (pending_by_base_.contains(schema.name())) awaited_bases_.push_back(&schema);
}

ZELKSchemaDefinition* SchemaManager::Park(const SchemaPtr& schema) {
  // This map holds the counted reference, the one by base a bare pointer, so a schema's entry
  // there must be gone before it is erased here.
  pending_schemas_.emplace(schema->name(), schema);
  pending_by_base_.emplace(schema->GetBaseSchemaName(), schema.get());
  return schema.get();
}

void SchemaManager::ResolvePendingSchemas() {
  while (!awaited_bases_.empty()) {
    ZELKSchemaDefinition& base = *awaited_bases_.back();
    awaited_bases_.pop_back();
    // Several schemas can wait for one base, so entries are taken out until none is left.
    // Extracting first means that a skipped schema cannot come up again in this loop.
    while (const auto entry = pending_by_base_.extract(base.name())) {
      ZELKSchemaDefinition& schema = *entry.mapped();

      // The host can create a schema on a parked base, which may be waiting for that very schema.
      if (IsBaseOf(schema, base)) continue;
      InheritFromBase(schema, base);
      // May queue this schema in turn, if others wait for it; the outer loop then picks it up.
      Register(schema);
      // The parked reference is given up only after registration, and from then on
      // CreateAssetDefinition no longer refuses the schema as pending.
      pending_schemas_.erase(schema.name());
    }
  }
}

}  // namespace quorvane::platform::assets
