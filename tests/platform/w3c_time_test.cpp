/*
 * Checks that a local calendar time is written with the offset that the TZ zone has on that date,
 * and that the present moment survives a round trip through its text.
 */
#include "platform/core/w3c_time.h"

#include <ctime>

#include <gtest/gtest.h>

#include "helpers/process.h"

namespace quorvane::platform::core {
namespace {

std::string NinthOf(int month, const char* zone) {
  const test::ScopedVariable scoped_zone("TZ", zone);
  W3CTime time;
  time.setW3CTime(2014, month, 9, 7, 5, 0, 0, 2.0);
  return time.getW3CTime().toUTF8();
}

TEST(W3CTime, NamesTheZoneOfTheLocalTime) {
  EXPECT_EQ(NinthOf(1, "UTC0"), "2014-01-09T07:05:02+00:00");
  // POSIX zone strings count westward, so NST3:30 is behind UTC and prints -03:30.
  EXPECT_EQ(NinthOf(1, "NST3:30"), "2014-01-09T07:05:02-03:30");
  EXPECT_EQ(NinthOf(7, "CET-1CEST,M3.5.0,M10.5.0"), "2014-07-09T07:05:02+02:00");
}

TEST(W3CTime, NowIsTheMomentThatTheDateToolReads) {
  const std::time_t before = std::time(nullptr);
  const os::CalendarTime now = os::LocalTimeNow();
  W3CTime time;
  time.setW3CTime(now.year, now.month, now.day, now.hour, now.minute, 0, 0, now.second);

  // The parsed time has to fall between two clock readings taken around it.
  const std::time_t read =
      std::stoll(test::RunTool({"date", "-d", time.getW3CTime().toUTF8(), "+%s"}).output);
  EXPECT_GE(read, before);
  EXPECT_LE(read, std::time(nullptr));
}

}  // namespace
}  // namespace quorvane::platform::core
