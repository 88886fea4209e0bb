// Sections "D1" to "D8": losses pending compensation and the deductions
// carried from earlier periods, one row each (ADEDUC), and the two ways the
// form pages spread an applied amount over their items.
//
// "D5": 1-20 losses pending by period of origin (1-17 negative quotas of a
// cooperative), 21 (18) a further amount, 29 (30) their total.
// "D1": 2-8 the first deduction family, 9-32 the second family's first
// part; 33, 34, 35 the applied totals.  "D2": 1-51 the second family
// continued, 53 the amount that raises its limit, 54-61 the third family
// and 63-70 their 80 %, 62 the applied total of "D1" 9-32 and "D2" 1-51.
// "D3": 1-12 and 14-27 two families, 13 a further amount, 30 + line the
// applied amount of a line.  "D4": 1-7 and 8-22 the sixth family, 24 the
// amount that raises its limit, 25-31 applied of lines 1-7, 32 of the
// group.  "D6": lines 15-19 (l, l + 5, l + 10), 30, 31.  "D7": group A
// lines 1-7 (base l, deduction l + 11, percentage l + 22), 30 its total
// percentage, 39 applied; group B lines 41-42 (deduction l + 5,
// percentage l + 10), 53, 55 applied; group C 43, 56 applied.  "D8":
// lines 1-12 (base l, deduction l + 14, percentage l + 26), 13-14, 37 the
// total percentage, 39-41 applied.
#ifndef TALVERA_MODEL_DEDUCTIONS_H_
#define TALVERA_MODEL_DEDUCTIONS_H_

#include <array>
#include <vector>

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera {
namespace d1 {
inline constexpr SectionRow kRow{"D1", 1};
inline constexpr int kScreenValues = 32;  // the screens edit values 1-32 of the 35
inline constexpr int kValues = 35;
using Values = Amounts<kValues>;
inline constexpr int kNotEntered = 1;     // always 0
inline constexpr Range kFirstFamily{2, 8};
inline constexpr Range kSecondFamily{9, 32};
inline constexpr int kAppliedOfValue1 = 33;
inline constexpr int kAppliedFirstFamily = 34;
inline constexpr int kAppliedSecondFamily = 35;
}  // namespace d1
namespace d2 {
inline constexpr SectionRow kRow{"D2", 1};
inline constexpr int kScreenValues = 70;
inline constexpr int kValues = 70;
using Values = Amounts<kValues>;
inline constexpr Range kSecondFamily{1, 51};
inline constexpr int kRaisesLimit = 53;
inline constexpr Range kThirdFamilyBefore{54, 61};
inline constexpr int kAppliedSecondFamily = 62;
inline constexpr Range kThirdFamily{63, 70};
inline constexpr int kThirdFamilyOffset = 9;  // value 63 + k comes from 54 + k

// One amount of the third family: the amount less 20% of it (the reduction
// rounded to 2 decimals): 1,234.57 gives 987.66.
double ThirdFamilyAmount(double before);
// Values 63-70 from 54-61.
void RecalculateThirdFamily(AmountsRef d2);
}  // namespace d2
namespace d3 {
inline constexpr SectionRow kRow{"D3", 1};
inline constexpr int kScreenValues = 32;  // of the 57
inline constexpr int kValues = 57;
using Values = Amounts<kValues>;
inline constexpr Range kFourthFamily{1, 12};
inline constexpr int kFurther = 13;
inline constexpr Range kFifthFamily{14, 27};
constexpr int Applied(int line) { return line + 30; }
}  // namespace d3
namespace d4 {
inline constexpr SectionRow kRow{"D4", 1};
inline constexpr int kScreenValues = 24;  // of the 32
inline constexpr int kValues = 32;
using Values = Amounts<kValues>;
inline constexpr Range kLines{1, 22};
inline constexpr Range kIndividualLines{1, 6};  // each limited to 50% of the quota
inline constexpr int kRaisedLine = 7;           // 60%, 90% raised by value 24
inline constexpr Range kSingleLines{1, 7};
inline constexpr Range kGroup{8, 22};
inline constexpr int kRaisesLimit = 24;
constexpr int Applied(int line) { return line + 24; }  // lines 1-7
inline constexpr int kAppliedGroup = 32;
}  // namespace d4
namespace d5 {
inline constexpr SectionRow kRow{"D5", 1};
inline constexpr int kScreenValues = 30;
inline constexpr int kValues = 30;
using Values = Amounts<kValues>;
inline constexpr Range kLosses{1, 20};
inline constexpr int kFurther = 21;
inline constexpr int kTotal = 29;
inline constexpr Range kCooperativeQuotas{1, 17};
inline constexpr int kCooperativeFurther = 18;
inline constexpr int kCooperativeTotal = 30;

// Value 29 (not cooperatives: Σ 1-20) or 30 (cooperatives: Σ 1-17).
void RecalculatePending(AmountsRef d5, bool cooperative);
}  // namespace d5
namespace d6 {
inline constexpr SectionRow kRow{"D6", 1};
inline constexpr int kScreenValues = 40;
inline constexpr int kValues = 40;
using Values = Amounts<kValues>;
inline constexpr Range kLines{15, 19};
inline constexpr int kFirstReductionOffset = 5;   // line l: value l + 5
inline constexpr int kSecondReductionOffset = 10; // line l: value l + 10
inline constexpr int kFurther1 = 30;
inline constexpr int kFurther2 = 31;
inline constexpr Range kFlagged{15, 31};

// What line l leaves: value l less its two reductions, ROUND(…, 2).
Figure RemainderFigure(int line);
}  // namespace d6
namespace d7 {
inline constexpr SectionRow kRow{"D7", 1};
inline constexpr int kScreenValues = 60;
inline constexpr int kValues = 60;
using Values = Amounts<kValues>;
inline constexpr int kGroupADeductionOffset = 11;  // line l: deduction l + 11
inline constexpr int kGroupARateOffset = 22;       // line l: percentage l + 22
inline constexpr Range kGroupADeductions{12, 18};
inline constexpr int kGroupBDeductionOffset = 5;   // line l: deduction l + 5
inline constexpr int kGroupBRateOffset = 10;       // line l: percentage l + 10
inline constexpr Range kGroupBDeductions{46, 47};
inline constexpr Range kGroupA{1, 7};
inline constexpr int kGroupAPercentage = 30;
inline constexpr int kGroupAApplied = 39;
inline constexpr Range kGroupB{41, 42};
inline constexpr int kGroupC = 43;
inline constexpr int kGroupBPercentage = 53;
inline constexpr int kGroupBApplied = 55;
inline constexpr int kGroupCApplied = 56;
}  // namespace d7
namespace d8 {
inline constexpr SectionRow kRow{"D8", 1};
inline constexpr int kScreenValues = 40;  // of the 41
inline constexpr int kValues = 41;
using Values = Amounts<kValues>;
inline constexpr Range kFirstLines{1, 10};
inline constexpr Range kSecondLines{11, 12};
inline constexpr int kDeductionOffset = 14;  // line l: deduction l + 14
inline constexpr int kRateOffset = 26;       // line l: percentage l + 26
inline constexpr Range kFirstDeductions{15, 24};
inline constexpr Range kSecondDeductions{25, 26};
inline constexpr Range kLines{1, 12};
inline constexpr Range kWithoutBase{13, 14};
inline constexpr int kPercentage = 37;
inline constexpr int kAppliedLines1To10 = 39;
inline constexpr int kAppliedLines11To12 = 40;
inline constexpr int kAppliedLines13To14 = 41;
}  // namespace d8

// One item of a deduction list as the form pages show it: the deduction,
// the part applied this year and the part left for later years.
struct Applied {
  double d = 0;
  double a = 0;
  double r = 0;
};

// The remaining-limit application: before each item a negative limit
// becomes 0; an item above the limit applies the limit and leaves the
// rest, which uses the limit up; otherwise it applies whole.  Items are
// taken as given (the callers pass only the items they apply).
std::vector<Applied> ApplyAgainstRemainingLimit(const std::vector<double>& items, double limit);

// The cumulative application: with P the sum applied so far (starting at
// `*applied`), an item applies 0 when P has reached the limit, what is
// left of the limit (rounded to 2 decimals) when it would pass it, and
// itself otherwise; r = d − a.  `*applied` ends as the new P, so a second
// list can continue the count.
std::vector<Applied> ApplyCumulatively(const std::vector<double>& items, double limit,
                                       double* applied);

// Totals of the d, a and r of the items (each rounded to 2 decimals).
Applied TotalOf(const std::vector<Applied>& items);

// The row of section "D1" .. "D8" and its lengths.
SectionRow DeductionRow(int section);
int ScreenValues(int section);

// ---- The summary A_DEDUC -----------------------------------------------------

inline constexpr int kSummarySize = 33;
using Summary = Amounts<kSummarySize>;

// The summary A_DEDUC: the totals of the sections the settlement reads.
// Elements (every sum rounds each term to 2 decimals):
namespace sum {
inline constexpr int kD1NotEntered = 1;      // "D1" 1
inline constexpr int kFirstFamily = 2;       // Σ "D1" 2-8
inline constexpr int kSecondFamilyD1 = 3;    // Σ "D1" 9-32
inline constexpr int kUnused = 4;            // 0
inline constexpr int kThirdFamily = 5;       // Σ "D2" 63-70
inline constexpr int kSecondFamilyD2 = 6;    // Σ "D2" 1-51
inline constexpr int kSecondRaising = 7;     // "D2" 53
inline constexpr int kFourthFamily = 8;      // Σ "D3" 1-12
inline constexpr int kSixthRaising = 10;     // "D4" 24
inline constexpr int kSixthIndividual = 11;  // 11-16: "D4" 1-6
inline constexpr int kSixthRaisedLine = 17;  // "D4" 7
inline constexpr int kSixthGroup = 18;       // Σ "D4" 8-22
inline constexpr int kFifthFamily = 24;      // Σ "D3" 14-27
inline constexpr int kD7GroupA = 28;         // Σ "D7" 12-18
inline constexpr int kD8First = 29;          // Σ "D8" 15-24
inline constexpr int kD8Second = 30;         // "D8" 25 + 26
inline constexpr int kD8PendingOnly = 31;    // "D8" 13 + 14
inline constexpr int kD7GroupB = 32;         // "D7" 46 + 47
inline constexpr int kD7GroupC = 33;         // "D7" 43
}  // namespace sum

// Sets the elements of the summary that section "D<section>" feeds from its
// values (a section without row: all zeros).  Sections 5 and 6 feed none.
// Used when a declaration is loaded and each time a section is saved, so
// the two always agree.
void RefreshSummary(int section, AmountsView values, AmountsRef summary);

// ---- The page flags ----------------------------------------------------------

// The page flags M_REGDEDU1 .. M_REGDEDU7 a save raises (element k true:
// raise M_REGDEDUk; element 0 unused).  Flags are raised, never lowered.
using DeductionFlags = std::array<bool, 8>;

// The flags raised by saving section "D<section>" with these values.
//   "D5": 1 (a cooperative: 7)       "D1": 2 when Σ 2-8 > 0; 4, 5 when Σ 9-32 > 0
//   "D2": 2 always; 4, 5 when Σ 1-51 > 0; 5 when Σ 63-70 > 0
//   "D3": 2 when any of 14-27 ≠ 0; 5 when any of 1-13 ≠ 0
//   "D7": 1                          "D8": 1 when Σ 15-24 ≠ 0; 2 when 25 + 26 + 13 + 14 ≠ 0
//   "D4": 3 when any of 1-22 ≠ 0     "D6": 7 when any of 15-31 ≠ 0
DeductionFlags FlagsRaisedBySave(int section, AmountsView values, bool cooperative);

}  // namespace talvera

#endif  // TALVERA_MODEL_DEDUCTIONS_H_
