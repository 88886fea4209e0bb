/*
 * Converts between a calendar date and the Julian day number a Date holds, using integer
 * arithmetic both ways; TryFromYmd adds range and month-length checks before calling FromYmd, and
 * each of year(), month() and day() runs the whole ToYmd conversion.
 */
#include "platform/date.h"

namespace talvera {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Proleptic Gregorian calendar to Julian day number (Fliegel & Van Flandern).
Date Date::FromYmd(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, so any leap day falls at
  // the end of a year; 2000-01-01 gives a = 1, y = 6799, m = 10 and jd 2451545.
  const int a = (14 - month) / 12;
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  return Date{day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045};
}

bool Date::TryFromYmd(int year, int month, int day, Date* out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  *out = FromYmd(year, month, day);
  return true;
}

void Date::ToYmd(int* year, int* month, int* day) const {
  if (blank()) {
    *year = *month = *day = 0;
    return;
  }
  const int a = jd + 32044;
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  *day = e - (153 * m + 2) / 5 + 1;
  *month = m + 3 - 12 * (m / 10);
  *year = 100 * b + d - 4800 + m / 10;
}

int Date::year() const {
  int y, m, d;
  ToYmd(&y, &m, &d);
  return y;
}
int Date::month() const {
  int y, m, d;
  ToYmd(&y, &m, &d);
  return m;
}
int Date::day() const {
  int y, m, d;
  ToYmd(&y, &m, &d);
  return d;
}

}  // namespace talvera
