#pragma once

#include <optional>
#include <string_view>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/assets/schema_owner.h"
#include "calyxon4/storage/resource_embedder.h"
#include "calyxon4/storage/storage_context.h"
#include "calyxon4/storage/stream_version_table.h"

namespace quorvane::platform::assets {

/// A library's own copies of its schemas, and what passes between them and the manager's.
class LibrarySchemas final : public SchemaOwner {
 public:
  LibrarySchemas(StorageContext& manager, torvek::Namespace schema_namespace,
                 const StreamVersionTable& versions, ResourceEmbedder& embedder)
      : manager_(manager), schemas_(schema_namespace, manager), versions_(versions), embedder_(embedder) {}

  /// A schema can outlive this object as the base of an asset. It belongs to no library then.
  ~LibrarySchemas();

  Format GetSchemaFormat() const override { return versions_.GetSchemaFormat(); }
  void EmbedResource(PropertyBase& property, std::string_view asset_name) override {
    embedder_.EmbedResource(property, asset_name);
  }

  SchemaManager& schema_manager() { return schemas_; }

  /// Copies a schema of the manager in, after those of its bases that the library lacks. False if the library
  /// knows that identifier already, or the copy does not fit the library's base.
  bool CopySchemaIn(ZELKSchemaDefinition& global);

  /// The library's schema `id`, copied in from the manager if need be; null if neither has it.
  ZELKSchemaDefinition* FindOrCopyIn(std::string_view id);

  /// Sees to it that the library has the schema `name`: its own, the manager's, or that of the installed
  /// legacy schema files. Throws xml_malformed_ex.
  bool FindLegacySchemaFile(const rux::string& name);

  /// Gives each schema what the manager's has gained over it. False, with a report, if two contradict each
  /// other. Unread records cannot be decoded afterwards.
  bool MergeGlobalSchemas();

 private:
  bool CopyOneSchemaIn(const ZELKSchemaDefinition& global);
  std::optional<rux::string> FindLegacySchemaFolder(const rux::string& file_name) const;

  StorageContext& manager_;
  SchemaManager schemas_;
  const StreamVersionTable& versions_;
  ResourceEmbedder& embedder_;
};

}  // namespace quorvane::platform::assets
