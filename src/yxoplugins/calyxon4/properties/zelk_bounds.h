#pragma once

#include "calyxon4/properties/intrusive_ptr.h"
#include "quorvane/platform/assets/bounds.h"

namespace quorvane::platform::assets {

using IBounds = IPropertyTable::IProperty::IBounds;

class ZELKBounds final : public IBounds, public IntrusiveCounter {
 public:
  /// In the order of the arguments of IBounds::Create.
  struct Limits {
    bool has_minimum = false;
    double minimum = 0;
    bool minimum_inclusive = false;
    bool has_maximum = false;
    double maximum = 0;
    bool maximum_inclusive = false;
    double increment_size = 0;
    bool percentage = false;

    friend bool operator==(const Limits&, const Limits&) = default;
  };

  /// New bounds; null if the limits leave no value between them.
  static IntrusivePtr<ZELKBounds> CreateChecked(const Limits& limits);

  /// A percentage has the range [0, 1] and the increment 1, whatever else `limits` says.
  explicit ZELKBounds(const Limits& limits);

  bool HasMinimum() const override { return limits_.has_minimum; }
  double GetMinimum() const override { return limits_.minimum; }
  bool IsMinimumInclusive() const override { return limits_.minimum_inclusive; }
  bool HasMaximum() const override { return limits_.has_maximum; }
  double GetMaximum() const override { return limits_.maximum; }
  bool IsMaximumInclusive() const override { return limits_.maximum_inclusive; }
  double GetIncrementSize() const override { return limits_.increment_size; }
  bool IsPercentage() const override { return limits_.percentage; }
  bool IsInBounds(double value) const override;

  /// Also compares limits that are absent. False for null.
  bool IsEqual(const ZELKBounds* other) const { return other && limits_ == other->limits_; }

 private:
  Limits limits_;
};

}  // namespace quorvane::platform::assets
