#pragma once

#include <cstdint>
#include <string_view>

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/schema_property_record.h"

namespace quorvane::platform::assets {

/// Gives `schema` the property, identifier or alias that `record` describes, and answers the property. Null
/// for the other two, and, with the schema unchanged, for a record that is refused.
PropertyBase* AddPropertyFromRecord(ZELKSchemaDefinition& schema, SchemaPropertyRecord record);

/// Stores a text or a list of texts without any check, in place of a property of that name in its group.
PropertyBase* AddStringFromRecord(ZELKSchemaDefinition& schema, const SchemaPropertyRecord& record);

/// Warns that the flags of a property conflict; `conflicts` is what CheckPropertyFlagConflicts answered.
void ReportFlagConflicts(std::string_view property, std::uint32_t conflicts);

}  // namespace quorvane::platform::assets
