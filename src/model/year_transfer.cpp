#include "model/year_transfer.h"

#include <algorithm>

#include "model/text_rows.h"

namespace talvera {
namespace {

bool Begins(std::string_view code, std::string_view prefix) {
  return code.substr(0, prefix.size()) == prefix;
}

// Values from..to of `row` set to 0.
void Zero(ValueRow& row, int from, int to) {
  for (int n = from; n <= to; ++n) row[n] = 0;
}

// Values to..to+count-1 of `row` from values from..from+count-1 of `old`.
void Take(ValueRow& row, int to, const ValueRow& old, int from, int count) {
  for (int i = 0; i < count; ++i) row[to + i] = old[from + i];
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Date OneYearOn(Date d) {
  if (d.blank()) return d;
  int year = 0, month = 0, day = 0;
  d.ToYmd(&year, &month, &day);
  ++year;
  if (month == 2 && day == 29 && !IsLeap(year)) day = 28;
  return Date::FromYmd(year, month, day);
}

}  // namespace

int CarriedTextGroup(std::string_view code) {
  if (Begins(code, "I")) return Begins(code, "IG") ? -1 : 0;
  if (Begins(code, "P")) return 1;
  if (Begins(code, "T")) return 2;
  return -1;
}

int CarriedNumericGroup(std::string_view code) {
  if (Begins(code, "B")) return 0;
  if (Begins(code, "EC")) return 1;
  if (Begins(code, "M")) return 2;
  if (Begins(code, "PE")) return 3;
  return -1;
}

int ConvertedRowCount(std::string_view code) {
  if (code == "B " || code == "EC") return 4;
  if (code == "PE") return 2;
  if (code.size() == 2 && code[0] == 'M' && code[1] >= '1' && code[1] <= '6') return 2;
  return 0;
}

std::vector<ValueRow> ConvertNumericSection(std::string_view code,
                                            const std::vector<ValueRow>& old) {
  const int count = ConvertedRowCount(code);
  if (count == 0) return old;
  std::vector<ValueRow> rows(std::max(old.size(), static_cast<size_t>(count)));
  std::copy(old.begin(), old.end(), rows.begin());
  const std::vector<ValueRow> before = rows;  // "old": the values before the conversion
  auto& r1 = rows[0];
  auto& r2 = rows[1];
  const ValueRow& o1 = before[0];
  const ValueRow& o2 = before[1];
  if (code == "B ") {
    Take(rows[2], 1, o1, 1, 21);
    Take(rows[3], 1, o2, 1, 32);
    Zero(r1, 1, 21);
    Zero(r2, 1, 32);
  } else if (code == "EC") {
    Take(r1, 1, before[2], 1, 60);
    Take(r2, 1, before[3], 1, 60);
    Zero(rows[2], 1, 60);
    Zero(rows[3], 1, 50);
  } else if (code == "M1") {
    Take(r2, 1, o1, 1, 33);
    Zero(r2, 34, 60);
    Zero(r1, 1, 60);
  } else if (code == "M2") {
    Zero(r1, 1, 18);
    Take(r1, 19, o1, 24, 6);
    Zero(r1, 25, 29);
    Take(r1, 30, o1, 35, 6);
    Zero(r1, 36, 61);
    Take(r2, 1, o1, 1, 18);
    Take(r2, 19, o2, 24, 6);
    Zero(r2, 25, 29);
    Take(r2, 30, o2, 35, 6);
    Zero(r2, 36, 61);
  } else if (code == "M3") {
    Take(r2, 1, o1, 1, 12);
    Zero(r2, 13, 60);
    Zero(r1, 1, 60);
  } else if (code == "M4" || code == "M5" || code == "M6") {
    Take(r2, 1, o1, 1, 60);
    Zero(r1, 1, 60);
  } else if (code == "PE") {
    // Last year's 47-line account (distribution in 48..60) in this year's
    // 50-line layout (distribution in 51..63).
    Zero(r1, 1, 63);
    Take(r2, 1, o1, 1, 7);
    Zero(r2, 8, 9);
    Take(r2, 10, o1, 8, 9);
    Zero(r2, 19, 19);
    Take(r2, 20, o1, 17, 31);
    Take(r2, 51, o1, 48, 13);
  }
  return rows;
}

std::string ConvertI3FirstRow(std::string_view old) {
  std::string row = Cut(old, {1, kI3Row1Width});
  // AREGIM 2, 6, 16, 18 and 23 (characters 2, 6, 47, 49 and 54) cleared.
  for (const int n : {i3::kGroup, 6, i3::kNoReducedB, 18, 23}) Put(row, i3::Flag(n), "");
  const char size = Cut(old, i3::Flag(i3::kReducedSize))[0];
  Put(row, i3::Flag(i3::kReducedSize), size == '1' || size == '2' ? "+" : "");
  Put(row, i3::Staff(2), Cut(old, i3::Staff(1)));
  Put(row, i3::Staff(4), Cut(old, i3::Staff(3)));
  Put(row, i3::kHojasReg, " 8");
  Put(row, i3::kGap, "");
  Put(row, i3::kFormulation, "30-03-17");
  return row;
}

std::string ConvertI3SecondRow(std::string_view old) {
  // APERSO 10-14 (this year's detailed figures) become APERSO 5-9.
  return Cut(old, {i3::Staff(10).first, 5 * kApersoWidth});
}

std::string ConvertI3FreeRow() { return std::string(76, ' '); }

Period NextYearPeriod(const Period& old) {
  Period p{OneYearOn(old.ini), OneYearOn(old.fin), old.periodo};
  if (p.ini == Date::FromYmd(2016, 1, 1)) {
    p.fin = Date::FromYmd(2016, 12, 31);
    p.periodo = "1";
  }
  return p;
}

}  // namespace talvera
