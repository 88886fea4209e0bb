// The proration of yearly limits to the days of the tax period.
#include "model/proration.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

TEST(Proration, LimitsOverTheDaysOfTheYear) {
  const struct {
    const char* what;
    double yearly;
    Date start, end;
    Proration rule;
    double expected;
  } cases[] = {
      {"a full year of 366 days", kYearlyMillion, D(2016, 1, 1), D(2016, 12, 31), Proration::kLimit,
       1000000},
      {"183 days", kYearlyMillion, D(2016, 1, 1), D(2016, 7, 1), Proration::kLimit, 500000},
      {"one day", kYearlyMillion, D(2016, 6, 1), D(2016, 6, 1), Proration::kLimit, 2732.24},
      {"the bracket of a full year", kReducedRateBracket, D(2016, 1, 1), D(2016, 12, 31),
       Proration::kReducedRateBracket, 300000},
      {"the bracket of 59 days ending on 28-02-2016", kReducedRateBracket, D(2016, 1, 1),
       D(2016, 2, 28), Proration::kReducedRateBracket, 48493.15},
      {"the bracket of 60 days ending on 29-02-2016", kReducedRateBracket, D(2016, 1, 1),
       D(2016, 2, 29), Proration::kReducedRateBracket, 49180.33},
      {"a limit ending on 28-02-2016 still counts 366", kYearlyMillion, D(2016, 1, 1),
       D(2016, 2, 28), Proration::kLimit, 161202.19},
      {"a bracket of a period of 2015", kReducedRateBracket, D(2015, 3, 1), D(2015, 12, 31),
       Proration::kReducedRateBracket, 251506.85},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProratedLimit(c.yearly, c.start, c.end, c.rule), c.expected) << c.what;
  }
  EXPECT_EQ(PeriodDays(D(2016, 1, 1), D(2016, 12, 31)), 366);
}

}  // namespace
}  // namespace talvera
