#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "calyxon4/assets/asset_adaptor.h"

namespace quorvane::platform::assets {

/// The asset of AssetKind::kInstance, which the host edits.
class AssetInstance final : public AssetAdaptor<IAssetInstance> {
 public:
  AssetInstance() : AssetAdaptor(AssetKind::kInstance) {}

  void* GetReserved() const override { return nullptr; }
  bool IsReservedA() const override { return false; }
  bool IsReservedB() const override { return false; }
  bool RevisionEquals(std::int32_t revision) const override;

  bool AddObserver(IAssetObserver* observer) override;
  bool RemoveObserver(IAssetObserver* observer) override;

  bool SetUIName(const IString& ui_name) override;
  bool SetDescription(const IString& description) override;
  bool SetSwatch(const IString& swatch) override;
  bool SetVersionGUID(const IString& guid) override;
  void NewVersionGUID() override;
  bool SetThumbnail(const IString& thumbnail_name, const IString& path) override;
  bool RemoveThumbnail(std::uint64_t index) override;
  bool AddKeyword(const IString& keyword) override;
  bool RemoveKeyword(std::uint64_t index) override;
  bool AddCategory(const IString& category) override;
  bool RemoveCategory(std::uint64_t index) override;

  IAssetDefinition* GetDefinition() override;
  IAssetInstance* Clone() override;
  bool IsEqual(const IAssetInstance* other, bool compare_connected, bool public_only,
               bool by_version_guid) const override;
  IAssetInstance* GetGenericMaterial() override;
  bool ParseImplementation(const IString& implementation, IString& val, IString& tag) const override;

  void NotifyPropertyChanged(PropertyBase& property) override;
  void NotifyConnectionsChanged(PropertyBase& property) override;
  void NotifyMetadataChanged();

  /// Makes the instance's own properties announce their changes to it. The first observer causes that;
  /// whoever adds a property later has to.
  void ClaimProperties();

  /// `action` gives the instance its definition as base. It runs once, when that is first needed.
  void SetDeferredAction(std::function<void()> action) { deferred_action_ = std::move(action); }
  void ResolveDefinition() override;

 private:
  bool AssignMetadata(GroupId group, std::string_view property, rux::string text);
  bool AppendMetadata(std::string_view list, const rux::string& text);
  bool RemoveMetadata(std::string_view list, std::uint64_t index, std::uint64_t count);

  template <class Call>
  void TellObservers(Call call);

  std::vector<IAssetObserver*> observers_;
  std::function<void()> deferred_action_;
};

/// Null for null, and for an asset of another kind.
inline AssetInstance* AsInstance(PropertyTableImp* asset) {
  return asset && asset->kind() == AssetKind::kInstance ? static_cast<AssetInstance*>(asset) : nullptr;
}

}  // namespace quorvane::platform::assets
