// Date: a calendar date held as a Julian day number; 0 is the blank date.
//
// The Julian day number is what the settings file stores for dates, and it
// makes "date + 366 days" plain arithmetic.
#ifndef TALVERA_PLATFORM_DATE_H_
#define TALVERA_PLATFORM_DATE_H_

#include <cstdint>
#include <compare>

namespace talvera {

struct Date {
  int32_t jd = 0;  // Julian day number; 0 = blank

  static Date FromYmd(int year, int month, int day);
  // False for impossible dates (31-02, month 13 ...); `out` is untouched then.
  static bool TryFromYmd(int year, int month, int day, Date* out);

  bool blank() const { return jd == 0; }
  int year() const;
  int month() const;
  int day() const;
  void ToYmd(int* year, int* month, int* day) const;

  Date operator+(int days) const { return blank() ? *this : Date{jd + days}; }
  Date operator-(int days) const { return blank() ? *this : Date{jd - days}; }
  int operator-(Date other) const { return jd - other.jd; }
  auto operator<=>(const Date&) const = default;
};

}  // namespace talvera

#endif  // TALVERA_PLATFORM_DATE_H_
