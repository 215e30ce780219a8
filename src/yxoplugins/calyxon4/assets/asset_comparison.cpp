#include "calyxon4/assets/asset_comparison.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"

namespace quorvane::platform::assets {
namespace {

constexpr std::string_view kIdentityProperties[] = {
    kVersionGuidProperty, kAssetLibIdProperty, kThumbnailProperty,
    kBaseSchemaProperty,  kVersionProperty,    kRevisionProperty,
};

/// Compares every pair of assets that the connections lead to, once.
class AssetComparison {
 public:
  explicit AssetComparison(ComparisonOptions options) : options_(options) {}

  bool Run(const PropertyTableImp& a, const PropertyTableImp& b) {
    Schedule(a, b);
    while (!waiting_.empty()) {
      const AssetPair next = waiting_.back();
      waiting_.pop_back();
      if (!AssetsMatch(*next.first, *next.second)) return false;
    }
    return true;
  }

 private:
  using AssetPair = std::pair<const PropertyTableImp*, const PropertyTableImp*>;

  void Schedule(const PropertyTableImp& a, const PropertyTableImp& b) {
    if (&a != &b && seen_.emplace(&a, &b).second) waiting_.emplace_back(&a, &b);
  }

  bool AssetsMatch(const PropertyTableImp& a, const PropertyTableImp& b) {
    const auto entries_match = [this](const PropertyGroup::Entry& ours, const PropertyGroup::Entry& theirs) {
      return PropertiesMatch(ours.property(), theirs.property());
    };
    return a.schema() == b.schema() && std::ranges::all_of(kStoredGroups, [&](GroupId group) {
             return std::ranges::equal(a.Group(group), b.Group(group), entries_match);
           });
  }

  bool PropertiesMatch(const PropertyBase& a, const PropertyBase& b) {
    if (a.GetFlags() != b.GetFlags()) return false;
    if (options_.public_only && !a.Has(PropertyFlags::Public)) return true;
    if (a.name() != b.name()) return false;
    if (!a.IsEqualTo(b) && std::ranges::count(kIdentityProperties, a.name().view()) == 0) return false;
    return !options_.compare_connected || ScheduleConnected(a, b);
  }

  /// False if an asset connected to one property has no counterpart at the other.
  bool ScheduleConnected(const PropertyBase& a, const PropertyBase& b) {
    if (a.links().size() != b.links().size()) return false;
    for (const AssetSymbolLink& link : a.links()) {
      const PropertyTableImp* counterpart = b.FindConnected(GetAssetTypeName(*link.asset));
      if (!counterpart) return false;
      Schedule(*link.asset, *counterpart);
    }
    return true;
  }

  ComparisonOptions options_;
  std::set<AssetPair> seen_;
  std::vector<AssetPair> waiting_;
};

}  // namespace

bool AreAssetsEqual(const PropertyTableImp& a, const PropertyTableImp& b, ComparisonOptions options) {
  return AssetComparison(options).Run(a, b);
}

}  // namespace quorvane::platform::assets
