// The proration of yearly limits to the tax period.
//
// The yearly limits of the tax rules (the 1,000,000 of the capitalisation,
// loss compensation and levelling rules, the 300,000 of the reduced-rate
// bracket) apply to a period of a year; a shorter or longer period gets
// the limit times its days (MPERFIN - MPERINI + 1) over the days of a year,
// rounded to 2 decimals.  The year has 366 days, except for the reduced-
// rate bracket of a period that ends on or before 28-02-2016, which counts
// 365.
//
//   ProratedLimit(1000000, ini, fin)                           // 500,000.00 for 183 days
//   ProratedLimit(300000, ini, fin, Proration::kReducedRateBracket)
#ifndef TALVERA_MODEL_PRORATION_H_
#define TALVERA_MODEL_PRORATION_H_

#include "platform/date.h"

namespace talvera {

// The yearly limits that are prorated.
inline constexpr double kYearlyMillion = 1000000;
inline constexpr double kReducedRateBracket = 300000;

enum class Proration {
  kLimit,               // over 366 days
  kReducedRateBracket,  // over 365 days when the period ends on or before 28-02-2016
};

// The days of the period from `start` to `end`, both included.
inline int PeriodDays(Date start, Date end) { return end - start + 1; }

// The end of a tax period as identification page 1 accepts it: a date, not
// before the start and less than 366 days after it.
bool PeriodEndHolds(Date start, Date end);
// A whole tax period of the fiscal year `year`: its start a date of that
// year, its end as PeriodEndHolds says.
bool PeriodHolds(Date start, Date end, int year);

// ROUND(yearly × days / days of the year, 2) for the period start..end.
double ProratedLimit(double yearly, Date start, Date end, Proration rule = Proration::kLimit);

}  // namespace talvera

#endif  // TALVERA_MODEL_PRORATION_H_
