/*
 * Applies deduction amounts against limits and condenses sections "D1" to "D8" into summary totals
 * and page flags. Each Applied holds an amount d, its applied part a and its remainder r.
 * RefreshSummary copies a section's totals into the summary and FlagsRaisedBySave returns the
 * flags its save raises; both read values through the ranges of the section's namespace.
 */
#include "model/deductions.h"

#include <cassert>

namespace talvera {

// Each item uses up what the limit has left: limit 100 with items 60 and 70 gives applied 60 then
// 40, and remainder 0 then 30.
std::vector<Applied> ApplyAgainstRemainingLimit(const std::vector<double>& items, double limit) {
  std::vector<Applied> out;
  out.reserve(items.size());
  double left = limit;
  for (const double d : items) {
    if (left < 0) left = 0;
    Applied x;
    x.d = d;
    if (d > left) {
      x.a = left;
      x.r = Money(d - left);
      left = 0;
    } else {
      x.a = d;
      x.r = 0;
      left = Money(left - d);
    }
    out.push_back(x);
  }
  return out;
}

// The amount already applied comes in and goes back out through `applied`, so calls can share one
// limit: with 80 applied and limit 100, items 15 and 10 apply 15 then 5.
std::vector<Applied> ApplyCumulatively(const std::vector<double>& items, double limit,
                                       double* applied) {
  std::vector<Applied> out;
  out.reserve(items.size());
  double p = *applied;
  for (const double d : items) {
    Applied x;
    x.d = d;
    if (p >= limit) {
      x.a = 0;
    } else if (Money(p + d) >= limit) {
      x.a = Money(limit - p);
    } else {
      x.a = d;
    }
    x.r = Money(d - x.a);
    p = Money(p + x.a);
    out.push_back(x);
  }
  *applied = p;
  return out;
}

// Totals each column by the SumOfRounded rule.
Applied TotalOf(const std::vector<Applied>& items) {
  Applied t;
  for (const Applied& x : items) {
    t.d = Money(t.d + Money(x.d));
    t.a = Money(t.a + Money(x.a));
    t.r = Money(t.r + Money(x.r));
  }
  return t;
}

namespace {

// A value counts only when it is non-zero after rounding, so 0.004 does not.
bool AnyNonZero(AmountsView a, Range r) {
  for (int n = r.from; n <= r.to; ++n) {
    if (Money(a[n]) != 0) return true;
  }
  return false;
}

}  // namespace

namespace d2 {

// The 20% is rounded first: 100.05 gives 100.05 − 20.01 = 80.04.
double ThirdFamilyAmount(double before) { return Money(before - Money(before * 0.20)); }

void RecalculateThirdFamily(AmountsRef d2) {
  for (int n = kThirdFamily.from; n <= kThirdFamily.to; ++n) {
    // Overwrites each value from the one kThirdFamilyOffset positions earlier.
    d2[n] = ThirdFamilyAmount(d2[n - kThirdFamilyOffset]);
  }
}

}  // namespace d2

namespace d5 {

// Only the regime's own total is refreshed; the other keeps its value.
void RecalculatePending(AmountsRef d5, bool cooperative) {
  if (cooperative) {
    d5[kCooperativeTotal] = SumOfRounded(d5, kCooperativeQuotas);
  } else {
    d5[kTotal] = SumOfRounded(d5, kLosses);
  }
}

}  // namespace d5

namespace d6 {

// The line less its two reductions, read at kFirstReductionOffset and kSecondReductionOffset after
// it, with the plain difference rounded once.
Figure RemainderFigure(int line) {
  return Figure::Computed([line](const ValueSource& s) {
    return RoundedSum({s.Value(ElementOf(kRow, line)),
                       -s.Value(ElementOf(kRow, line + kFirstReductionOffset)),
                       -s.Value(ElementOf(kRow, line + kSecondReductionOffset))});
  });
}

}  // namespace d6

SectionRow DeductionRow(int section) {
  static constexpr SectionRow kRows[] = {d1::kRow, d2::kRow, d3::kRow, d4::kRow,
                                         d5::kRow, d6::kRow, d7::kRow, d8::kRow};
  assert(section >= 1 && section <= 8);
  return kRows[section - 1];
}

int ScreenValues(int section) {
  static constexpr int kLengths[] = {d1::kScreenValues, d2::kScreenValues, d3::kScreenValues,
                                     d4::kScreenValues, d5::kScreenValues, d6::kScreenValues,
                                     d7::kScreenValues, d8::kScreenValues};
  assert(section >= 1 && section <= 8);
  return kLengths[section - 1];
}

// Sections 5 and 6 write nothing. Every other case overwrites only its own summary values, so the
// other sections' totals stay in place.
void RefreshSummary(int section, AmountsView v, AmountsRef t) {
  switch (section) {
    case 1:
      t[sum::kD1NotEntered] = Money(v[d1::kNotEntered]);
      t[sum::kFirstFamily] = SumOfRounded(v, d1::kFirstFamily);
      t[sum::kSecondFamilyD1] = SumOfRounded(v, d1::kSecondFamily);
      t[sum::kUnused] = 0;
      return;
    case 2:
      t[sum::kThirdFamily] = SumOfRounded(v, d2::kThirdFamily);
      t[sum::kSecondFamilyD2] = SumOfRounded(v, d2::kSecondFamily);
      t[sum::kSecondRaising] = Money(v[d2::kRaisesLimit]);
      return;
    case 3:
      t[sum::kFourthFamily] = SumOfRounded(v, d3::kFourthFamily);
      t[sum::kFifthFamily] = SumOfRounded(v, d3::kFifthFamily);
      return;
    case 4:
      t[sum::kSixthRaising] = Money(v[d4::kRaisesLimit]);
      for (int line = d4::kIndividualLines.from; line <= d4::kRaisedLine; ++line) {
        // Line n goes to summary value kSixthIndividual + n − 1.
        t[sum::kSixthIndividual + line - 1] = Money(v[line]);
      }
      t[sum::kSixthGroup] = SumOfRounded(v, d4::kGroup);
      return;
    case 7:
      t[sum::kD7GroupA] = SumOfRounded(v, d7::kGroupADeductions);
      t[sum::kD7GroupB] = SumOfRounded(v, d7::kGroupBDeductions);
      t[sum::kD7GroupC] = Money(v[d7::kGroupC]);
      return;
    case 8:
      t[sum::kD8First] = SumOfRounded(v, d8::kFirstDeductions);
      t[sum::kD8Second] = SumOfRounded(v, d8::kSecondDeductions);
      t[sum::kD8PendingOnly] = SumOfRounded(v, d8::kWithoutBase);
      return;
    default:
      return;
  }
}

DeductionFlags FlagsRaisedBySave(int section, AmountsView v, bool cooperative) {
  DeductionFlags f{};
  switch (section) {
    case 1: {
      // "D1" and "D2" test family sums for being positive, while "D3", "D4" and "D6" raise a flag
      // on any non-zero value, negative included.
      f[2] = SumOfRounded(v, d1::kFirstFamily) > 0;
      const bool second = SumOfRounded(v, d1::kSecondFamily) > 0;
      f[4] = f[5] = second;
      break;
    }
    case 2: {
      f[2] = true;
      const bool second = SumOfRounded(v, d2::kSecondFamily) > 0;
      f[4] = second;
      f[5] = second || SumOfRounded(v, d2::kThirdFamily) > 0;
      break;
    }
    case 3:
      f[2] = AnyNonZero(v, d3::kFifthFamily);
      f[5] = AnyNonZero(v, {d3::kFourthFamily.from, d3::kFurther});
      break;
    case 4:
      f[3] = AnyNonZero(v, d4::kLines);
      break;
    case 5:
      // Flag 7 for a cooperative and flag 1 otherwise, whatever "D5" holds.
      f[cooperative ? 7 : 1] = true;
      break;
    case 6:
      f[7] = AnyNonZero(v, d6::kFlagged);
      break;
    case 7:
      f[1] = true;
      break;
    case 8:
      f[1] = SumOfRounded(v, d8::kFirstDeductions) != 0;
      // Both groups are summed together, so amounts that cancel out raise no flag.
      f[2] = SumOfRounded({SumOfRounded(v, d8::kSecondDeductions),
                           SumOfRounded(v, d8::kWithoutBase)}) != 0;
      break;
    default:
      break;
  }
  return f;
}

}  // namespace talvera
