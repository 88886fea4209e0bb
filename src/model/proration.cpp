#include "model/proration.h"

#include "platform/number_text.h"

namespace talvera {

double ProratedLimit(double yearly, Date start, Date end, Proration rule) {
  const bool short_year =
      rule == Proration::kReducedRateBracket && end <= Date::FromYmd(2016, 2, 28);
  const double year_days = short_year ? 365 : 366;
  return Round(yearly * PeriodDays(start, end) / year_days, 2);
}

}  // namespace talvera
