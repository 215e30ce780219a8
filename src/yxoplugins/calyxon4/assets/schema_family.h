#pragma once

#include <string_view>

namespace quorvane::platform::assets {

/// A schema's name is the name of its family followed by this.
inline constexpr std::string_view kSchemaSuffix = "Schema";

/// What stands before the first kSchemaSuffix in `schema_name`; all of it if there is none.
constexpr std::string_view SchemaFamilyOf(std::string_view schema_name) {
  return schema_name.substr(0, schema_name.find(kSchemaSuffix));
}

}  // namespace quorvane::platform::assets
