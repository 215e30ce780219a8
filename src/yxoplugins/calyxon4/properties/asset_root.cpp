#include "calyxon4/properties/asset_root.h"

#include <utility>

#include "rux/common/ext_heap.h"

namespace quorvane::platform::assets {

void CalyxonAsset::List(torvek::Namespace space, const rux::string& name) {
  Unlist();
  space.storeObject(name, object());
  unlink();
  listed_in_ = space;
  rux::string(name).swap(listed_name_);
}

void CalyxonAsset::Unlist() noexcept {
  const torvek::Namespace space = std::exchange(listed_in_, {});
  if (!space) return;
  if (space.findObject(listed_name_).value.data() == this) space.takeObject(listed_name_);
  root_->unlisted_.push_back(*this);
}

void CalyxonAsset::Destroy() noexcept {
  Unlist();
  const std::shared_ptr<AssetRoot> root = root_;  // The cell may be its last holder.
  root->Bury(*this);
}

AssetRoot::AssetRoot() : holder_("Calyxon", *rux::get_default_heap(), *rux::get_dummy_extern_heap()) {}

CalyxonAsset& AssetRoot::MakeCell(torvek::Type cell_type, std::unique_ptr<PropertyTableImp> asset) {
  auto& cell = holder_.createObject(cell_type).as<CalyxonAsset>();
  cell.root_ = shared_from_this();
  cell.type_ = cell_type;
  cell.asset_ = std::move(asset);
  unlisted_.push_back(cell);
  return cell;
}

std::vector<PropertyTableImp*> AssetRoot::UnlistedAssets() const {
  std::vector<PropertyTableImp*> assets;
  for (const CalyxonAsset& cell : unlisted_) assets.push_back(cell.asset());
  return assets;
}

// A dying asset releases those that it links. They wait in a queue, as a file sets the chain's length.
void AssetRoot::Bury(CalyxonAsset& cell) noexcept {
  cell.unlink();
  dying_.push_back(cell);
  if (std::exchange(burying_, true)) return;
  while (!dying_.empty()) {
    const torvek::Object next = dying_.front().object();
    dying_.pop_front();
    holder_.destroyObject(next);
  }
  burying_ = false;
}

}  // namespace quorvane::platform::assets
