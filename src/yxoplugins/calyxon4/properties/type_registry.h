#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "calyxon4/properties/value_class.h"
#include "rux/common/string.h"
#include "rux/torvek/root_context.h"

namespace quorvane::platform::assets {

class AssetRoot;

/// Owns the tree of namespaces in which all libraries, schemas and assets of one manager live, and knows the
/// types that the asset layer has registered there under ".sys.run" and ".sys.calyxon".
class CalyxonTypeRegistry {
 public:
  CalyxonTypeRegistry();
  CalyxonTypeRegistry(const CalyxonTypeRegistry&) = delete;
  CalyxonTypeRegistry& operator=(const CalyxonTypeRegistry&) = delete;

  /// Destroys every asset that is not held from outside. The others can still be released, and the types last
  /// until they are.
  ~CalyxonTypeRegistry();

  torvek::RootHolder& root() const;
  const std::shared_ptr<AssetRoot>& asset_root() const { return asset_root_; }

  torvek::Type assetType() const { return asset_type_; }
  torvek::Type assetSymbolLinkType() const { return asset_symbol_link_type_; }
  torvek::Type assetConnectionType() const { return asset_connection_type_; }
  torvek::Type propertyGroupType() const { return property_group_type_; }
  torvek::Type propertySymbolLinkType() const { return property_symbol_link_type_; }

  /// The type of a property of that class, with the items "operation", "link" and "data".
  torvek::Type RecordType(ValueClass value_class) const {
    return record_types_[static_cast<std::size_t>(value_class)];
  }
  /// The type of its item "data".
  torvek::Type DataType(ValueClass value_class) const;

  /// A native value as a typed one, which refers to it.
  torvek::ConstObject ValueOf(const bool& value) const {
    return {DataType(ValueClass::kBooleanValue), &value};
  }
  torvek::ConstObject ValueOf(const std::int32_t& value) const {
    return {DataType(ValueClass::kIntegerValue), &value};
  }
  torvek::ConstObject ValueOf(const double& value) const {
    return {DataType(ValueClass::kScalarValue), &value};
  }
  torvek::ConstObject ValueOf(const rux::string& value) const {
    return {DataType(ValueClass::kStringValue), &value};
  }
  void ValueOf(const char*) const = delete;

 private:
  void RegisterCalyxonTypes();
  void RegisterAssetTypes(torvek::Namespace calyxon);
  void RegisterRecordTypes(torvek::Namespace calyxon);

  std::shared_ptr<AssetRoot> asset_root_;
  torvek::Type asset_type_;
  torvek::Type asset_symbol_link_type_;
  torvek::Type asset_connection_type_;
  torvek::Type property_group_type_;
  torvek::Type property_symbol_link_type_;
  std::array<torvek::Type, kValueClassCount> record_types_;
};

}  // namespace quorvane::platform::assets
