#include "calyxon4/storage/library_schemas.h"

#include <map>

#include "calyxon4/services/report.h"
#include "calyxon4/storage/library_paths.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kLegacySchemaFolder = "schema_files";

}  // namespace

LibrarySchemas::~LibrarySchemas() {
  for (ZELKSchemaDefinition* schema : schemas_.ListSchemas()) schema->set_library(nullptr);
}

bool LibrarySchemas::CopySchemaIn(ZELKSchemaDefinition& global) {
  bool copied = false;
  for (const ZELKSchemaDefinition* link : global.Chain()) copied = CopyOneSchemaIn(*link);
  return copied;
}

bool LibrarySchemas::CopyOneSchemaIn(const ZELKSchemaDefinition& global) {
  if (schemas_.FindSchema(global.name())) return false;
  ZELKSchemaDefinition* base = nullptr;
  if (global.base_schema()) {
    base = schemas_.FindRegisteredSchema(global.base_schema()->name());
    if (!base) return false;
  }
  ZELKSchemaDefinition* copy = schemas_.CreateSchema(global.name(), global.asset_type(), base);
  if (!copy) return false;

  for (const PropertyAlias& alias : global.ListAliases()) copy->AddAlias(alias);
  for (const GroupId group : kAllGroups) {
    for (const PropertyGroup::Entry& entry : global.Group(group)) {
      copy->Group(group).Set(entry.name, entry.object);
    }
  }
  copy->set_library(this);
  return true;
}

ZELKSchemaDefinition* LibrarySchemas::FindOrCopyIn(std::string_view id) {
  if (ZELKSchemaDefinition* own = schemas_.FindRegisteredSchema(id)) return own;
  ZELKSchemaDefinition* global = manager_.GlobalSchemas().FindRegisteredSchema(id);
  return global && CopySchemaIn(*global) ? schemas_.FindRegisteredSchema(id) : nullptr;
}

bool LibrarySchemas::FindLegacySchemaFile(const rux::string& name) {
  if (FindOrCopyIn(name)) return true;

  const rux::string file_name = name + kSchemaFileExtension;
  const std::optional<rux::string> folder =
      IsPlainName(name) ? FindLegacySchemaFolder(file_name) : std::nullopt;
  if (!folder || !rux::fs::exists(*folder + "/" + file_name)) return false;
  ZELKSchemaDefinition* schema = schemas_.LoadSchemaWithBase(name, *folder);
  if (!schema) return false;

  for (ZELKSchemaDefinition* link : schema->Chain()) link->set_library(this);
  manager_.RegisterSchema(*schema);
  return true;
}

std::optional<rux::string> LibrarySchemas::FindLegacySchemaFolder(const rux::string& file_name) const {
  if (const rux::string media = manager_.GetMediaFolder2014(); !media.empty()) {
    return media + "/" + kLegacySchemaFolder;
  }
  const std::optional<rux::string> file =
      manager_.ResolvePath(rux::string(kLegacySchemaFolder) + "/" + file_name);
  if (!file) return std::nullopt;
  return rux::fs::dir_filename(rux::fs::to_rux_path(*file));
}

bool LibrarySchemas::MergeGlobalSchemas() {
  // Bases first, and all chosen beforehand: a base that has been merged no longer says that it was behind.
  std::multimap<std::size_t, ZELKSchemaDefinition*> behind_by_depth;
  for (ZELKSchemaDefinition* schema : schemas_.ListSchemas()) {
    if (schema->IsModified()) behind_by_depth.emplace(schema->Chain().size(), schema);
  }
  for (const auto& [depth, schema] : behind_by_depth) {
    if (ZELKSchemaDefinition* global = manager_.GlobalSchemas().FindRegisteredSchema(schema->name())) {
      if (!ZELKSchemaDefinition::Merge(*global, *schema)) {
        return Refuse("Cannot save the schema \"", schema->name(),
                      "\": the library's copy contradicts the registered one.");
      }
    } else if (schema->base_schema()) {
      // The manager refused this one, but its file is going to inherit what its base has gained.
      SchemaManager::InheritFromBase(*schema, *schema->base_schema());
    }
  }
  return true;
}

}  // namespace quorvane::platform::assets
