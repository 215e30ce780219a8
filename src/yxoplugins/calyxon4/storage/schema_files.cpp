/*
 * Loads a library's schema files, hands the schemas to the manager and turns them back into files.
 * Saving has two steps: Render() builds all documents in memory or answers nothing, and
 * WriteSchemas() stores them and then removes outdated files. The identifiers noted on loading
 * tell which files may go, and the layouts noted after loading or writing are what
 * FindChangedLayouts() compares with.
 */
#include "calyxon4/storage/schema_files.h"

#include <iterator>
#include <vector>

#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/texts_from_file.h"
#include "calyxon4/services/report.h"
#include "calyxon4/storage/library_errors.h"
#include "calyxon4/storage/library_paths.h"
#include "rux/common/archive/memory.h"

namespace quorvane::platform::assets {
namespace {

constexpr rux::throw_site kCannotLoad{kLibrarySource, 744};
constexpr rux::throw_site kCannotWrite{kLibrarySource, 1326};

rux::string FileNameOf(std::string_view id) { return rux::string(id) + kSchemaFileExtension; }

bool HasOldFormat(const ZELKSchemaDefinition& common) {
  return common.FindInGroup(GroupId::kInstance, kBaseSchemaProperty) != nullptr;
}

std::nullopt_t ReportUnwritable(const ZELKSchemaDefinition& schema) {
  ReportError("Cannot save the schema \"", schema.name(), "\": the library would not be read back as it is.");
  return std::nullopt;
}

}  // namespace

void SchemaFiles::LoadSchemas() {
  std::vector<ZELKSchemaDefinition*> loaded;
  const rux::string common_file = FileNameOf(kCommonSchemaId);
  if (package_.fs().entryState(PathOf(common_file)).is_file()) {
    loaded.push_back(&LoadSchemaFile(common_file));
    if (HasOldFormat(*loaded.back())) MigrateBaseSchema(*loaded.back());
  }
  for (const torvek::fs::VfsNode& file : package_.fs().listChildren(package_.root_path() + kSchemasFolder)) {
    if (file.path != common_file) loaded.push_back(&LoadSchemaFile(file.path));
  }
  // Registering waits until all files are loaded, so one that cannot be read throws before the
  // manager has got any schema. The common schema, if there is a file for it, comes first and is
  // already migrated.
  for (ZELKSchemaDefinition* schema : loaded) manager_.RegisterSchema(*schema);
  RememberLayouts();
}

ZELKSchemaDefinition& SchemaFiles::LoadSchemaFile(const rux::string& file_name) {
  const rux::string path = PathOf(file_name);
  const rux::archive::archive_ptr stream = package_.OpenInputArchive(path);
  ZELKSchemaDefinition* schema = stream ? schemas_.schema_manager().LoadSchema(*stream, path) : nullptr;
  if (!schema) rux::raise<QelFsErr>(kCannotLoad);
  for (PropertyBase* property : schema->ListProperties()) NoteTextsAsRead(*property);
  schema->set_library(&schemas_);
  loaded_from_[file_name] = schema->name();
  return *schema;
}

void SchemaFiles::MigrateBaseSchema(ZELKSchemaDefinition& common) {
  PropertyBase& base_schema = *common.FindInGroup(GroupId::kInstance, kBaseSchemaProperty);
  base_schema.descriptor().flags = PropertyFlags::DefinitionIteratorData;
  // base_schema refers to the entry in the instance group, so it is added under its new flags
  // before that entry is erased.
  common.AddProperty(base_schema);
  PropertyGroup& properties = common.Group(GroupId::kInstance);
  const auto next = properties.Erase(properties.lower_bound(kBaseSchemaProperty));
  // With Alpha, BaseSchema and Zeta in the group, erasing answers Zeta and the marker becomes
  // Alpha. If BaseSchema was first, nothing stands before it and the marker is an empty text,
  // which still differs from no marker at all.
  migration_marker_ = next == properties.begin() ? rux::string() : std::prev(next)->name;
}

bool SchemaFiles::CanStore(ZELKSchemaDefinition& schema) const {
  const rux::string file_name = FileNameOf(schema.name());
  if (!IsPlainName(file_name) || file_name.view().find('\\') != std::string_view::npos) {
    rux::raise<QelFsErr>(kCannotWrite);
  }
  // Under its proper name, the next load would take such a root schema for one to migrate.
  if (schema.IsCommonSchema() && HasOldFormat(schema)) return false;
  // The name may belong to the file of an unregistered schema, which writing this one would
  // overwrite.
  if (HoldsParkedSchema(file_name)) return false;
  // Writing finds that out as well, but only after the schemas before this one have embedded their files.
  return !package_.Has(EmbedOption::kEmbed) || ReadsBackUnchanged(schema);
}

std::optional<SchemaFiles::Documents> SchemaFiles::Render() {
  const std::vector<ZELKSchemaDefinition*> schemas = schemas_.schema_manager().ListSchemas();
  for (ZELKSchemaDefinition* schema : schemas) {
    if (!CanStore(*schema)) return ReportUnwritable(*schema);
  }
  Documents documents;
  for (ZELKSchemaDefinition* schema : schemas) {
    rux::archive::buffer_out document(documents[FileNameOf(schema->name())]);
    if (!schema->WriteXml(document)) return ReportUnwritable(*schema);
  }
  return documents;
}

SchemaFiles::SchemaSet SchemaFiles::FindChangedLayouts() const {
  SchemaSet changed;
  // Goes by the noted layouts; a schema that came after the last load or write has none and is not
  // reported.
  for (const auto& [schema, layout] : stored_layouts_) {
    if (StoredLayoutOf(*schema) != layout) changed.insert(schema);
  }
  return changed;
}

void SchemaFiles::WriteSchemas(const Documents& documents) {
  for (const auto& [file_name, document] : documents) {
    package_.WriteStream(PathOf(file_name), document, kCannotWrite);
  }

  // Another file of the same schema could be the first to be loaded next time.
  std::erase_if(loaded_from_, [&](const auto& source) {
    // A parked schema keeps its file and its entry. A file that was just written loses only the
    // entry, and any other is deleted: if Oak was loaded from a file not named after it, its
    // document has a new name and the old file goes.
    const rux::string& file_name = source.first;
    if (HoldsParkedSchema(file_name)) return false;
    if (!documents.contains(file_name) && package_.fs().removeEntry(PathOf(file_name)) != torvek::fs::fs_ok) {
      rux::raise<QelFsErr>(kCannotWrite);
    }
    return true;
  });
  RememberLayouts();
}

void SchemaFiles::RememberLayouts() {
  for (const ZELKSchemaDefinition* schema : schemas_.schema_manager().ListSchemas()) {
    stored_layouts_[schema] = StoredLayoutOf(*schema);
  }
}

// A schema that waits for its base is not written, so its file is all there is of it.
bool SchemaFiles::HoldsParkedSchema(std::string_view file_name) const {
  const auto source = loaded_from_.find(file_name);
  return source != loaded_from_.end() && !schemas_.schema_manager().FindRegisteredSchema(source->second);
}

rux::string SchemaFiles::PathOf(std::string_view file_name) const {
  return package_.root_path() + kSchemasFolder + "/" + file_name;
}

}  // namespace quorvane::platform::assets
