/*
 * Spreads a new property in two passes that are joined by a set of schema identifiers. The first
 * gives it to the derived global schemas and collects their names; the second walks the libraries
 * and the users' namespaces, flags the schemas with those names and extends the assets based on
 * them. Assets are matched by identifier, so the set must be complete before the walk starts.
 */
#include "calyxon4/manager/schema_propagation.h"

#include <set>

#include "calyxon4/assets/asset_instance.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {
namespace {

using SchemaIds = std::set<rux::string, rux::name_less>;

/// Gives the property to the schemas derived from `schema`, and answers their identifiers and its own.
SchemaIds CollectDerivedSchemas(const SchemaManager& globals, const ZELKSchemaDefinition& schema,
                                const PropertyBase& property) {
  SchemaIds affected{schema.name()};
  for (ZELKSchemaDefinition* derived : globals.ListDerivedSchemas(schema)) {
    // Goes in even if the derived schema has its own property of that name, so its assets are
    // still looked at.
    affected.insert(derived->name());
    if (!derived->FindPropertyByName(property.name())) derived->AddPropertyFrom(property);
  }
  return affected;
}

// Sets only the flag; the property itself is not added here. Identifiers that the library has no
// schema for are skipped.
void MarkSchemaCopies(torvek::Namespace schemas, const SchemaIds& affected) {
  for (const rux::string& id : affected) {
    if (ZELKSchemaDefinition* copy = AsSchema(FindAsset(schemas, id))) copy->set_modified(true);
  }
}

void PropagatePropertyToAsset(PropertyTableImp& asset, const SchemaIds& affected,
                              const PropertyBase& property) {
  // An asset that is not read yet must keep the shape of its record. It catches up when it is read.
  if (asset.Group(GroupId::kInstance).empty()) return;
  // An asset names just its direct base. If B derives from A and A gains the property, the set is
  // {A, B}, and an asset based on B matches.
  if (!affected.contains(asset.GetText(GroupId::kDefinitionIterator, kBaseSchemaProperty))) return;
  if (asset.FindPropertyByName(property.name())) return;

  asset.AddProperty(property);
  asset.set_needs_writing(true);
  if (AssetInstance* instance = AsInstance(&asset)) instance->ClaimProperties();
}

void PropagateToAssets(torvek::Namespace library, const SchemaIds& affected, const PropertyBase& property) {
  for (const torvek::Namespace space : library.children()) {
    if (space.name() == kSchemaNamespaceName) continue;
    for (PropertyTableImp* asset : ListAssets(space)) PropagatePropertyToAsset(*asset, affected, property);
  }
}

}  // namespace

void PropagateProperty(const ManagerNamespaces& namespaces, const SchemaManager& globals,
                       const ZELKSchemaDefinition& schema, const PropertyBase& property) {
  const SchemaIds affected = CollectDerivedSchemas(globals, schema, property);

  for (const torvek::Namespace parent : {namespaces.libraries, namespaces.users}) {
    for (const torvek::Namespace library : parent.children()) {
      const torvek::Namespace schemas = library.findChild(kSchemaNamespaceName);
      // The manager's own schemas are no copies, and got the property in the first pass.
      if (schemas && schemas != namespaces.global.schema) MarkSchemaCopies(schemas, affected);
      if (!property.Has(PropertyFlags::ReadOnly)) PropagateToAssets(library, affected, property);
    }
  }
}

}  // namespace quorvane::platform::assets
