// The limited deductions from the quota (settlement screen "L4"): the limit
// of each deduction family, the order in which the families are served
// from the quota, and the distribution of what each family got back over
// the lines of its sections, oldest first.
//
//   l4::Values l4;                 // "L4": value 1 the quota, 2-9 the lines
//   l4::Lines taken, limits;       // ALIQU1, ALIQU2: element i is value i + 1
//   for (int i = 1; i <= l4::kLines; ++i) taken[i] = limits[i] = l4[i + 1];
//   const QuotaShare q{l4[l4::kQuota], TransparencyShare(d)};
//   LimitDeductions(d.A_DEDUC, q, limits);            // F_LIMILIQU
//   double applied = ApplyDeductions(l4, limits);     // F_APLIDEDU
//   DistributeDeductions(l4, d.A_DEDUC, q, {d1, d2, d3, d4});   // F_CALCUDED
#ifndef TALVERA_MODEL_QUOTA_DEDUCTIONS_H_
#define TALVERA_MODEL_QUOTA_DEDUCTIONS_H_

#include "model/amounts.h"
#include "model/declaration.h"
#include "model/deductions.h"
#include "model/figure.h"
#include "model/settlement.h"

namespace talvera {

namespace l4 {  // more of "L4" (model/settlement.h names its values)
inline constexpr int kValues = 25;
using Values = Amounts<kValues>;
inline constexpr Range kLimitedLines{kFirstFamily, kSixthFamily};
// The copies of lines 2-9 the screen keeps (ALIQU1: the amounts taken from
// the sections, ALIQU2: their limits); element i belongs to value i + 1.
inline constexpr int kLines = 8;
using Lines = Amounts<kLines>;
constexpr int LineOf(int value) { return value - 1; }
}  // namespace l4

// The quota the limits are percentages of, and the share f of it a
// transparent entity's non-resident members bear (1 for everybody else).
struct QuotaShare {
  double quota = 0;  // Q: "L4" value 1
  double share = 1;  // f
};

// f: ROUND(M_NORETRAN / 100, 2) for a transparent entity ("3") of type "3",
// otherwise 1.
double TransparencyShare(const Declaration& d);

// The rate of the second family: 50% when the raising amount (A_DEDUC[7]
// times f) exceeds 10% of the quota, otherwise 25%.
double SecondFamilyRate(AmountsView summary, const QuotaShare& q);
// The rate of line 7 of the sixth family: 90% when its raising amount
// (A_DEDUC[10] times f) exceeds 10% of the quota, otherwise 60%.
double SixthFamilyRaisedRate(AmountsView summary, const QuotaShare& q);

// The parts of the sixth family's limit ("D4"): lines 1-6 each and
// together at most 50% of the quota, line 7 (times f) at most the raised
// rate, lines 8-22 as one amount (times f) at most 50%.
struct SixthFamilyLimits {
  double each_line;  // ROUND(Q × 50%, 2): each of lines 1-6 and their sum
  double line7;
  double group;
  double Total(AmountsView summary) const;
};
SixthFamilyLimits SixthFamilyLimitsOf(AmountsView summary, const QuotaShare& q);

// F_LIMILIQU: the limits of the quota lines 3-8 (`limits` element i belongs
// to "L4" value i + 1; lines 2, 5 and 9 keep what `limits` holds, the
// amounts themselves).  Comparisons with a percentage of the quota use the
// unrounded product; the limits are rounded to 2 decimals.
//   line 3 (first family)  A_DEDUC[2] up to 25% of Q
//   line 6 (third)         A_DEDUC[5] × f
//   line 7 (second)        A_DEDUC[3] × f up to Q × rate, plus A_DEDUC[6] × f,
//                          all up to Q × rate (SecondFamilyRate)
//   line 4 (fourth)        A_DEDUC[8]
//   line 8 (sixth)         SixthFamilyLimits
void LimitDeductions(AmountsView summary, const QuotaShare& q, AmountsRef limits);

// F_APLIDEDU: what each limited line applies (values 13-18: the line's
// amount up to its limit, value 19 = value 9), served from what the quota
// leaves after lines 2 and 9 in the order 3, 8, 7, 5, 4, 6; a line finds at
// most what is left, and once nothing is left the rest apply 0.  A negative
// amount applies 0 (a deduction never raises the quota).  Returns the sum
// of values 13 to 18.
double ApplyDeductions(AmountsRef l4, AmountsView limits);

// The rows the distribution writes.
struct DeductionRows {
  AmountsRef d1;  // 35 values
  AmountsRef d2;  // 70
  AmountsRef d3;  // 57
  AmountsRef d4;  // 32
};

// F_CALCUDED: spreads the applied amount of each family (the "L4" values
// after ApplyDeductions) over its lines in index order; a line takes its
// own value (0 when not positive) up to what is left to spread and, where
// the family has one, up to a cumulative percentage of the quota:
//   first  "D1" 2-8 against value 13: total in "D1" 34 ("D1" 33 = 0)
//   second "D1" 9-32 then "D2" 1-51 against value 17, cumulative cap
//          Q × SecondFamilyRate: "D1" 35 = the "D1" part, "D2" 62 = both
//   fourth "D3" 1-12 against value 14, fifth "D3" 14-27 against value 15:
//          each line's applied amount in value 30 + line
//   sixth  "D4" against value 18 by the parts of SixthFamilyLimits: lines
//          1-6 in 25-30, line 7 in 31, the group 8-22 in 32.
void DistributeDeductions(AmountsView l4, AmountsView summary, const QuotaShare& q,
                          const DeductionRows& rows);

}  // namespace talvera

#endif  // TALVERA_MODEL_QUOTA_DEDUCTIONS_H_
