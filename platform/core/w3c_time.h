#pragma once

#include "platform/os/clock.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::core {

/// A moment as the W3C's profile of ISO 8601 writes it: "2014-03-09T17:05:42+01:00".
class W3CTime {
 public:
  /// Sets the moment, as read from a clock that is `zone_hours` and `zone_minutes` ahead of this machine's:
  /// both are 0 for local time. `month` counts from 1, and the fraction of `second` is dropped.
  void setW3CTime(int year, int month, int day, int hour, int minute, int zone_hours, int zone_minutes,
                  double second);

  string::WideString getW3CTime() const;

 private:
  os::CalendarTime time_;
  int minutes_ahead_of_utc_ = 0;
};

}  // namespace quorvane::platform::core
