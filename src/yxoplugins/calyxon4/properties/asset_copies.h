#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

// A copy shares the read-only group of its source and has copies of the other two, without records; a group
// copied from a damaged one counts as damaged too, as found once the source has its records confirmed
// (PropertyTableImp::ConfirmRecords). The connected assets of a copy are those that its instance group links.

/// The longest chain of links that a copy follows.
inline constexpr std::size_t kMaxConnectionDepth = 256;

/// The most assets that one copy makes. It makes one for each path, so that forty assets which each link the
/// next twice would fill any memory.
inline constexpr std::size_t kMaxCopiedAssets = 10000;

/// False if the links of `asset` lead into a cycle, or its copy would pass one of these limits. The copies
/// that follow links then answer null, with nothing changed.
bool CanCopyAssetTree(const PropertyTableImp& asset);

/// An instance of `definition`, with instances of its connected assets. Each is named by a new UUID and,
/// unless `space` is null, registered there.
AssetPtr InstantiateDefinition(PropertyTableImp& definition, torvek::Namespace space);

/// An instance with the base of `instance`, and with clones of its connected assets, which are named by new
/// UUIDs and need writing. Each is registered in `space` unless that is null.
AssetPtr CloneInstance(PropertyTableImp& instance, torvek::Namespace space, rux::string name);

/// Names, by the assets that they are given to.
using AssetNames = std::unordered_map<const PropertyTableImp*, rux::string>;

/// Called with an asset and a copy of it.
using ClonePairVisitor = std::function<void(const PropertyTableImp& original, const PropertyTableImp& clone)>;

/// Visits `original` with `clone`, which CloneInstance() made of it and nothing has changed since, and then
/// each connected clone with the asset that it was made of, once for each path that leads there.
void VisitClonePairs(const PropertyTableImp& original, const PropertyTableImp& clone,
                     const ClonePairVisitor& visit);

/// A definition whose base is `source`, with the very same connected assets and without schema. `space` may
/// be null; it lists the definition only if that is `pinned`, and is otherwise merely recorded.
AssetPtr DeriveDefinition(PropertyTableImp& source, torvek::Namespace space, rux::string name, bool pinned);

/// Brings the connections of every asset of a namespace into memory.
using LinkReader = std::function<void()>;

/// What the connected copies of a tree copy may take the place of.
struct TreeReplacement {
  /// The tree that the copy replaces: the asset of its name, and all that this links, directly or not.
  /// They are only compared with the assets that the namespace lists, so those that it does not list may be
  /// gone. Empty where the name is free.
  std::span<const PropertyTableImp* const> old_tree = {};
  /// Runs before the links of the namespace are first looked at; without it they must all be in memory.
  LinkReader read_links = {};
};

/// A pinned definition with the base of `source`, registered in `space`. Its connected assets are copied the
/// same way, under names made from `name`, and need writing. The copy at the top replaces the asset of its
/// name, and takes over its record ids.
///
/// A connected copy takes the place only of an asset of `replacement.old_tree`, and of none that an asset of
/// `space` links to, unless this copy replaces that one too. Where any other asset has its name "p:s" (or
/// "p"), or another copy of the tree has taken it, it takes the first of "p_1:s", "p_2:s", ... that is free
/// in that sense. The links of `space` are looked at only where an asset of the old tree has the name.
AssetPtr CopyAssetTree(PropertyTableImp& source, torvek::Namespace space, const rux::string& name,
                       const TreeReplacement& replacement = {});

/// As CopyAssetTree, but where the base of a source has a base of its own, the copy gets that one.
AssetPtr CopyAssetTreeRebased(PropertyTableImp& source, torvek::Namespace space, const rux::string& name,
                              const TreeReplacement& replacement = {});

/// Answers whether it goes on: called with an asset, the name of its copy, and the most bytes that the
/// numbers of contested names can add to that.
using CopyNameVisitor =
    std::function<bool(const PropertyTableImp& asset, std::string_view name, std::size_t room)>;

/// Visits `source` under `name`, with no room, and then each asset that CopyAssetTree(source, space, name) or
/// CopyAssetTreeRebased copies with it, until `visit` answers false; answers whether it never did. The names
/// are those that the copies take where no name is contested. CanCopyAssetTree(source) must hold.
bool ForEachCopyName(const PropertyTableImp& source, torvek::Namespace space, std::string_view name,
                     const CopyNameVisitor& visit);

}  // namespace quorvane::platform::assets
