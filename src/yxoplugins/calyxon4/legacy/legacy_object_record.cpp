#include "calyxon4/legacy/legacy_object_record.h"

#include <algorithm>
#include <iterator>

#include "calyxon4/assets/schema_manager.h"
#include "calyxon4/legacy/legacy_property_writer.h"
#include "calyxon4/properties/property_enumeration.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/xml_text.h"

namespace quorvane::platform::assets {
namespace {

/// A scene says these in other ways, or not at all.
constexpr std::string_view kUnwrittenProperties[] = {
    kHiddenProperty, kBaseSchemaProperty, kVersionGuidProperty, kAssetLibIdProperty, kAssetTypeProperty};

bool IsWritten(std::string_view name, std::string_view legacy_name, std::string_view schema_name) {
  if (std::ranges::find(kUnwrittenProperties, name) != std::end(kUnwrittenProperties)) return false;
  if (name == "texture_UVScale" && schema_name == "UnifiedBitmapSchema") return false;
  if (name == kMapChannelProperty && legacy_name == "tile_MapChannel") return false;
  return IsLegacyParameterName(legacy_name);
}

bool IsLeftToDefinition(const PropertyBase& property, const PropertyTableImp* definition) {
  if (!definition || property.Has(PropertyFlags::DefinitionIteratorData)) return false;
  if (IsVersionOrRevision(property.name())) return false;
  return property.IsEqual(definition->FindPropertyByName(property.name()));
}

}  // namespace

void LegacyWriterObjectRecord::WriteProperties(const SchemaManager& schemas) {
  const rux::string& schema_name = Text(kBaseSchemaProperty);
  const ZELKSchemaDefinition* schema = schemas.FindSchema(schema_name);

  SortedMultiGroupMergeIterator properties(*asset);
  for (bool more = properties.First(); more; more = properties.Next()) {
    const PropertyBase& property = *properties.Current();
    const rux::string* alias = schema ? schema->FindAliasOf(property.name()) : nullptr;
    const rux::string& legacy_name = alias ? *alias : property.name();
    if (IsWritten(property.name(), legacy_name, schema_name) && !IsLeftToDefinition(property, definition())) {
      const bool is_reference = property.GetType() == PropertyValueType::Uri;
      AppendLegacyProperty(is_reference ? referenceTexts : propertyTexts, property, legacy_name);
    }
  }
  if (isInstance()) {
    propertyTexts << R"(<string name="ID"><name locale="yxo">I</name><val>)" << EscapeXmlText(asset->name())
                  << "</val></string>";
  }
}

const rux::string& LegacyWriterObjectRecord::Text(std::string_view property_name) const {
  const PropertyBase* property = asset->FindPropertyByName(property_name);
  const auto* text = property ? property->Data<rux::string>() : nullptr;
  return text ? *text : rux::empty_string();
}

}  // namespace quorvane::platform::assets
