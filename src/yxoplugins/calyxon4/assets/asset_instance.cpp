#include "calyxon4/assets/asset_instance.h"

#include <algorithm>
#include <optional>

#include "calyxon4/assets/asset_comparison.h"
#include "calyxon4/assets/asset_metadata.h"
#include "calyxon4/assets/implementation_description.h"
#include "calyxon4/properties/asset_copies.h"
#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/report.h"
#include "calyxon4/services/text.h"
#include "rux/common/fsutility.h"

namespace quorvane::platform::assets {
namespace {

UTF8String VersionGuidOf(const IAssetInstance& instance) {
  UTF8String guid;
  instance.GetVersionGUID(guid);
  return guid;
}

}  // namespace

bool AssetInstance::RevisionEquals(std::int32_t revision) const {
  return GetInstanceInteger(*this, kRevisionProperty) == revision;
}

bool AssetInstance::AddObserver(IAssetObserver* observer) {
  if (!observer) return false;
  if (std::ranges::count(observers_, observer) != 0) return Refuse("Observer already exists.");
  if (observers_.empty()) ClaimProperties();
  observers_.push_back(observer);
  return true;
}

bool AssetInstance::RemoveObserver(IAssetObserver* observer) {
  return std::erase(observers_, observer) != 0 || Refuse("Observer does not exist.");
}

void AssetInstance::ClaimProperties() {
  for (const GroupId group : kStoredGroups) {
    for (const PropertyGroup::Entry& entry : Group(group)) entry.property().set_owner(this);
  }
}

template <class Call>
void AssetInstance::TellObservers(Call call) {
  if (observers_.empty()) return;

  // An observer may add and remove observers, and may release the instance.
  const AssetPtr keep_alive(this);
  const std::vector<IAssetObserver*> audience = observers_;
  for (IAssetObserver* observer : audience) {
    if (std::ranges::count(observers_, observer) != 0) call(*observer);
  }
}

void AssetInstance::NotifyPropertyChanged(PropertyBase& property) {
  TellObservers([&](IAssetObserver& observer) { observer.OnPropertyValueChanged(&property); });
}

void AssetInstance::NotifyConnectionsChanged(PropertyBase& property) {
  TellObservers([&](IAssetObserver& observer) { observer.OnPropertyConnectionsChanged(&property); });
}

void AssetInstance::NotifyMetadataChanged() {
  TellObservers([](IAssetObserver& observer) { observer.OnMetadataChanged(); });
}

bool AssetInstance::SetUIName(const IString& ui_name) {
  if (ui_name.isEmpty()) return Refuse("Can't set UI Name, the Name's empty");
  return AssignMetadata(GroupId::kDefinitionIterator, kUiNameProperty, IStringToRux(ui_name));
}

bool AssetInstance::SetDescription(const IString& description) {
  return AssignMetadata(GroupId::kDefinitionIterator, kDescriptionProperty, IStringToRux(description));
}

bool AssetInstance::SetSwatch(const IString& swatch) {
  return AssignMetadata(GroupId::kInstance, kSwatchProperty, IStringToRux(swatch));
}

bool AssetInstance::SetVersionGUID(const IString& guid) {
  return !guid.isEmpty() &&
         AssignMetadata(GroupId::kDefinitionIterator, kVersionGuidProperty, IStringToRux(guid));
}

void AssetInstance::NewVersionGUID() {
  AssignMetadata(GroupId::kDefinitionIterator, kVersionGuidProperty, NewUuidString());
}

bool AssetInstance::SetThumbnail(const IString& thumbnail_name, const IString& path) {
  if (IStringToRux(thumbnail_name) != kThumbnailProperty) return false;
  const rux::string text = IStringToRux(path);
  const torvek::Object thumbnails = GetValueItem(GroupId::kDefinitionIterator, kThumbnailProperty);
  if (!SetFirstArrayValue(thumbnails, context().TypeRegistry().ValueOf(text))) {
    return AppendMetadata(kThumbnailProperty, text);
  }
  NotifyMetadataChanged();
  return true;
}

bool AssetInstance::RemoveThumbnail(std::uint64_t index) {
  return RemoveMetadata(kThumbnailProperty, index, GetThumbnailCount());
}

bool AssetInstance::AddKeyword(const IString& keyword) {
  if (keyword.isEmpty()) return Refuse("Can't add localized keyword, the keword is empty.");
  return AppendMetadata(kKeywordProperty, IStringToRux(keyword));
}

bool AssetInstance::RemoveKeyword(std::uint64_t index) {
  return RemoveMetadata(kKeywordProperty, index, GetKeywordCount());
}

bool AssetInstance::AddCategory(const IString& category) {
  if (category.isEmpty()) return Refuse("Can't add localized category, the category is empty.");
  return AppendMetadata(kCategoryProperty, IStringToRux(category));
}

bool AssetInstance::RemoveCategory(std::uint64_t index) {
  return RemoveMetadata(kCategoryProperty, index, GetCategoryCount());
}

bool AssetInstance::AssignMetadata(GroupId group, std::string_view property, rux::string text) {
  auto* stored = FindData<rux::string>(group, property);
  if (!stored) return false;
  *stored = std::move(text);
  NotifyMetadataChanged();
  return true;
}

bool AssetInstance::AppendMetadata(std::string_view list, const rux::string& text) {
  const torvek::Object texts = GetValueItem(GroupId::kDefinitionIterator, list);
  if (!AppendUniqueArrayValue(texts, context().TypeRegistry().ValueOf(text))) return false;
  NotifyMetadataChanged();
  return true;
}

bool AssetInstance::RemoveMetadata(std::string_view list, std::uint64_t index, std::uint64_t count) {
  if (index >= count) return Refuse(kIndexOutOfBound);
  RemoveArrayValueAt(GetValueItem(GroupId::kDefinitionIterator, list), index);
  NotifyMetadataChanged();
  return true;
}

void AssetInstance::ResolveDefinition() {
  if (deferred_action_) std::exchange(deferred_action_, nullptr)();
}

IAssetDefinition* AssetInstance::GetDefinition() {
  ResolveDefinition();
  return HandToHost<IAssetDefinition>(GetBase());
}

IAssetInstance* AssetInstance::Clone() {
  return HandToHost<IAssetInstance>(CloneInstance(*this, FindTmpAssetNamespace(*this), NewUuidString()));
}

bool AssetInstance::IsEqual(const IAssetInstance* other, bool compare_connected, bool public_only,
                            bool by_version_guid) const {
  if (other == this) return true;
  const PropertyTableImp* other_table = TableOf(other);
  if (!other_table) return false;
  if (by_version_guid) return VersionGuidOf(*this) == VersionGuidOf(*other);
  return AreAssetsEqual(*this, *other_table,
                        {.compare_connected = compare_connected, .public_only = public_only});
}

IAssetInstance* AssetInstance::GetGenericMaterial() {
  return HandToHost<IAssetInstance>(manager().BuildGenericMaterial(*this));
}

bool AssetInstance::ParseImplementation(const IString& implementation, IString& val, IString& tag) const {
  const rux::string identifier = IStringToRux(implementation);
  if (!HasImplementation(identifier)) return false;
  const auto path = manager().ResolvePath(rux::fs::to_native_path(GetText(GroupId::kReadOnly, identifier)));
  if (!path) return false;
  const rux::archive::archive_ptr file = rux::fs::open_archive(*path, rux::fs::open_mode::read);
  if (!file) return false;

  const std::optional<ShaderBinding> binding = ReadShaderBinding(*file);
  const ShaderBinding answer = binding.value_or(ShaderBinding());
  AssignRuxToIString(answer.val, val);
  AssignRuxToIString(answer.tag, tag);
  return binding.has_value();
}

}  // namespace quorvane::platform::assets
