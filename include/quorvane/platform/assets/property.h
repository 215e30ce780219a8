#pragma once

#include <cstdint>

#include "quorvane/platform/assets/property_flags.h"
#include "quorvane/platform/assets/property_table.h"
#include "quorvane/platform/assets/property_value_type.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

class IAssetInstance;

/// One named, typed value of an asset, and the assets connected to it. It belongs to its table.
///
/// Connecting, finding and disconnecting assets takes the flag `SingleConnection` or `MultipleConnections`;
/// without either, those operations answer false or null and change nothing.
class CALYXON_API IPropertyTable::IProperty {
 public:
  /// Defined in bounds.h.
  class IBounds;

  /// Defined in choice_list.h.
  class IChoice;
  class IChoiceList;

  /// Defined in property_values.h.
  class IValue;
  class IBinaryValue;
  class IBooleanValue;
  class IChoiceListValue;
  class IColorValue;
  class IDateTimeValue;
  class IIntegerValue;
  class IReferenceValue;
  class IScalarValue;
  class IStringValue;
  class ITextureURIValue;
  class ITextureValue;
  class IUnSpecifiedValue;
  class IUriValue;
  class IUuidValue;

  /// Sets `name` to the property's name.
  virtual void GetName(core::string::IString& name) const = 0;

  /// The family of the value, which tells the interface that `GetValue` can be cast to.
  virtual PropertyValueType GetType() const = 0;

  /// The flags that the schema gave the property.
  virtual PropertyFlags GetFlags() const = 0;

  /// The value. Never null; it is part of the property.
  virtual const IValue* GetValue() const = 0;
  /// The same, as a value that can be changed.
  virtual IValue* GetValue() = 0;

  /// Whether the property is switched on, as every new one is.
  virtual bool IsEnabled() const = 0;

  /// Switches the property on or off and answers true. No observer is told. A library stores the switch only
  /// for a property that has a connected asset.
  virtual bool SetEnabled(bool enabled) = 0;

  /// The number of connected assets, whatever the flags.
  virtual std::uint64_t GetConnectedAssetCount() const = 0;

  /// Connects `asset`, on which the property takes a reference of its own, and tells the observers. It goes
  /// last, and replaces the connected asset of the same asset type or, without `MultipleConnections`, any.
  /// Null disconnects all. An asset cannot be connected to a property of its own: that is reported, changes
  /// nothing and answers false.
  virtual bool ConnectAsset(IAssetInstance* asset) = 0;

  /// The connected instance of that asset type, with a reference that the caller releases; null if none.
  virtual IAssetInstance* GetConnectedAsset(const core::string::IString& asset_type) const = 0;

  /// The connected instance at `index`, with a reference that the caller releases. Null past the last, and
  /// for the connections of a definition, which are not instances.
  virtual IAssetInstance* GetConnectedAsset(std::uint64_t index) const = 0;

  /// Disconnects the asset of that asset type and tells the observers; false if there is none.
  virtual bool DisconnectAsset(const core::string::IString& asset_type) = 0;

  /// Disconnects `asset` and tells the observers; false if it is null or not connected.
  virtual bool DisconnectAsset(IAssetInstance* asset) = 0;

  /// `IsEqualTo`, and false for null.
  virtual bool IsEqual(const IProperty* other) const = 0;

  /// Sets `label` to the property's label in `locale`; to the schema's own text if the locale is empty or has
  /// no translation. Throws if a message file is malformed.
  virtual void GetUILabel(core::string::IString& label, const core::string::IString& locale) const = 0;

 protected:
  virtual ~IProperty() = default;

 public:
  /// Whether both are switched alike and their values are equal. Names, flags and connections do not count.
  virtual bool IsEqualTo(const IProperty& other) const = 0;
};

}  // namespace quorvane::platform::assets
