#pragma once

#include "quorvane/platform/assets/property.h"
#include "quorvane/platform/core/export.h"

namespace quorvane::platform::assets {

/// The range of values that a numeric property accepts. Bounds never change.
class CALYXON_API IPropertyTable::IProperty::IBounds {
 public:
  /// New bounds for a property that is added to a schema. They belong to the manager, which is made if there
  /// is none, and live as long as it does. With `percentage` the other arguments are ignored: the range is
  /// [0, 1] and the increment 1. Null if the limits leave no value between them.
  static IBounds* Create(bool has_minimum, double minimum, bool minimum_inclusive, bool has_maximum,
                         double maximum, bool maximum_inclusive, double increment_size, bool percentage);

  /// Whether there is a lower limit.
  virtual bool HasMinimum() const = 0;
  /// The lower limit; without meaning unless `HasMinimum`.
  virtual double GetMinimum() const = 0;
  /// Whether the lower limit itself is accepted.
  virtual bool IsMinimumInclusive() const = 0;

  /// Whether there is an upper limit.
  virtual bool HasMaximum() const = 0;
  /// The upper limit; without meaning unless `HasMaximum`.
  virtual double GetMaximum() const = 0;
  /// Whether the upper limit itself is accepted.
  virtual bool IsMaximumInclusive() const = 0;

  /// The step that a user interface should offer. Values are not held to it.
  virtual double GetIncrementSize() const = 0;
  /// Whether a user interface should show the value as a percentage.
  virtual bool IsPercentage() const = 0;

  /// Whether `value` breaks neither limit. NaN breaks none.
  virtual bool IsInBounds(double value) const = 0;

 protected:
  virtual ~IBounds() = default;
};

}  // namespace quorvane::platform::assets
