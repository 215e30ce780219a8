#pragma once

#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "calyxon4/assets/stored_layout.h"
#include "calyxon4/storage/library_package.h"
#include "calyxon4/storage/library_schemas.h"
#include "calyxon4/storage/storage_context.h"
#include "rux/common/buffer.h"

namespace quorvane::platform::assets {

/// The folder of schema files in a library's package, and the record layouts that those files stand for.
class SchemaFiles {
 public:
  /// The content of each file, by its name.
  using Documents = std::map<rux::string, rux::buffer, rux::name_less>;
  using SchemaSet = std::set<const PropertyTableImp*>;

  SchemaFiles(StorageContext& manager, LibraryPackage& package, LibrarySchemas& schemas)
      : manager_(manager), package_(package), schemas_(schemas) {}

  /// Loads every file of the folder and registers the schemas with the manager, which may refuse them. Throws
  /// QelFsErr or xml_malformed_ex.
  void LoadSchemas();

  /// Nothing unless "CommonSchema" was loaded in the old format, whose instance records hold "BaseSchema".
  /// Then the name of the property before that one, or the empty text.
  const std::optional<rux::string>& migration_marker() const { return migration_marker_; }

  /// The files for the schemas as they are now; of the package only embedded files change. Nothing, with a
  /// report, if loading those files would not give the same layouts. Throws QelFsErr for an identifier that
  /// is no file name.
  std::optional<Documents> Render();

  /// The schemas whose files, once written, no longer decode the records that the present ones do.
  SchemaSet FindChangedLayouts() const;

  /// Stores what Render() has answered, and removes other files of the same schemas. Throws QelFsErr.
  void WriteSchemas(const Documents& documents);

 private:
  ZELKSchemaDefinition& LoadSchemaFile(const rux::string& file_name);
  void MigrateBaseSchema(ZELKSchemaDefinition& common);
  bool CanStore(ZELKSchemaDefinition& schema) const;
  void RememberLayouts();
  bool HoldsParkedSchema(std::string_view file_name) const;
  rux::string PathOf(std::string_view file_name) const;

  StorageContext& manager_;
  LibraryPackage& package_;
  LibrarySchemas& schemas_;
  /// The identifier in each file as loaded.
  std::map<rux::string, rux::string, rux::name_less> loaded_from_;
  std::map<const PropertyTableImp*, StoredLayout> stored_layouts_;
  std::optional<rux::string> migration_marker_;
};

}  // namespace quorvane::platform::assets
