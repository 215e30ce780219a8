#include "calyxon4/manager/schema_registration.h"

#include <algorithm>
#include <vector>

namespace quorvane::platform::assets {
namespace {

/// Whether a chain of bases may start at `root`. One that waits for "CommonSchema" may, since the global one
/// can stand in; for any other base, "CommonSchema" would be the wrong one for good.
bool IsSoundRoot(const ZELKSchemaDefinition& root) {
  if (root.IsCommonSchema()) return HasRequiredSchemaProperties(root);
  return root.GetBaseSchemaName() == kCommonSchemaId;
}

/// A merge never changes the data type of a property, as assets may hold it. A schema that was just created
/// has no assets, and so can take the overrides of `schema` that have another type than in the base.
void AdoptRetypedOverrides(ZELKSchemaDefinition& created, const ZELKSchemaDefinition& schema) {
  const ZELKSchemaDefinition* const base = schema.base_schema();
  if (!base) return;
  for (const GroupId group : kAllGroups) {
    for (const PropertyGroup::Entry& own : schema.Group(group)) {
      const PropertyBase* const overridden = base->FindInGroup(group, own.name);
      if (overridden && !torvek::HaveSameType(overridden->data(), own.property().data()) &&
          created.FindInGroup(group, own.name)) {
        created.AddPropertyFrom(own.property());
      }
    }
  }
}

bool RegisterNew(SchemaManager& globals, ZELKSchemaDefinition& schema) {
  const ZELKSchemaDefinition* const base = schema.base_schema();
  ZELKSchemaDefinition* const global = globals.CreateSchema(
      schema.name(), schema.asset_type(), base ? globals.FindSchema(base->name()) : nullptr);
  if (!global) return false;
  AdoptRetypedOverrides(*global, schema);
  if (!ZELKSchemaDefinition::Merge(schema, *global)) return false;
  schema.set_modified(false);
  return true;
}

bool RegisterAgain(ZELKSchemaDefinition& schema, ZELKSchemaDefinition& global) {
  const ZELKSchemaDefinition* const base = schema.base_schema();
  const ZELKSchemaDefinition* const global_base = global.base_schema();
  if (global_base && (!base || base->name() != global_base->name())) return false;
  return &schema == &global || ZELKSchemaDefinition::Merge(schema, global);
}

}  // namespace

bool RegisterSchemaChain(SchemaManager& globals, ZELKSchemaDefinition& schema) {
  const std::vector<ZELKSchemaDefinition*> chain = schema.Chain();
  if (!IsSoundRoot(*chain.front())) return false;

  return std::all_of(chain.begin(), chain.end(), [&](ZELKSchemaDefinition* link) {
    ZELKSchemaDefinition* const global = globals.FindSchema(link->name());
    return global ? RegisterAgain(*link, *global) : RegisterNew(globals, *link);
  });
}

}  // namespace quorvane::platform::assets
