#pragma once

#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/core/export.h"

namespace quorvane::platform::assets {

/// Hears of changes to an asset instance. The host implements it, owns it, and registers it with
/// `IAssetInstance::AddObserver`.
///
/// Calls come on the thread that made the change, right after the change and before the operation that made
/// it returns. An observer may add and remove observers, itself included, from inside a call.
class CALYXON_API IAssetObserver {
 public:
  /// The value of `property`, a public property of the instance, was set.
  virtual void OnPropertyValueChanged(IPropertyTable::IProperty* property) = 0;

  /// An asset was connected to `property`, or disconnected from it.
  virtual void OnPropertyConnectionsChanged(IPropertyTable::IProperty* property) = 0;

  /// The UI name, keywords, categories, thumbnail, description, swatch or version GUID changed.
  virtual void OnMetadataChanged() = 0;

 protected:
  ~IAssetObserver() = default;
};

}  // namespace quorvane::platform::assets
