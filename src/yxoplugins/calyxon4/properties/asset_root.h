#pragma once

#include <memory>
#include <vector>

#include <boost/intrusive/list.hpp>

#include "calyxon4/properties/property_table_imp.h"
#include "rux/torvek/binder/value_traits.h"
#include "rux/torvek/root_context.h"

namespace quorvane::platform::assets {

class AssetRoot;

/// The cell of an asset: the object of the type system that owns it, and that a namespace lists for it.
class CalyxonAsset
    : public boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>> {
 public:
  /// Null only in a cell that AssetRoot did not make.
  PropertyTableImp* asset() const { return asset_.get(); }

  /// Lists the cell in `space` under `name`, which must be free, and nowhere else.
  void List(torvek::Namespace space, const rux::string& name);

  /// Takes the cell out of the namespace that lists it, if any, whatever the asset is called by now.
  void Unlist() noexcept;

  /// Unlists the cell, and destroys it with its asset.
  void Destroy() noexcept;

 private:
  friend class AssetRoot;

  torvek::Object object() { return {type_, this}; }

  std::shared_ptr<AssetRoot> root_;
  torvek::Type type_;
  torvek::Namespace listed_in_;
  rux::string listed_name_;
  std::unique_ptr<PropertyTableImp> asset_;
};

/// The tree of types and namespaces, with the cells that none of its namespaces lists. The registry and every
/// cell share it, since an asset that the host releases late still needs its types to be destroyed.
class AssetRoot : public std::enable_shared_from_this<AssetRoot> {
 public:
  AssetRoot();

  torvek::RootHolder& holder() { return holder_; }

  /// A new unlisted cell, of the type "CalyxonAsset", that owns `asset`.
  CalyxonAsset& MakeCell(torvek::Type cell_type, std::unique_ptr<PropertyTableImp> asset);

  /// The assets that are alive and in no namespace.
  std::vector<PropertyTableImp*> UnlistedAssets() const;

 private:
  friend class CalyxonAsset;

  using CellList = boost::intrusive::list<CalyxonAsset, boost::intrusive::constant_time_size<false>>;

  void Bury(CalyxonAsset& cell) noexcept;

  CellList unlisted_;
  CellList dying_;
  bool burying_ = false;
  torvek::RootHolder holder_;
};

}  // namespace quorvane::platform::assets

/// An asset has one cell, so assigning a cell does nothing.
template <>
struct torvek::ValueTraits<quorvane::platform::assets::CalyxonAsset>
    : DefaultValueTraits<quorvane::platform::assets::CalyxonAsset> {
  static void assign(const auto& /*source*/, auto& /*destination*/) {}
};
