#include "platform/os/clock.h"

#include <ctime>

namespace quorvane::platform::os {
namespace {

constexpr int kYearZeroOfTm = 1900;
constexpr int kSecondsPerMinute = 60;

}  // namespace

std::int64_t SecondsSinceEpoch() { return std::time(nullptr); }

CalendarTime LocalTimeNow() {
  ::tzset();  // Unlike mktime(), localtime_r() does not notice a change of zone by itself.
  const std::time_t now = SecondsSinceEpoch();
  std::tm local{};
  if (!::localtime_r(&now, &local)) return {};
  return {local.tm_year + kYearZeroOfTm,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec};
}

int MinutesAheadOfUtc(const CalendarTime& time) {
  std::tm local{};
  local.tm_year = time.year - kYearZeroOfTm;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_sec = time.second;
  local.tm_isdst = -1;  // The zone's rules say whether it is summer time.
  std::mktime(&local);
  return static_cast<int>(local.tm_gmtoff / kSecondsPerMinute);
}

}  // namespace quorvane::platform::os
