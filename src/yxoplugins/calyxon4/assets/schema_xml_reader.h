#pragma once

#include <string_view>

#include "calyxon4/assets/schema_definition.h"
#include "rux/common/iarchive.h"

namespace quorvane::platform::assets {

/// The schema that a document describes, with the properties that every document implies, but as yet without
/// those of its base. It is in no namespace. Unusable elements are skipped, some with a report.
///
/// If `source`, the path of the document, is not empty, the base file that the document names is loaded into
/// the global schemas. Throws xml_malformed_ex, also for that file.
SchemaPtr ReadSchemaDocument(AssetContext& manager, rux::archive::iarchive& document,
                             std::string_view source = {});

}  // namespace quorvane::platform::assets
