/*
 * Gives the property tests a small in-memory environment: a type registry with one library, a heap
 * that counts blocks and can be made to fail, and assets that count themselves. PropertyTest is
 * also the PropertyContext of the code under test, so assets created there come from MakeAsset and
 * are FakeAsset objects. Tests build graphs with NewAsset, NewPreset and Link and inspect them
 * with Linked and NamesIn. TearDown drops the registry first and then expects no asset to be left.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/detached_property.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/properties/type_registry.h"
#include "calyxon4/services/library_namespaces.h"
#include "calyxon4/services/localization_manager_imp.h"
#include "calyxon4/services/number_text.h"
#include "helpers/counting_heap.h"
#include "helpers/report_log.h"

namespace quorvane::platform::assets {

/// An asset that counts itself and what it is told.
class FakeAsset final : public PropertyTableImp {
 public:
  FakeAsset(AssetKind kind, int& alive) : PropertyTableImp(kind), alive_(alive) { ++alive_; }
  ~FakeAsset() override { --alive_; }

  void NotifyPropertyChanged(PropertyBase& /*property*/) override { ++value_changes; }
  void NotifyConnectionsChanged(PropertyBase& /*property*/) override { ++connection_changes; }
  void ResolveDefinition() override {
    // Moving the pointer out leaves it empty, so a second call does not set the base again.
    if (deferred_definition) SetBase(std::move(deferred_definition));
  }

  int value_changes = 0;
  int connection_changes = 0;
  AssetPtr deferred_definition;

 private:
  // Refers to the counter of the fixture, which must outlive the asset because the destructor
  // writes to it.
  int& alive_;
};

// The cast is unchecked and relies on the asset having been made by MakeAsset of this fixture.
inline FakeAsset& Fake(const AssetPtr& asset) { return static_cast<FakeAsset&>(*asset); }

/// Stands in for the manager, with one library. A test fails if an asset or a block of memory outlives it.
class PropertyTest : public testing::Test, public PropertyContext {
 public:
  CalyxonTypeRegistry& TypeRegistry() override { return *registry_; }
  ILocalizationManagerImp& Localization() override { return localization_; }
  rux::string TextureLibraryRoot() override { return rux::string(texture_root_); }

  std::vector<rux::string> ProbeTexturePaths(std::string_view file_name) override {
    // Looking up an unknown file adds an empty list for it, so the result is then simply empty.
    const std::vector<std::string>& found = installed_textures_[std::string(file_name)];
    return std::vector<rux::string>(found.begin(), found.end());
  }

  std::unique_ptr<PropertyTableImp> MakeAsset(AssetKind kind) override {
    return std::make_unique<FakeAsset>(kind, alive_);
  }

 protected:
  static constexpr PropertyFlags kManyLinks = PropertyFlags::MultipleConnections;

  void TearDown() override {
    // The registry keeps pinned assets alive, so it has to go before they are counted. Pointers
    // local to a test are gone by now.
    registry_.reset();
    EXPECT_EQ(alive_, 0);
  }

  PropertyBase& Add(const AssetPtr& asset, ValueClass value_class, std::string_view name,
                    PropertyFlags flags = PropertyFlags::Public) {
    return asset->AddProperty(*DetachedProperty(*this, value_class, rux::string(name), "label", flags));
  }

  /// An asset in no namespace.
  AssetPtr NewAsset(AssetKind kind = AssetKind::kInstance, const char* asset_type = nullptr) {
    AssetPtr asset = CreateAssetByKind(*this, kind);
    if (asset_type) {
      // The read-only flag decides the group: GetAssetTypeName does not find a type that was added
      // with the default flags.
      Add(asset, ValueClass::kStringValue, kAssetTypeProperty, PropertyFlags::ReadOnly)
          .SetData(rux::string(asset_type));
    }
    return asset;
  }

  /// A definition that the library keeps.
  AssetPtr NewPreset(std::string_view name) {
    AssetPtr preset = NewAsset(AssetKind::kDefinition);
    RegisterAssetInNamespace(*preset, library_.asset, rux::string(name));
    // Without the pin the asset would die as soon as a caller drops the returned pointer, and many
    // tests ignore it.
    preset->set_pinned(true);
    return preset;
  }

  /// Adds a link to the property "bump", which is made if need be.
  void Link(const AssetPtr& from, const AssetPtr& to) {
    PropertyBase* bump = from->FindPropertyByName("bump");
    (bump ? *bump : Add(from, ValueClass::kReferenceValue, "bump", kManyLinks)).AppendLink(*to);
  }

  // The asset must already have a "bump" property with more than index links, as neither is
  // checked. The result refers into the link list, so copy it before changing the list.
  static const AssetPtr& Linked(const AssetPtr& from, std::size_t index = 0) {
    return from->FindPropertyByName("bump")->links()[index].asset;
  }

  IntrusivePtr<ZELKChoiceList> NewChoices(std::initializer_list<std::int32_t> values) {
    auto list = MakeCounted<ZELKChoiceList>(*this);
    for (const std::int32_t value : values) {
      // Value 7 becomes "choice7". The cast to unsigned makes this suitable for values of zero and
      // above only.
      list->AddChoice(
          MakeCounted<ZELKChoice>("choice" + ToDecimalString(static_cast<unsigned>(value)), value, "").get());
    }
    return list;
  }

  // Both limits are closed, and the result is null if minimum exceeds maximum.
  static IntrusivePtr<ZELKBounds> Between(double minimum, double maximum) {
    return ZELKBounds::CreateChecked({true, minimum, true, true, maximum, true});
  }

  static std::vector<std::string> NamesIn(torvek::Namespace space) {
    std::vector<std::string> names;
    for (const torvek::NameValuePair& entry : space.objects()) names.emplace_back(entry.name->view());
    return names;
  }

  // Members are destroyed in reverse order, so the heap comes first to outlive whatever allocates
  // from it, and alive_ precedes the registry whose assets count themselves in it. library_ comes
  // last because its initializer needs the registry.
  test::CountingHeap heap_;
  test::ScopedDefaultHeap default_heap_{heap_};
  test::ReportLog log_;
  int alive_ = 0;
  std::string texture_root_;
  std::map<std::string, std::vector<std::string>> installed_textures_;
  ILocalizationManagerImp localization_;
  std::optional<CalyxonTypeRegistry> registry_{std::in_place};
  LibraryNamespaces library_ =
      SetupLibraryNamespaces(CreateChildNamespace(registry_->root().root(), "slib"), "mats");
};

}  // namespace quorvane::platform::assets
