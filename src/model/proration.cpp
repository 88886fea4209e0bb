#include "model/proration.h"

#include "platform/number_text.h"

namespace talvera {

double ProratedLimit(double yearly, Date start, Date end, Proration rule) {
  const bool short_year =
      rule == Proration::kReducedRateBracket && end <= Date::FromYmd(2016, 2, 28);
  const double year_days = short_year ? 365 : 366;
  return Round(yearly * PeriodDays(start, end) / year_days, 2);
}

bool PeriodEndHolds(Date start, Date end) {
  constexpr int kLongestPeriod = 366;  // days after the start the end must come before
  return !end.blank() && end >= start && end < start + kLongestPeriod;
}

bool PeriodHolds(Date start, Date end, int year) {
  return !start.blank() && start.year() == year && PeriodEndHolds(start, end);
}

}  // namespace talvera
