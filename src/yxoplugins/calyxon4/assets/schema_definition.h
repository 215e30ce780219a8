#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calyxon4/assets/property_aliases.h"
#include "calyxon4/assets/property_table.h"
#include "calyxon4/assets/schema_owner.h"
#include "quorvane/platform/assets/asset_schema.h"
#include "rux/common/iarchive.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

struct SchemaPropertyRecord;

/// The schema at which every chain of bases ends.
inline constexpr std::string_view kCommonSchemaId = "CommonSchema";

/// Of two schemas of one identifier, the one with the higher "SchemaVersion" is the newer.
inline constexpr std::uint32_t kFirstSchemaVersion = 1;

/// The asset of AssetKind::kSchema. Its name is its identifier, and its properties, the inherited ones
/// included, are the defaults of its assets. Chains of bases hold no cycle.
class ZELKSchemaDefinition final : public PropertyTable<IAssetSchema> {
 public:
  using IValue = IProperty::IValue;

  ZELKSchemaDefinition() : PropertyTable(AssetKind::kSchema) {}

  IAssetSchema* GetBaseSchema() const override { return base_schema(); }
  void GetId(IString& identifier) const override;
  void GetAssetType(IString& type) const override;
  void GetLocalType(IString& local_type, const IString& locale) const override;
  void GetLocalName(IString& local_name, const IString& locale) const override;
  bool WriteXml(core::io::IDataWriter* writer) override;

  const IValue* AddStringProperty(const IString& id, PropertyFlags flags, const IString& label,
                                  const IString& value) override;
  const IValue* AddDateTimeProperty(const IString& id, PropertyFlags flags, const IString& label,
                                    const IString& value) override;
  const IValue* AddBinaryProperty(const IString& id, PropertyFlags flags) override;
  const IValue* AddUuidProperty(const IString& id, PropertyFlags flags, const IString& label,
                                const IString& value) override;
  const IValue* AddUriProperty(const IString& id, PropertyFlags flags, const IString& label,
                               const IString& value) override;
  const IValue* AddBooleanProperty(const IString& id, PropertyFlags flags, const IString& label,
                                   bool value) override;
  const IValue* AddIntegerProperty(const IString& id, PropertyFlags flags, const IString& label,
                                   std::int32_t value, IBounds* bounds) override;
  const IValue* AddFloatProperty(const IString& id, PropertyFlags flags, const IString& label, double value,
                                 const IString& unit, IBounds* bounds) override;
  const IValue* AddChoiceProperty(const IString& id, PropertyFlags flags, const IString& label,
                                  const IString& default_choice, IChoiceList* choices) override;
  const IValue* AddColorProperty(const IString& id, PropertyFlags flags, const IString& label, double red,
                                 double green, double blue, double alpha) override;
  const IValue* AddVector3Property(const IString& id, PropertyFlags flags, const IString& label, double x,
                                   double y, double z) override;
  const IValue* AddReferenceProperty(const IString& id, PropertyFlags flags, const IString& label,
                                     bool texture) override;

  std::uint64_t GetPropertyAliasCount() const override;
  bool GetPropertyAlias(std::uint64_t index, IString& alias, IString& property) const override;
  bool AddPropertyAlias(const IString& alias, const IString& property) override;
  bool ResolvePropertyAlias(const IString& alias, IString& property) const override;
  bool GetAliasOfProperty(const IString& property, IString& alias) const override;

  bool IsCommonSchema() const { return name() == kCommonSchemaId; }

  /// Whether this is the manager's own schema of its identifier.
  bool IsGlobal() const;

  /// Not counted. Null for "CommonSchema", and usually for a schema that waits for its base.
  ZELKSchemaDefinition* base_schema() const { return static_cast<ZELKSchemaDefinition*>(schema()); }

  /// This schema and its bases, the root first.
  std::vector<ZELKSchemaDefinition*> Chain();

  /// The value of "BaseSchema", whether or not that schema is loaded; empty if there is no such text.
  const rux::string& GetBaseSchemaName() const;
  void SetBaseSchemaName(const rux::string& base_name);

  /// Of this schema or else of its nearest base that declares one; empty if none does.
  const rux::string& asset_type() const;

  /// The properties of all groups, in name order.
  std::vector<PropertyBase*> ListProperties() const;

  /// Stores a copy of `property` that has a descriptor of its own.
  bool AddPropertyFrom(const PropertyBase& property);

  /// The schema's own aliases, then those of its bases.
  std::vector<PropertyAlias> ListAliases() const;
  /// As AddPropertyAlias.
  bool AddAlias(const PropertyAlias& entry);
  const rux::string* FindAliasedName(std::string_view alias) const override;
  /// The alias that this schema, or else the nearest of its bases, gives `property`; null if none does.
  const rux::string* FindAliasOf(std::string_view property) const;

  /// Brings the properties and aliases of `source` into `target`, another schema of the same identifier, as
  /// far as their versions allow. What a global schema gains, the global schemas derived from it gain too.
  /// `source` is marked modified if `target` has a property that it lacks. False if the two contradict each
  /// other; what was merged before then stays.
  static bool Merge(ZELKSchemaDefinition& source, ZELKSchemaDefinition& target);

  /// Whether this schema or one of its bases is marked modified, or lacks a property that the global schema
  /// of its identifier has by now. It compares all properties, so ask once per commit, not per asset.
  bool IsModified() const;
  void set_modified(bool modified) { modified_ = modified; }

  /// Notes whether the host has added a property since the schema was registered. With true, a global schema
  /// also passes `added` on to its derived schemas and their assets.
  void SetRegistered(bool registered, const PropertyBase* added = nullptr);
  bool registered() const { return registered_; }

  /// The library whose package holds this schema; null for the manager's and a batch loader's. Not owned.
  SchemaOwner* library() const { return library_; }
  void set_library(SchemaOwner* library) { library_ = library; }

  /// Writes the document in one piece at the archive's position; a library's schema first has the library
  /// embed the files it names. False, with nothing written, if the archive takes no writes, the identifier is
  /// empty, a text holds what XML cannot, or this is a library's schema that fails ReadsBackUnchanged().
  bool WriteXml(rux::archive::iarchive& archive);

 private:
  const IValue* AddHostProperty(SchemaPropertyRecord record);
  rux::string Localize(std::string_view property, const rux::string& text, const IString& locale) const;

  PropertyAliases aliases_;
  SchemaOwner* library_ = nullptr;
  bool registered_ = false;
  bool modified_ = false;
};

using SchemaPtr = IntrusivePtr<ZELKSchemaDefinition>;

/// Null for null, and for an asset of another kind.
inline ZELKSchemaDefinition* AsSchema(PropertyTableImp* asset) {
  return asset && asset->kind() == AssetKind::kSchema ? static_cast<ZELKSchemaDefinition*>(asset) : nullptr;
}

/// A schema without identifier, base or properties, in no namespace.
SchemaPtr NewSchema(AssetContext& manager);

/// kFirstSchemaVersion unless the schema has an integer "SchemaVersion".
std::uint32_t GetSchemaVersion(const ZELKSchemaDefinition& schema);
void SetSchemaVersion(ZELKSchemaDefinition& schema, std::uint32_t version);

/// Whether the schema has all that "CommonSchema" must have, each in the right group and a list where it has
/// to be.
bool HasRequiredSchemaProperties(const ZELKSchemaDefinition& schema);

/// Whether every property of `other` is found in `schema`, by name or by alias.
bool HasAllPropertiesOf(const ZELKSchemaDefinition& schema, const ZELKSchemaDefinition& other);

}  // namespace quorvane::platform::assets
