#pragma once

#include <string>
#include <string_view>

#include "calyxon4/assets/asset_context.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/services/string_conversions.h"

namespace quorvane::platform::assets {

/// Makes a PropertyTableImp answer the property operations of the public interface T.
template <class T>
class PropertyTable : public T, public PropertyTableImp {
 public:
  using Enumeration = IPropertyTable::Enumeration;
  using ConstEnumeration = IPropertyTable::ConstEnumeration;

  ConstEnumeration* GetProperties(bool public_only) const final {
    return GetConstProperties(public_only).release();
  }
  Enumeration* GetProperties(bool public_only) final {
    return PropertyTableImp::GetProperties(public_only).release();
  }

  void ReleaseEnumeration(ConstEnumeration* enumeration) const final { delete enumeration; }
  void ReleaseEnumeration(Enumeration* enumeration) const final { delete enumeration; }

  const IProperty* FindProperty(const IString& name) const final { return FindByHostName(name); }
  IProperty* FindProperty(const IString& name) final { return FindByHostName(name); }

  /// The property of that name, else the one that has it as an alias, else null.
  PropertyBase* FindPropertyOrAlias(std::string_view name) const {
    if (PropertyBase* property = FindPropertyByName(name)) return property;
    const rux::string* aliased = FindAliasedName(name);
    return aliased ? FindPropertyByName(*aliased) : nullptr;
  }

  /// Only an AssetContext makes objects of the asset classes.
  AssetContext& manager() const { return static_cast<AssetContext&>(context()); }

 protected:
  explicit PropertyTable(AssetKind kind) : PropertyTableImp(kind) {}

  /// The name that `alias` stands for; null if it is no alias.
  virtual const rux::string* FindAliasedName(std::string_view alias) const = 0;

 private:
  PropertyBase* FindByHostName(const IString& name) const {
    std::string scratch;
    return FindPropertyOrAlias(name.viewUTF8(scratch));
  }
};

}  // namespace quorvane::platform::assets
