#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "calyxon4/assets/asset_definition.h"
#include "calyxon4/assets/schema_definition.h"
#include "quorvane/platform/core/data_stream.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// Loads, creates and finds the schemas of one namespace: the manager's, a library's or a batch loader's.
///
/// A schema whose base is not registered yet is parked until it is. Parked schemas belong to this object and
/// go with it; registered ones are pinned in the namespace and stay. Every schema answered is borrowed.
class SchemaManager {
 public:
  SchemaManager(torvek::Namespace schema_namespace, AssetContext& manager)
      : schema_namespace_(schema_namespace), manager_(manager) {}
  SchemaManager(const SchemaManager&) = delete;
  SchemaManager& operator=(const SchemaManager&) = delete;

  /// Reads one document, and registers or parks its schema. Reports name the document by `document`, its
  /// path, or as a stream if that is empty. If `source`, the path of the document, is not empty, the base
  /// file that it names is loaded into the global schemas. For an identifier that is known, it warns and
  /// answers the known schema. Null if the archive cannot read and seek, or a schema other than
  /// "CommonSchema" names no base; null with a report, keeping nothing, if the document gives no identifier.
  /// Throws xml_malformed_ex.
  ZELKSchemaDefinition* LoadSchema(rux::archive::iarchive& archive, std::string_view document = {},
                                   std::string_view source = {});

  /// Null also where LoadSchema throws.
  ZELKSchemaDefinition* LoadSchemaFromReader(core::io::IDataReader* reader);

  /// Null also if the file cannot be opened or is being loaded already. Throws xml_malformed_ex.
  ZELKSchemaDefinition* LoadSchemaFile(std::string_view path);

  /// Loads `folder`/`name`.xml and then the files of all its bases from that folder, loaded already or not.
  /// `name` is trusted; a base name with a path separator is not opened. Null if the first file gives no
  /// schema. Throws xml_malformed_ex.
  ZELKSchemaDefinition* LoadSchemaWithBase(std::string_view name, std::string_view folder);

  /// LoadSchemaWithBase, but null where that throws.
  ZELKSchemaDefinition* LoadSchemaByName(std::string_view name, std::string_view folder);

  /// The schema `id` if it is known, else a new, registered one with the properties of `base`, for which null
  /// means "CommonSchema". Null if the base is not one of this object's schemas, or has another asset type.
  ZELKSchemaDefinition* CreateSchema(const rux::string& id, const rux::string& asset_type,
                                     ZELKSchemaDefinition* base);

  /// A definition with the defaults of `schema`, stamped with `library_id`. Its name, if `name` is empty, is
  /// the schema's identifier without "Schema"; the definition of that name is made once and then shared. Null
  /// for a schema that is null, is parked or has no asset type.
  IntrusivePtr<AssetDefinition> CreateAssetDefinition(ZELKSchemaDefinition* schema,
                                                      const rux::string& library_id, const rux::string& name);

  /// Registered or parked; null if neither.
  ZELKSchemaDefinition* FindSchema(std::string_view id) const;
  ZELKSchemaDefinition* FindRegisteredSchema(std::string_view id) const;
  bool HasParkedSchemas() const { return !pending_schemas_.empty(); }

  // The registered schemas, in the order of their identifiers.
  std::size_t GetSchemaCount() const { return schema_namespace_.objectCount(); }
  /// Null past the last.
  ZELKSchemaDefinition* GetSchemaAt(std::uint64_t index) const;
  std::vector<ZELKSchemaDefinition*> ListSchemas() const;

  /// The registered schemas that have `base` among their bases, each after its own base.
  std::vector<ZELKSchemaDefinition*> ListDerivedSchemas(const ZELKSchemaDefinition& base) const;

  /// Makes `base` the base of `schema`, which gets the properties that it lacks. Those it has keep their
  /// class, value and label, and take the base's flags as far as these suit the class.
  static void InheritFromBase(ZELKSchemaDefinition& schema, ZELKSchemaDefinition& base);

 private:
  ZELKSchemaDefinition* LoadFromFolder(std::string_view name, std::string_view folder);
  void Register(ZELKSchemaDefinition& schema);
  ZELKSchemaDefinition* Park(const SchemaPtr& schema);
  void ResolvePendingSchemas();

  torvek::Namespace schema_namespace_;
  AssetContext& manager_;

  std::map<rux::string, SchemaPtr, rux::name_less> pending_schemas_;
  std::multimap<rux::string, ZELKSchemaDefinition*> pending_by_base_;
  std::vector<ZELKSchemaDefinition*> awaited_bases_;  ///< Registered since parked schemas were last resolved.

  std::vector<rux::string> files_being_loaded_;
  mutable std::vector<ZELKSchemaDefinition*> by_index_;  ///< ListSchemas(), as GetSchemaAt last saw it.
};

}  // namespace quorvane::platform::assets
