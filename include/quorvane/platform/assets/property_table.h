#pragma once

#include "quorvane/platform/core/enumeration.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// The named properties of an asset or a schema. The table owns them: a property pointer stays valid while
/// the table lives and keeps that property.
class CALYXON_API IPropertyTable {
 public:
  /// Defined in property.h.
  class IProperty;

  using Enumeration = core::IEnumeration<IProperty*>;
  using ConstEnumeration = core::IEnumeration<const IProperty*>;

  /// A new enumeration of the properties in name order, placed on the first; with `public_only`, of those
  /// flagged `Public`. Give it back through `ReleaseEnumeration`. It must not be moved or read after the
  /// table has gained or lost a property, or is gone.
  virtual ConstEnumeration* GetProperties(bool public_only) const = 0;
  /// The same, over properties that can be changed.
  virtual Enumeration* GetProperties(bool public_only) = 0;

  /// Destroys an enumeration made by `GetProperties`. Null is ignored.
  virtual void ReleaseEnumeration(ConstEnumeration* enumeration) const = 0;
  /// The same, for an enumeration of properties that can be changed.
  virtual void ReleaseEnumeration(Enumeration* enumeration) const = 0;

  /// The property of that name, else the one for which the schema declares it an alias, else null.
  virtual const IProperty* FindProperty(const core::string::IString& name) const = 0;
  /// The same, as a property that can be changed.
  virtual IProperty* FindProperty(const core::string::IString& name) = 0;

 protected:
  virtual ~IPropertyTable() = default;
};

}  // namespace quorvane::platform::assets
