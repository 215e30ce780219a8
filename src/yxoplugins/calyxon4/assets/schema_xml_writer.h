#pragma once

#include <cstdint>
#include <vector>

#include "calyxon4/assets/schema_definition.h"
#include "calyxon4/assets/xml_element.h"
#include "calyxon4/properties/zelk_bounds.h"

namespace quorvane::platform::assets {

enum class WritePass {
  kTrial,  ///< Changes and reports nothing.
  kFinal,  ///< Warns of what it leaves out, and has the schema's library embed the files that defaults name.
};

/// Only such bounds are written. False for null.
inline bool HasLimit(const ZELKBounds* bounds) {
  return bounds && (bounds->HasMinimum() || bounds->HasMaximum());
}

/// The values that `choice` has selected, ascending: a document does not keep their order.
std::vector<std::int32_t> SortedSelection(const PropertyBase& choice);

/// The document of `schema`. It leaves out the properties that equal the base's in flags and value, and those
/// whose flags conflict.
XmlElement BuildXmlTree(ZELKSchemaDefinition& schema, WritePass pass);

}  // namespace quorvane::platform::assets
