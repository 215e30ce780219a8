#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "calyxon4/properties/property_context.h"
#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

class AssetInstance;
class SchemaManager;
class ZELKSchemaDefinition;

/// What schemas, definitions and instances need of the manager that made them.
class AssetContext : public PropertyContext {
 public:
  std::unique_ptr<PropertyTableImp> MakeAsset(AssetKind kind) final;

  /// The manager's own schemas, one for each identifier.
  virtual SchemaManager& GlobalSchemas() = 0;

  /// Merges `schema` and its bases into the global schemas of their identifiers, which are made if need be.
  /// After false, those merged before the failure stay merged.
  virtual bool RegisterSchema(ZELKSchemaDefinition& schema) = 0;

  /// The host has added `property` to the global `schema`: brings it to the derived global schemas and to the
  /// loaded assets of them all.
  virtual void PropagateSchemaProperty(ZELKSchemaDefinition& schema, const PropertyBase& property) = 0;

  /// What the path resolver finds for `path`. Throws std::system_error if a disk fails on the way.
  virtual std::optional<rux::string> ResolvePath(std::string_view path) const = 0;

  /// The instance that is the generic form of `material`, possibly itself; null if it has none.
  virtual AssetPtr BuildGenericMaterial(AssetInstance& material) = 0;

 protected:
  ~AssetContext() = default;
};

}  // namespace quorvane::platform::assets
