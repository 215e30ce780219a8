#pragma once

#include <string_view>
#include <vector>

#include "calyxon4/legacy/legacy_vocabulary.h"
#include "calyxon4/properties/property_base.h"
#include "rux/common/string.h"
#include "rux/common/string_builder.h"

namespace quorvane::platform::assets {

class SchemaManager;

/// One asset as the writer of a scene sees it.
struct LegacyWriterObjectRecord {
  struct Connection {
    rux::string connectedId;
    rux::string property;
  };

  /// Fills the two texts from the asset's values as they are now, under the aliases that `schemas` gives.
  /// An instance leaves out most of what equals its definition. Throws xml_malformed_ex for a text that XML
  /// cannot hold.
  void WriteProperties(const SchemaManager& schemas);

  bool isInstance() const { return asset->kind() == AssetKind::kInstance; }

  /// Null unless the asset is an instance that has one.
  const PropertyTableImp* definition() const { return isInstance() ? asset->GetBase().get() : nullptr; }

  /// The text of a property of any group; empty if there is none, or its value is not one text.
  const rux::string& Text(std::string_view property_name) const;

  PropertyTableImp* asset = nullptr;  ///< Borrowed.
  rux::string id;
  rux::string definitionId;  ///< Empty without a definition().
  std::vector<Connection> connections;
  LegacyAssetType type;
  rux::string_builder propertyTexts;   ///< The elements of the object's "properties" group.
  rux::string_builder referenceTexts;  ///< Those of its "refs" group.
};

}  // namespace quorvane::platform::assets
