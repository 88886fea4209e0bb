#include "platform/date.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

TEST(Date, ShouldMatchKnownJulianDayNumbers) {
  EXPECT_EQ(Date::FromYmd(2000, 1, 1).jd, 2451545);
  EXPECT_EQ(Date::FromYmd(2016, 1, 1).jd, 2457389);
  int y, m, d;
  Date::FromYmd(2016, 2, 29).ToYmd(&y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20160229);
}

TEST(Date, ShouldRefuseImpossibleDates) {
  Date out;
  EXPECT_FALSE(Date::TryFromYmd(2015, 2, 29, &out));
  EXPECT_FALSE(Date::TryFromYmd(2016, 13, 1, &out));
  EXPECT_TRUE(Date::TryFromYmd(2016, 2, 29, &out));
  EXPECT_TRUE(out.day() == 29 && out.month() == 2 && out.year() == 2016);
}

TEST(Date, ShouldKeepBlankDatesBlankUnderArithmetic) {
  EXPECT_TRUE((Date{} + 366).blank());
  EXPECT_EQ(Date::FromYmd(2016, 12, 31) - Date::FromYmd(2016, 1, 1), 365);
}

}  // namespace
}  // namespace talvera
