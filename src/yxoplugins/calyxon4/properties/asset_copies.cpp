#include "calyxon4/properties/asset_copies.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "calyxon4/properties/asset_namespaces.h"
#include "calyxon4/properties/property_base.h"
#include "calyxon4/properties/property_helpers.h"
#include "calyxon4/properties/property_names.h"
#include "calyxon4/services/number_text.h"
#include "calyxon4/services/text.h"

namespace quorvane::platform::assets {

namespace {

/// Measures the tree that a copy would be, looking at each asset once however many paths lead to it.
class TreeMeter {
 public:
  struct Size {
    std::size_t depth = 0;  ///< The links in the longest chain.
    std::size_t assets = 1;
  };

  /// Nothing if the tree of `asset` has too many assets or is deeper than `max_depth`, as that of a cycle is.
  std::optional<Size> Measure(const PropertyTableImp& asset, std::size_t max_depth) {
    if (const auto known = sizes_.find(&asset); known != sizes_.end()) {
      return known->second.depth <= max_depth ? std::optional(known->second) : std::nullopt;
    }
    Size size;
    for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
      for (const AssetSymbolLink& link : entry.property().links()) {
        const std::optional<Size> branch = max_depth > 0 ? Measure(*link.asset, max_depth - 1) : std::nullopt;
        if (!branch || size.assets + branch->assets > kMaxCopiedAssets) return std::nullopt;
        size = {std::max(size.depth, branch->depth + 1), size.assets + branch->assets};
      }
    }
    sizes_.emplace(&asset, size);
    return size;
  }

 private:
  std::unordered_map<const PropertyTableImp*, Size> sizes_;
};

AssetPtr CopyProperties(PropertyTableImp& source, AssetKind kind) {
  source.ConfirmRecords();
  AssetPtr copy = CreateAssetByKind(source.context(), kind);
  copy->ShareReadOnlyGroup(source);
  for (const GroupId id : kStoredGroups) {
    copy->Group(id).Assign(source.Group(id));
    // What a damaged record held beyond the values that were read is missing from the copy too.
    if (IsDamaged(source.record_state(id))) copy->set_record_state(id, source.record_state(id));
  }
  return copy;
}

/// Replaces the asset of each link by `copy(asset, property name, index of the link)`.
template <class Copier>
void CopyConnectedAssets(PropertyTableImp& asset, const Copier& copy) {
  for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
    std::size_t index = 0;
    for (AssetSymbolLink& link : entry.property().links()) {
      link.asset = copy(*link.asset, entry.name, index++);
      link.asset->NoteConnected();
    }
  }
}

void NameAndRegister(PropertyTableImp& asset, torvek::Namespace space, rux::string name) {
  if (space) return RegisterAssetInNamespace(asset, space, std::move(name));
  asset.set_name(std::move(name));
}

/// What becomes the base of an instance that is copied from `source`.
AssetPtr DefinitionOf(PropertyTableImp& source) {
  if (source.kind() != AssetKind::kInstance) return AssetPtr(&source);
  source.ResolveDefinition();
  return source.GetBase();
}

AssetPtr CopyInstanceTree(PropertyTableImp& source, torvek::Namespace space, rux::string name,
                          bool links_need_writing) {
  AssetPtr definition = DefinitionOf(source);
  AssetPtr copy = CopyProperties(source, AssetKind::kInstance);
  copy->SetBase(std::move(definition));
  copy->set_schema(source.schema());
  CopyConnectedAssets(*copy, [&](PropertyTableImp& linked, std::string_view, std::size_t) {
    AssetPtr connected = CopyInstanceTree(linked, space, NewUuidString(), links_need_writing);
    connected->set_needs_writing(links_need_writing);
    return connected;
  });
  NameAndRegister(*copy, space, std::move(name));
  return copy;
}

bool IsPhysicalMaterial(const PropertyTableImp& asset) {
  const rux::string* asset_type = asset.schema() ? FindSchemaAssetType(*asset.schema()) : nullptr;
  return asset_type && *asset_type == kPhysicalMaterialAssetType;
}

/// The text after the last colon in the name of the asset's base.
std::string_view ShortBaseName(const PropertyTableImp& asset) {
  const std::string_view name = asset.GetBase() ? asset.GetBase()->name().view() : std::string_view();
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// For the link `index` of a property "bump": "Red_bump" or "Red_bump_1" if the owner is to be named "Red",
/// and "lib_bump:Noise" if "lib:Red".
rux::string ConnectedCopyName(const PropertyTableImp& owner, std::string_view owner_name,
                              std::string_view property, std::size_t index, const PropertyTableImp& linked) {
  const std::size_t colon = owner_name.rfind(':');
  rux::string name = rux::string(owner_name.substr(0, colon)) + "_" + property;
  if (index > 0) name = name + "_" + ToDecimalString(index);
  const bool names_base = colon != std::string_view::npos || IsPhysicalMaterial(owner);
  return names_base ? name + ":" + ShortBaseName(linked) : name;
}

/// "p_1:s" for "p:s" and 1, or "p_1" for "p".
rux::string NumberedName(std::string_view name, std::size_t number) {
  const std::size_t colon = std::min(name.rfind(':'), name.size());
  return rux::string(name.substr(0, colon)) + "_" + ToDecimalString(number) + name.substr(colon);
}

/// Chooses the names of the assets that one tree copy makes, and remembers the assets that they replace.
class TreeNames {
 public:
  TreeNames(torvek::Namespace space, const TreeReplacement& replacement)
      : space_(space),
        old_tree_(replacement.old_tree.begin(), replacement.old_tree.end()),
        read_links_(replacement.read_links) {}

  /// `name` for the copy at the top, which replaces any asset that has it. That asset is only looked up once
  /// links are looked at, which most copies never do.
  const rux::string& ClaimTop(const rux::string& name) {
    top_ = name;
    return name;
  }

  /// The first of `name`, NumberedName(name, 1), ... that no copy of this tree has taken, and whose asset,
  /// if there is one, this copy may replace.
  rux::string ClaimFree(const rux::string& name) {
    for (std::size_t number = 0;; ++number) {
      rux::string candidate = number == 0 ? name : NumberedName(name, number);
      if (candidate == top_ || claimed_.contains(candidate)) continue;
      PropertyTableImp* holder = FindAsset(space_, candidate);
      if (holder && (!old_tree_.contains(holder) || IsLinkedByAStayingAsset(*holder))) continue;
      Claim(candidate, holder);
      return candidate;
    }
  }

 private:
  void Claim(const rux::string& name, PropertyTableImp* holder) {
    claimed_.insert(name);
    if (holder) leaving_.insert(holder);
  }

  bool IsLinkedByAStayingAsset(const PropertyTableImp& asset) {
    if (!links_read_) {
      if (read_links_) read_links_();
      links_read_ = true;
      if (PropertyTableImp* replaced = FindAsset(space_, top_)) leaving_.insert(replaced);
    }
    if (!asset.may_be_connected() || asset.ref_count() == 0) return false;
    if (!linkers_) linkers_ = FindLinkers();
    const auto [first, last] = linkers_->equal_range(&asset);
    return std::any_of(first, last, [&](const auto& entry) { return !leaving_.contains(entry.second); });
  }

  /// By linked asset, the assets of the namespace that link it. The copies made so far link only each other.
  std::unordered_multimap<const PropertyTableImp*, const PropertyTableImp*> FindLinkers() const {
    std::unordered_multimap<const PropertyTableImp*, const PropertyTableImp*> linkers;
    for (const PropertyTableImp* asset : ListAssets(space_)) {
      for (const PropertyGroup::Entry& entry : asset->Group(GroupId::kInstance)) {
        for (const AssetSymbolLink& link : entry.property().links()) linkers.emplace(link.asset.get(), asset);
      }
    }
    return linkers;
  }

  torvek::Namespace space_;
  /// The assets that the connected copies may replace.
  std::unordered_set<const PropertyTableImp*> old_tree_;
  const LinkReader& read_links_;
  bool links_read_ = false;
  rux::string top_;
  /// The names of the connected copies.
  std::unordered_set<rux::string, rux::text_hash, std::equal_to<>> claimed_;
  /// The assets that the copies replace; their links do not count.
  std::unordered_set<const PropertyTableImp*> leaving_;
  std::optional<std::unordered_multimap<const PropertyTableImp*, const PropertyTableImp*>> linkers_;
};

/// The most bytes that NumberedName() adds to the name of a connected copy in `space`. Each number that a
/// copy passes over is taken by the top, by another copy of the tree or by an asset of `space`.
std::size_t LongestNameNumber(torvek::Namespace space) {
  return std::string_view("_").size() + ToDecimalString(space.objectCount() + kMaxCopiedAssets + 1).size();
}

/// ForEachCopyName() below `asset`, whose copy is called `name`. A connected copy's name holds that of its
/// owner, and so does any number that the owner took.
bool VisitConnectedCopyNames(const PropertyTableImp& asset, std::string_view name, std::size_t room,
                             std::size_t number_room, const CopyNameVisitor& visit) {
  for (const PropertyGroup::Entry& entry : asset.Group(GroupId::kInstance)) {
    std::size_t index = 0;
    for (const AssetSymbolLink& link : entry.property().links()) {
      const rux::string derived = ConnectedCopyName(asset, name, entry.name, index++, *link.asset);
      const std::size_t derived_room = room + number_room;
      if (!visit(*link.asset, derived, derived_room) ||
          !VisitConnectedCopyNames(*link.asset, derived, derived_room, number_room, visit)) {
        return false;
      }
    }
  }
  return true;
}

enum class BaseChoice { kSourcesBase, kBaseOfSourcesBase };

AssetPtr CopyDefinitionTree(PropertyTableImp& source, torvek::Namespace space, rux::string name,
                            BaseChoice choice, TreeNames& names) {
  AssetPtr copy = CopyProperties(source, AssetKind::kDefinition);
  const AssetPtr& base = source.GetBase();
  copy->SetBase(choice == BaseChoice::kBaseOfSourcesBase && base && base->GetBase() ? base->GetBase() : base);
  copy->set_schema(source.schema());

  // From here on `source` may be gone: any of the copies may replace it.
  const auto copy_linked = [&](PropertyTableImp& linked, std::string_view property, std::size_t index) {
    rux::string derived = names.ClaimFree(ConnectedCopyName(*copy, name, property, index, linked));
    AssetPtr connected = CopyDefinitionTree(linked, space, std::move(derived), choice, names);
    connected->set_needs_writing(true);
    return connected;
  };
  CopyConnectedAssets(*copy, copy_linked);

  if (const PropertyTableImp* replaced = FindAsset(space, name)) {
    for (const GroupId id : kStoredGroups) copy->set_record_id(id, replaced->record_id(id));
  }
  RegisterAssetInNamespace(*copy, space, std::move(name));
  copy->set_pinned(true);
  return copy;
}

}  // namespace

bool CanCopyAssetTree(const PropertyTableImp& asset) {
  return TreeMeter().Measure(asset, kMaxConnectionDepth).has_value();
}

AssetPtr InstantiateDefinition(PropertyTableImp& definition, torvek::Namespace space) {
  return CanCopyAssetTree(definition)
             ? CopyInstanceTree(definition, space, NewUuidString(), /*links_need_writing=*/false)
             : nullptr;
}

AssetPtr CloneInstance(PropertyTableImp& instance, torvek::Namespace space, rux::string name) {
  return CanCopyAssetTree(instance)
             ? CopyInstanceTree(instance, space, std::move(name), /*links_need_writing=*/true)
             : nullptr;
}

void VisitClonePairs(const PropertyTableImp& original, const PropertyTableImp& clone,
                     const ClonePairVisitor& visit) {
  std::vector<std::pair<const PropertyTableImp*, const PropertyTableImp*>> pending = {{&original, &clone}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    visit(*from, *to);
    // A clone's instance group is a copy of its original's, whose links lead to the copies of theirs.
    const PropertyGroup& from_group = from->Group(GroupId::kInstance);
    for (const PropertyGroup::Entry& entry : to->Group(GroupId::kInstance)) {
      const PropertyGroup::Entry* source = from_group.Find(entry.name);
      if (!source) continue;
      const std::span<const AssetSymbolLink> from_links = std::as_const(source->property()).links();
      const std::span<const AssetSymbolLink> to_links = std::as_const(entry.property()).links();
      for (std::size_t index = 0; index < std::min(from_links.size(), to_links.size()); ++index) {
        pending.emplace_back(from_links[index].asset.get(), to_links[index].asset.get());
      }
    }
  }
}

AssetPtr DeriveDefinition(PropertyTableImp& source, torvek::Namespace space, rux::string name, bool pinned) {
  AssetPtr definition = CopyProperties(source, AssetKind::kDefinition);
  definition->SetBase(AssetPtr(&source));
  NameAndRegister(*definition, pinned ? space : torvek::Namespace(), std::move(name));
  definition->set_space(space);
  definition->set_pinned(pinned);
  return definition;
}

AssetPtr CopyAssetTree(PropertyTableImp& source, torvek::Namespace space, const rux::string& name,
                       const TreeReplacement& replacement) {
  if (!CanCopyAssetTree(source)) return nullptr;
  TreeNames names(space, replacement);
  return CopyDefinitionTree(source, space, names.ClaimTop(name), BaseChoice::kSourcesBase, names);
}

AssetPtr CopyAssetTreeRebased(PropertyTableImp& source, torvek::Namespace space, const rux::string& name,
                              const TreeReplacement& replacement) {
  if (!CanCopyAssetTree(source)) return nullptr;
  TreeNames names(space, replacement);
  return CopyDefinitionTree(source, space, names.ClaimTop(name), BaseChoice::kBaseOfSourcesBase, names);
}

bool ForEachCopyName(const PropertyTableImp& source, torvek::Namespace space, std::string_view name,
                     const CopyNameVisitor& visit) {
  return visit(source, name, 0) && VisitConnectedCopyNames(source, name, 0, LongestNameNumber(space), visit);
}

}  // namespace quorvane::platform::assets
