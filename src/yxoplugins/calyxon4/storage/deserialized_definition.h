#pragma once

#include <utility>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"

namespace quorvane::platform::assets {

/// Copies the values that describe an asset to the user, as far as both assets have them.
void CopyStandardProperties(PropertyTableImp& target, const PropertyTableImp& source);

/// The deferred action of an instance that was read from a record, which names its definition but does not
/// hold it. The instance owns the action, and its base is its schema until that runs.
class GetDefinitionOfDeserializationBuilder {
 public:
  GetDefinitionOfDeserializationBuilder(PropertyTableImp& instance, rux::string definition_name)
      : instance_(&instance), definition_name_(std::move(definition_name)) {}

  /// Bases the instance on a definition of that name, made from its schema. The instances of one library
  /// share it; one that has outlived its library gets its own.
  void operator()() const;

 private:
  PropertyTableImp* instance_;
  rux::string definition_name_;
};

}  // namespace quorvane::platform::assets
