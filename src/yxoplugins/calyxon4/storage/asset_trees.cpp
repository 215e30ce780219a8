#include "calyxon4/storage/asset_trees.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/storage/group_cursor.h"

namespace quorvane::platform::assets {
namespace {

ZELKSchemaDefinition* FindGlobalSchema(const PropertyTableImp& asset, const SchemaManager& global_schemas) {
  return asset.schema() ? global_schemas.FindRegisteredSchema(asset.schema()->name()) : nullptr;
}

void BindToSchema(PropertyTableImp& asset, ZELKSchemaDefinition& schema) {
  asset.set_schema(&schema);
  asset.SetBase(AssetPtr(&schema));
  for (const GroupId group : kStoredGroups) {
    GroupCursor declared_properties(schema.Group(group));
    for (const PropertyGroup::Entry& entry : asset.Group(group)) {
      const PropertyBase* declared = declared_properties.Find(entry.name);
      if (!declared) declared = schema.FindPropertyOrAlias(entry.name);
      if (declared) entry.property().ShareDescriptorOf(*declared);
    }
  }
  if (PropertyBase* schema_id = asset.FindInGroup(GroupId::kDefinitionIterator, kBaseSchemaProperty)) {
    schema_id->SetData(schema.name());
  }
}

/// Answers whether a link was removed.
bool RedirectLinks(PropertyBase& property, const rux::string& name, PropertyTableImp* replacement) {
  bool removed = false;
  // Backwards, so that a removal does not move the links still to be visited.
  for (std::size_t index = property.links().size(); index-- > 0;) {
    if (property.links()[index].asset->name() != name) continue;
    if (replacement) {
      property.ReplaceLink(index, *replacement);
    } else {
      property.RemoveLink(index);
      removed = true;
    }
  }
  return removed;
}

}  // namespace

std::vector<PropertyTableImp*> CollectConnectedAssets(const PropertyTableImp& asset) {
  std::vector<PropertyTableImp*> connected;
  for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
    for (const AssetSymbolLink& link : entry.property().links()) connected.push_back(link.asset.get());
  }
  return connected;
}

std::vector<PropertyTableImp*> CollectAssetTree(PropertyTableImp& asset) {
  std::vector<PropertyTableImp*> tree = {&asset};
  std::unordered_set<const PropertyTableImp*> seen;
  for (std::size_t next = 0; next < tree.size(); ++next) {
    for (PropertyTableImp* connected : CollectConnectedAssets(*tree[next])) {
      if (connected != &asset && seen.insert(connected).second) tree.push_back(connected);
    }
  }
  return tree;
}

std::vector<PropertyTableImp*> CollectDependencies(PropertyTableImp& asset) {
  std::vector<PropertyTableImp*> dependencies = CollectConnectedAssets(asset);
  asset.ResolveDefinition();
  if (asset.kind() == AssetKind::kInstance && asset.GetBase()) dependencies.push_back(asset.GetBase().get());
  return dependencies;
}

std::vector<PropertyTableImp*> CollectWithDependencies(torvek::Namespace space) {
  std::vector<PropertyTableImp*> found = ListAssets(space);
  std::unordered_set<const PropertyTableImp*> seen(found.begin(), found.end());
  for (std::size_t next = 0; next < found.size(); ++next) {
    for (PropertyTableImp* dependency : CollectDependencies(*found[next])) {
      if (seen.insert(dependency).second) found.push_back(dependency);
    }
  }
  return found;
}

bool CanBecomePreset(PropertyTableImp& asset, const SchemaManager& global_schemas) {
  return CanCopyAssetTree(asset) &&
         std::ranges::all_of(CollectAssetTree(asset), [&](PropertyTableImp* member) {
           return FindGlobalSchema(*member, global_schemas) != nullptr;
         });
}

void SetAssetLibId(PropertyTableImp& asset, const rux::string& library_id) {
  SetTablePropertyValue(asset, kAssetLibIdProperty, asset.context().TypeRegistry().ValueOf(library_id));
}

void SetAssetLibIdTree(PropertyTableImp& asset, const rux::string& library_id) {
  for (PropertyTableImp* member : CollectAssetTree(asset)) SetAssetLibId(*member, library_id);
}

void BindToGlobalSchemas(PropertyTableImp& asset, const SchemaManager& global_schemas) {
  for (PropertyTableImp* member : CollectAssetTree(asset)) {
    BindToSchema(*member, *FindGlobalSchema(*member, global_schemas));
  }
}

void RedirectConnections(torvek::Namespace space, const rux::string& name, PropertyTableImp* replacement) {
  for (PropertyTableImp* asset : ListAssets(space)) {
    for (const PropertyGroup::Entry& entry : asset->Group(GroupId::kInstance)) {
      // A record holds only the names of what it links, so one whose links lead to a namesake stays as it is.
      if (RedirectLinks(entry.property(), name, replacement)) asset->set_needs_writing(true);
    }
  }
}

bool IsHeldFromOutside(torvek::Namespace space) {
  const std::vector<PropertyTableImp*> assets = ListAssets(space);
  std::uint64_t references = 0;
  for (const PropertyTableImp* asset : assets) references += asset->ref_count();
  if (references == 0) return false;

  // An asset that has been replaced leaves its namespace, but holds on to its connections while it is linked.
  std::uint64_t explained = 0;
  std::vector<PropertyTableImp*> holders = assets;
  std::unordered_set<const PropertyTableImp*> unlisted;
  for (std::size_t next = 0; next < holders.size(); ++next) {
    for (PropertyTableImp* connected : CollectConnectedAssets(*holders[next])) {
      if (connected->space() == space) {
        ++explained;
      } else if (unlisted.insert(connected).second) {
        holders.push_back(connected);
      }
    }
  }
  return references > explained;
}

}  // namespace quorvane::platform::assets
