/*
 * Implements what properties share whatever their value class: the descriptor, equality, localized
 * texts and links to assets. The host's connection calls turn an interface pointer or a type name
 * into a PropertyTableImp and pass it to Connect or Disconnect, which check the flags, change the
 * links and then tell the owner. Links hold counted references, so dropping one can destroy an
 * asset; RemoveLink and ReplaceLink put that off until the array is whole again. Initialize must
 * come first, since nearly everything here reads the descriptor.
 */
#include "calyxon4/properties/property_base.h"

#include <optional>
#include <utility>

#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/report.h"
#include "quorvane/platform/assets/asset_instance.h"

namespace quorvane::platform::assets {

namespace {

// Finds the first link whose asset has that type name. It dereferences the assets on its way, so
// no link may hold null.
std::optional<std::size_t> IndexOfAssetType(std::span<const AssetSymbolLink> links,
                                            std::string_view asset_type) {
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (GetAssetTypeName(*links[i].asset) == asset_type) return i;
  }
  return std::nullopt;
}

}  // namespace

// Links and value are separate items of the record and stay as they are.
PropertyBase& PropertyBase::operator=(const PropertyBase& other) {
  descriptor_ = other.descriptor_;
  enabled_ = other.enabled_;
  return *this;
}

// The new descriptor is filled before it replaces the old one, which copies made earlier go on
// sharing.
void PropertyBase::Initialize(torvek::Type record_type, rux::string name, rux::string label,
                              PropertyFlags flags, PropertyContext& context) {
  auto descriptor = MakeCounted<PropertyDescriptor>(record_type, std::move(name), context);
  descriptor->label = std::move(label);
  descriptor->flags = flags;
  descriptor_ = std::move(descriptor);
}

bool PropertyBase::ShareDescriptorOf(const PropertyBase& other) {
  // The record is read through the descriptor's type at this property's address, so a descriptor
  // of another type would give the memory a wrong layout.
  if (other.descriptor_->record_type != descriptor_->record_type) return false;
  descriptor_ = other.descriptor_;
  return true;
}

void PropertyBase::SetBounds(ZELKBounds* bounds) {
  // The descriptor takes a reference of its own, so a newly made object with count 0 may be
  // passed.
  if (bounds) descriptor_->bounds = IntrusivePtr(bounds);
}

void PropertyBase::SetChoiceList(ZELKChoiceList* choices) {
  if (choices) descriptor_->choices = IntrusivePtr(choices);
}

void PropertyBase::GetName(IString& name) const { AssignRuxToIString(descriptor_->name, name); }

bool PropertyBase::SetEnabled(bool enabled) {
  enabled_ = enabled;
  return true;
}

// Neither the name nor the links are compared here.
bool PropertyBase::IsEqualTo(const IProperty& other) const {
  return other.IsEnabled() == enabled_ && GetValue()->IsEqual(other.GetValue());
}

// The key is the name with a suffix: a property "gloss" is looked up as "gloss:uilabel", with the
// untranslated label passed as the text to fall back on.
void PropertyBase::GetUILabel(IString& label, const IString& locale) const {
  ILocalizationManagerImp& messages = descriptor_->context.Localization();
  AssignRuxToIString(
      messages.GetLocalizedMessage(name() + ":uilabel", IStringToRux(locale), descriptor_->label), label);
}

void PropertyBase::GetLocalizedText(IString& out, const IString& locale, const rux::string& text) const {
  AssignRuxToIString(
      descriptor_->context.Localization().GetLocalizedMessage(text, IStringToRux(locale), text), out);
}

bool PropertyBase::ConnectAsset(IAssetInstance* asset) {
  PropertyTableImp* table = TableOf(asset);
  // An asset for which TableOf finds no table is refused. Passed on as null, it would clear the
  // links instead.
  return (table || !asset) && Connect(table);
}

IAssetInstance* PropertyBase::GetConnectedAsset(const IString& asset_type) const {
  return HandToHost<IAssetInstance>(AssetPtr(FindConnected(IStringToRux(asset_type))));
}

IAssetInstance* PropertyBase::GetConnectedAsset(std::uint64_t index) const {
  return HandToHost<IAssetInstance>(AssetPtr(ConnectedAt(index)));
}

bool PropertyBase::DisconnectAsset(const IString& asset_type) {
  return Disconnect(FindConnected(IStringToRux(asset_type)));
}

bool PropertyBase::DisconnectAsset(IAssetInstance* asset) { return Disconnect(TableOf(asset)); }

// Null removes all links. With MultipleConnections a property keeps one link for each asset type:
// if it leads to types A and B, connecting another A drops the first and appends the new one,
// which leaves B, A. Otherwise the new asset replaces whatever was connected.
bool PropertyBase::Connect(PropertyTableImp* asset) {
  if (!IsConnectable()) return false;
  if (asset && IsPropertyOf(*asset)) return Refuse("Cannot set a instance to its own property.");
  // Nothing would change, so this succeeds without telling the owner.
  if (!asset && links().empty()) return true;

  const AssetPtr held(asset);  // The link that goes may be its only holder.
  if (!asset || !Has(PropertyFlags::MultipleConnections)) {
    ClearLinks();
  } else if (const auto replaced = IndexOfAssetType(links(), GetAssetTypeName(*asset))) {
    RemoveLink(*replaced);
  }
  if (asset) AppendLink(*asset);
  NotifyConnectionsChanged();
  return true;
}

PropertyTableImp* PropertyBase::FindConnected(std::string_view asset_type) const {
  // The flags decide first: links on a property that is not connectable are not reported.
  const auto index = IsConnectable() ? IndexOfAssetType(links(), asset_type) : std::nullopt;
  return index ? links()[*index].asset.get() : nullptr;
}

PropertyTableImp* PropertyBase::ConnectedAt(std::uint64_t index) const {
  return IsConnectable() && index < links().size() ? links()[index].asset.get() : nullptr;
}

// A type name that matches nothing arrives here as null. No link holds null, so the answer is
// false and nobody is told.
bool PropertyBase::Disconnect(const PropertyTableImp* asset) {
  const std::span<AssetSymbolLink> all = links();
  const auto link =
      std::ranges::find(all, asset, [](const AssetSymbolLink& each) { return each.asset.get(); });
  if (!IsConnectable() || link == all.end()) return false;
  RemoveLink(static_cast<std::size_t>(link - all.begin()));
  NotifyConnectionsChanged();
  return true;
}

void PropertyBase::AppendLink(PropertyTableImp& asset) {
  asset.NoteConnected();
  const AssetSymbolLink link{asset.GetFullName(), AssetPtr(&asset)};
  link_array().push_back({link_array().type(), &link});
}

void PropertyBase::ReplaceLink(std::size_t index, PropertyTableImp& asset) {
  asset.NoteConnected();
  AssetSymbolLink& link = links()[index];
  link.name = asset.GetFullName();
  // The asset that the link led to must not die before the link is whole.
  const AssetPtr released_last = std::exchange(link.asset, AssetPtr(&asset));
}

void PropertyBase::RemoveLink(std::size_t index) {
  const AssetPtr released_last = links()[index].asset;  // It must not die while the array is being shifted.
  link_array().erase(link_array().begin() + static_cast<std::ptrdiff_t>(index));
}

bool PropertyBase::IsPropertyOf(const PropertyTableImp& asset) const {
  // By address: a property need not be listed under the name in its descriptor.
  return std::ranges::any_of(kAllGroups, [&](GroupId id) {
    return std::ranges::any_of(asset.Group(id), [&](const auto& entry) { return &entry.property() == this; });
  });
}

// A copy has no owner until one is set, so changes to it go unreported.
void PropertyBase::NotifyValueChanged() {
  if (owner_ && Has(PropertyFlags::Public)) owner_->NotifyPropertyChanged(*this);
}

void PropertyBase::NotifyConnectionsChanged() {
  // Unlike a change of value, this is also reported for a property that is not public.
  if (owner_) owner_->NotifyConnectionsChanged(*this);
}

}  // namespace quorvane::platform::assets
