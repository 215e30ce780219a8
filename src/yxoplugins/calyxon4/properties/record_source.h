#pragma once

namespace quorvane::platform::assets {

class PropertyTableImp;

/// What read groups of assets from records without finding out yet whether each record is the asset's
/// alone, which takes a look at the whole store. It answers for the assets that its library lists: one that
/// leaves the library alive is confirmed first (RemoveAsset).
class RecordSource {
 public:
  /// Settles each group of `asset` that is RecordState::kUnconfirmed: shared where another asset or entry
  /// names its record too; damaged where its record may hold bytes of another, or where the store cannot
  /// tell; in memory otherwise. Then the asset has no source. Throws only std::bad_alloc, which leaves the
  /// groups not yet settled as they were.
  virtual void ConfirmRecords(PropertyTableImp& asset) = 0;

 protected:
  ~RecordSource() = default;
};

}  // namespace quorvane::platform::assets
