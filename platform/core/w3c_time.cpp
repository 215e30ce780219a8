#include "platform/core/w3c_time.h"

#include <cstdio>
#include <cstdlib>

namespace quorvane::platform::core {
namespace {

constexpr int kMinutesPerHour = 60;

}  // namespace

void W3CTime::setW3CTime(int year, int month, int day, int hour, int minute, int zone_hours, int zone_minutes,
                         double second) {
  time_ = {year, month, day, hour, minute, static_cast<int>(second)};
  minutes_ahead_of_utc_ = os::MinutesAheadOfUtc(time_) + zone_hours * kMinutesPerHour + zone_minutes;
}

string::WideString W3CTime::getW3CTime() const {
  const int zone = std::abs(minutes_ahead_of_utc_);
  char text[128];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time_.year, time_.month,
                time_.day, time_.hour, time_.minute, time_.second, minutes_ahead_of_utc_ < 0 ? '-' : '+',
                zone / kMinutesPerHour, zone % kMinutesPerHour);
  return string::WideString(string::UTF8String(text));
}

}  // namespace quorvane::platform::core
