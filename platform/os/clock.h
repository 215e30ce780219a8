#pragma once

#include <cstdint>

namespace quorvane::platform::os {

struct CalendarTime {
  int year = 1970;
  int month = 1;  ///< 1 to 12.
  int day = 1;    ///< 1 to 31.
  int hour = 0;
  int minute = 0;
  int second = 0;
};

/// The seconds since the start of 1970, UTC.
std::int64_t SecondsSinceEpoch();

/// What the clock on the wall shows now.
CalendarTime LocalTimeNow();

/// How far the machine's time zone is ahead of UTC at the local time `time`.
int MinutesAheadOfUtc(const CalendarTime& time);

}  // namespace quorvane::platform::os
