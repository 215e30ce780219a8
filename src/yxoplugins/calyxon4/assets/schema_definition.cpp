/*
 * Answers questions about a schema, edits its aliases, base name and version, and writes it as
 * XML. Inherited properties are stored in the schema itself, so property lookups search one
 * object, whereas aliases stay with the schema that declared them and are found by walking
 * base_schema() towards the root, the nearest match winning. The manager's global schemas serve as
 * the reference: IsGlobal, IsModified and SetRegistered look a schema up there by name to tell
 * whether it is the shared one or has fallen behind it.
 */
#include "calyxon4/assets/schema_definition.h"

#include <algorithm>
#include <optional>
#include <string>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/assets/schema_xml_writer.h"
#include "calyxon4/assets/stored_layout.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/stream_archive.h"
#include "rux/common/archive/binary.h"

namespace quorvane::platform::assets {
namespace {

constexpr PropertyFlags kIteratorList =
    PropertyFlags::DefinitionIteratorData | PropertyFlags::AllowMultipleValues;

struct RequiredProperty {
  // The flags that must match exactly; a difference in other flags does not disqualify a property.
  static constexpr PropertyFlags kCheckedFlags = kIteratorList | PropertyFlags::ReadOnly;

  std::string_view name;
  PropertyFlags flags;
};

// None demands that all the checked flags are clear; it does not mean that any flags will do.
constexpr RequiredProperty kRequiredSchemaPropertyTable[] = {
    {kBaseSchemaProperty, PropertyFlags::DefinitionIteratorData},
    {kSchemaVersionProperty, PropertyFlags::ReadOnly},
    {kAssetLibIdProperty, PropertyFlags::None},
    {kAssetTypeProperty, PropertyFlags::ReadOnly},
    {kLocalTypeProperty, PropertyFlags::ReadOnly},
    {kLocalNameProperty, PropertyFlags::ReadOnly},
    {kUiNameProperty, PropertyFlags::DefinitionIteratorData},
    {kKeywordProperty, kIteratorList},
    {kCategoryProperty, kIteratorList},
    {kDescriptionProperty, PropertyFlags::DefinitionIteratorData},
    {kThumbnailProperty, kIteratorList},
    {kHiddenProperty, PropertyFlags::DefinitionIteratorData},
    {kVersionGuidProperty, PropertyFlags::DefinitionIteratorData},
    {kVersionProperty, PropertyFlags::None},
    {kRevisionProperty, PropertyFlags::None},
    {kUiDefinitionProperty, PropertyFlags::ReadOnly},
    {kAdvancedUiDefinitionProperty, PropertyFlags::ReadOnly},
};

/// The data of a property of any group; null if there is none, or it is no T.
template <class T>
T* FindSchemaData(const ZELKSchemaDefinition& schema, std::string_view name) {
  PropertyBase* property = schema.FindPropertyByName(name);
  return property ? property->Data<T>() : nullptr;
}

}  // namespace

void ZELKSchemaDefinition::GetId(IString& identifier) const { AssignRuxToIString(name(), identifier); }

void ZELKSchemaDefinition::GetAssetType(IString& type) const {
  AssignIfFound(FindSchemaAssetType(*this), type);
}

// The shared empty string lets the method return a reference even when no type is declared.
const rux::string& ZELKSchemaDefinition::asset_type() const {
  const rux::string* declared = FindSchemaAssetType(*this);
  return declared ? *declared : rux::empty_string();
}

void ZELKSchemaDefinition::GetLocalType(IString& local_type, const IString& locale) const {
  const auto* text = FindData<rux::string>(GroupId::kReadOnly, kLocalTypeProperty);
  // Only a missing property falls back to the asset type, which is not localized. An empty local
  // type still goes through Localize.
  if (!text) return GetAssetType(local_type);
  AssignRuxToIString(Localize(kLocalTypeProperty, *text, locale), local_type);
}

void ZELKSchemaDefinition::GetLocalName(IString& local_name, const IString& locale) const {
  const rux::string& text = GetText(GroupId::kReadOnly, kLocalNameProperty);
  // Here an empty text counts as missing too, and the schema's identifier is used without
  // translation.
  AssignRuxToIString(text.empty() ? name() : Localize(kLocalNameProperty, text, locale), local_name);
}

rux::string ZELKSchemaDefinition::Localize(std::string_view property, const rux::string& text,
                                           const IString& locale) const {
  // The key holds schema, property and text, so equal texts of two schemas can be translated
  // differently. For schema "S1", property "P" and text "Oak" it is "S1_P:Oak".
  const rux::string key = name() + "_" + property + ":" + text;
  return context().Localization().GetLocalizedMessage(key, IStringToRux(locale), text);
}

bool ZELKSchemaDefinition::WriteXml(core::io::IDataWriter* writer) {
  try {
    WriteStreamArchive archive(writer);
    return WriteXml(archive);
  } catch (...) {
    return false;
  }
}

bool ZELKSchemaDefinition::WriteXml(rux::archive::iarchive& archive) {
  rux::archive::writer* writer = archive.query_writer();
  if (!writer || !writer->writable() || name().empty()) return false;
  // Only schemas in a library's package take this check; it runs before printing, so a failure
  // writes nothing.
  if (library_ && !ReadsBackUnchanged(*this)) return false;

  // The whole document is built in memory first. If it cannot be printed, the archive has not
  // received a single byte.
  const std::optional<std::string> document = PrintSchemaDocument(BuildXmlTree(*this, WritePass::kFinal));
  if (document) rux::archive::block_write(*writer, rux::as_bytes(*document));
  return document.has_value();
}

std::uint64_t ZELKSchemaDefinition::GetPropertyAliasCount() const {
  std::uint64_t count = 0;
  // Sums the aliases of the whole chain, which gives the range of valid indexes for
  // GetPropertyAlias.
  for (const auto* link = this; link; link = link->base_schema()) count += link->aliases_.entries().size();
  return count;
}

bool ZELKSchemaDefinition::GetPropertyAlias(std::uint64_t index, IString& alias, IString& property) const {
  for (const auto* link = this; link; link = link->base_schema()) {
    const auto entries = link->aliases_.entries();
    if (index < entries.size()) {
      AssignRuxToIString(entries[index].alias, alias);
      AssignRuxToIString(entries[index].property, property);
      return true;
    }
    // Makes the index relative to the next base. With 2 own aliases and 3 in the base, index 3
    // becomes 1, the base's second alias; index 5 runs off the end of the chain and gives false.
    index -= entries.size();
  }
  return false;
}

std::vector<PropertyAlias> ZELKSchemaDefinition::ListAliases() const {
  std::vector<PropertyAlias> all;
  for (const auto* link = this; link; link = link->base_schema()) {
    const auto entries = link->aliases_.entries();
    all.insert(all.end(), entries.begin(), entries.end());
  }
  return all;
}

bool ZELKSchemaDefinition::AddPropertyAlias(const IString& alias, const IString& property) {
  return AddAlias({IStringToRux(alias), IStringToRux(property)});
}

bool ZELKSchemaDefinition::AddAlias(const PropertyAlias& entry) {
  // The whole chain is searched first, so a new alias can neither be a duplicate nor hide one that
  // a base has already given to a property.
  return !FindAliasedName(entry.alias) && aliases_.Add(entry);
}

bool ZELKSchemaDefinition::ResolvePropertyAlias(const IString& alias, IString& property) const {
  return AssignIfFound(FindAliasedName(IStringToRux(alias)), property);
}

const rux::string* ZELKSchemaDefinition::FindAliasedName(std::string_view alias) const {
  for (const auto* link = this; link; link = link->base_schema()) {
    // Points into the alias table of the schema that holds the entry, so the result is borrowed
    // and not the caller's to free.
    if (const PropertyAlias* entry = link->aliases_.FindByAlias(alias)) return &entry->property;
  }
  return nullptr;
}

bool ZELKSchemaDefinition::GetAliasOfProperty(const IString& property, IString& alias) const {
  return AssignIfFound(FindAliasOf(IStringToRux(property)), alias);
}

const rux::string* ZELKSchemaDefinition::FindAliasOf(std::string_view property) const {
  for (const auto* link = this; link; link = link->base_schema()) {
    if (const PropertyAlias* entry = link->aliases_.FindByProperty(property)) return &entry->alias;
  }
  return nullptr;
}

// Compares addresses, not contents: a library's schema with the same identifier is a different
// object and gives false.
bool ZELKSchemaDefinition::IsGlobal() const { return manager().GlobalSchemas().FindSchema(name()) == this; }

std::vector<ZELKSchemaDefinition*> ZELKSchemaDefinition::Chain() {
  std::vector<ZELKSchemaDefinition*> chain;
  for (auto* link = this; link; link = link->base_schema()) chain.push_back(link);
  // The walk runs from this schema up to the root, so it is reversed to put each base ahead of
  // what derives from it.
  std::ranges::reverse(chain);
  return chain;
}

const rux::string& ZELKSchemaDefinition::GetBaseSchemaName() const {
  const auto* text = FindSchemaData<rux::string>(*this, kBaseSchemaProperty);
  return text ? *text : rux::empty_string();
}

void ZELKSchemaDefinition::SetBaseSchemaName(const rux::string& base_name) {
  // An existing property is changed in place. Only a missing one goes through the host's adder,
  // which also sets the registered flag.
  if (PropertyBase* property = FindInGroup(GroupId::kDefinitionIterator, kBaseSchemaProperty)) {
    property->SetData(base_name);
  } else {
    AddStringProperty(UTF8String(kBaseSchemaProperty), PropertyFlags::DefinitionIteratorData, UTF8String(),
                      RuxToUtf8String(base_name));
  }
}

std::vector<PropertyBase*> ZELKSchemaDefinition::ListProperties() const {
  std::vector<PropertyBase*> properties;
  for (const GroupId group : kAllGroups) {
    for (const PropertyGroup::Entry& entry : Group(group)) properties.push_back(&entry.property());
  }
  // The stable sort keeps properties with equal names in the order of kAllGroups.
  std::ranges::stable_sort(properties, rux::name_less(), &PropertyBase::name);
  return properties;
}

bool ZELKSchemaDefinition::AddPropertyFrom(const PropertyBase& property) {
  return ClonePropertyInto(*this, property);
}

bool ZELKSchemaDefinition::IsModified() const {
  for (const auto* link = this; link; link = link->base_schema()) {
    // Each link is compared with the global schema of its own name, not with that of the derived
    // schema. A link that is itself global finds all its properties, so only its modified mark can
    // count.
    const ZELKSchemaDefinition* global = manager().GlobalSchemas().FindSchema(link->name());
    if (link->modified_ || (global && !HasAllPropertiesOf(*link, *global))) return true;
  }
  return false;
}

void ZELKSchemaDefinition::SetRegistered(bool registered, const PropertyBase* added) {
  registered_ = registered;
  // The flag is recorded for every schema, but only a global one hands the property on. During
  // construction a schema is not yet in the manager's namespace, so its first properties stay with
  // it.
  if (registered && added && IsGlobal()) manager().PropagateSchemaProperty(*this, *added);
}

SchemaPtr NewSchema(AssetContext& manager) {
  return SchemaPtr(AsSchema(CreateAssetByKind(manager, AssetKind::kSchema).get()));
}

std::uint32_t GetSchemaVersion(const ZELKSchemaDefinition& schema) {
  const auto* version = FindSchemaData<std::int32_t>(schema, kSchemaVersionProperty);
  return version ? static_cast<std::uint32_t>(*version) : kFirstSchemaVersion;
}

void SetSchemaVersion(ZELKSchemaDefinition& schema, std::uint32_t version) {
  // Stored as a signed integer and cast back by GetSchemaVersion, so all 32 bits survive:
  // 4294967295 is held as -1 and read as 4294967295 again.
  const auto value = static_cast<std::int32_t>(version);
  if (auto* stored = FindSchemaData<std::int32_t>(schema, kSchemaVersionProperty)) {
    *stored = value;
  } else {
    schema.AddIntegerProperty(UTF8String(kSchemaVersionProperty), PropertyFlags::ReadOnly, UTF8String(),
                              value, nullptr);
  }
}

bool HasRequiredSchemaProperties(const ZELKSchemaDefinition& schema) {
  return std::ranges::all_of(kRequiredSchemaPropertyTable, [&](const RequiredProperty& required) {
    const PropertyBase* property = schema.FindPropertyByName(required.name);
    // The mask is applied before the comparison. A keyword property with DefinitionIteratorData
    // but without AllowMultipleValues therefore fails, as does one that is also ReadOnly.
    return property && (property->GetFlags() & RequiredProperty::kCheckedFlags) == required.flags;
  });
}

// Groups, flags and values are not compared. An `other` without properties is contained in any
// schema.
bool HasAllPropertiesOf(const ZELKSchemaDefinition& schema, const ZELKSchemaDefinition& other) {
  const auto is_found = [&](const PropertyGroup::Entry& entry) {
    return schema.FindPropertyOrAlias(entry.name) != nullptr;
  };
  return std::ranges::all_of(
      kAllGroups, [&](GroupId group) { return std::ranges::all_of(other.Group(group), is_found); });
}

}  // namespace quorvane::platform::assets
