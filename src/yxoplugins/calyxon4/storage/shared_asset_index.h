#pragma once

#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "calyxon4/properties/property_table_imp.h"
#include "calyxon4/storage/asset_loader.h"
#include "rux/common/string.h"
#include "rux/torvek/namespace.h"

namespace quorvane::platform::assets {

/// What an asset is to the shared-asset index, by its asset type. Textures are in none of its tables.
enum class SharedRole { kPhysicalMaterial, kAspect, kTexture };

SharedRole SharedRoleOf(const PropertyTableImp& asset);

/// The physical material that an aspect's name points to: Oak for Oak_physmat_aspects:Appearance. Empty if
/// none.
std::string_view AspectOwnerName(std::string_view name);

/// `new_name` behind what `name` has up to its first ':', if it has one.
rux::string WithAspectPrefix(std::string_view name, std::string_view new_name);

/// What aspects that are one to the user have in common.
rux::string DisplayKey(std::string_view display_name, std::string_view local_type);

/// A library's physical materials and their aspects, by the names that a user sees in one locale. The tables
/// hold identifiers, which need not all be those of assets any more. While the index is off they are empty,
/// and what keeps them current does nothing.
///
/// An asset has two display names: its table name is translated by any library and has no trailing blanks;
/// its interface name is what the host gets for it.
class SharedAssetIndex {
 public:
  using Names = std::set<rux::string, rux::name_less>;
  using Table = std::map<rux::string, Names, rux::name_less>;

  SharedAssetIndex(torvek::Namespace assets, AssetLoader& loader) : assets_(assets), loader_(loader) {}

  /// See GeneralLibrary::EnableSharedAsset.
  bool EnableSharedAsset(bool enable, const rux::string& locale);
  bool enabled() const { return enabled_; }
  const rux::string& locale() const { return locale_; }

  /// Enters every asset of the library. False, at once, when two physical materials have one table name.
  bool BuildSharedAssetTables();
  void ClearSharedAssetTables();

  /// The aspects, and the physical materials that own one, by display key.
  const Table& aspects() const { return aspects_; }
  const Table& owners() const { return owners_; }

  /// The aspects of a physical material, and that one material, by its display name.
  const Table& material_aspects() const { return material_aspects_; }
  const Table& materials() const { return materials_; }

  /// Those of the named assets that the library holds.
  std::vector<PropertyTableImp*> FindAssets(const Names& names) const;

  rux::string InterfaceName(const PropertyTableImp& asset) const;
  rux::string InterfaceKey(const PropertyTableImp& asset) const;

  /// Whether `asset` is a physical material with the interface name of one in the index.
  bool IsNameTaken(const PropertyTableImp& asset) const;

  /// Enters the new `preset`, a copy of `source`.
  void EnterPreset(PropertyTableImp& preset, const PropertyTableImp& source);

  /// Takes out `stored`, which `source` is about to replace. Answers its aspects for which the source brings
  /// others; the caller deletes them.
  std::vector<rux::string> ForgetReplacedPreset(PropertyTableImp& stored, const PropertyTableImp& source);

  /// Takes out the entry of an asset whose name `copy` has taken, unless it suits the copy as well. An edit
  /// by the old display name would otherwise overwrite or delete the copy.
  void ForgetPredecessor(PropertyTableImp& copy);

  /// Takes out a preset that is about to be removed, under the key or display name that it was entered under.
  void ForgetPreset(const PropertyTableImp& preset);

  /// Takes out the physical material `identifier`, which was entered under `display_name`. Its aspects stay.
  void ForgetMaterial(const rux::string& identifier, const rux::string& display_name);

  /// Takes out all aspects with that key.
  void ForgetAspects(const rux::string& key);

  void SetAspects(const rux::string& key, const Names& names);

  /// `new_key` must not be in use.
  void RenameAspects(const rux::string& old_key, const rux::string& new_key);

 private:
  rux::string TableName(PropertyTableImp& asset);
  rux::string TableKey(PropertyTableImp& aspect);
  rux::string LocalType(const PropertyTableImp& asset) const;
  PropertyTableImp* FindOwner(std::string_view aspect_name) const;
  std::vector<PropertyTableImp*> AspectsOfMaterial(const rux::string& display_name) const;

  void EnterAspect(const rux::string& name, const rux::string& key);
  void EnterStoredAspect(PropertyTableImp& aspect);
  void EnterMaterial(const PropertyTableImp& material, const rux::string& display_name);
  void ForgetOwnership(const rux::string& aspect_name, const rux::string& key);

  torvek::Namespace assets_;
  AssetLoader& loader_;
  Table aspects_;
  Table owners_;
  Table material_aspects_;
  Table materials_;  ///< Each set has exactly one name.
  /// By asset name, the key or display name that it was last entered under.
  std::map<rux::string, rux::string, rux::name_less> entered_as_;
  rux::string locale_;
  bool enabled_ = false;
};

}  // namespace quorvane::platform::assets
