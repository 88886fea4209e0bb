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

#include <vector>

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera {
namespace d1 {
inline constexpr SectionRow kRow{"D1", 1};
inline constexpr Range kFirstFamily{2, 8};
inline constexpr Range kSecondFamily{9, 32};
inline constexpr int kAppliedOfValue1 = 33;
inline constexpr int kAppliedFirstFamily = 34;
inline constexpr int kAppliedSecondFamily = 35;
}  // namespace d1
namespace d2 {
inline constexpr SectionRow kRow{"D2", 1};
inline constexpr Range kSecondFamily{1, 51};
inline constexpr int kRaisesLimit = 53;
inline constexpr Range kThirdFamilyBefore{54, 61};
inline constexpr int kAppliedSecondFamily = 62;
inline constexpr Range kThirdFamily{63, 70};
}  // namespace d2
namespace d3 {
inline constexpr SectionRow kRow{"D3", 1};
inline constexpr Range kFourthFamily{1, 12};
inline constexpr int kFurther = 13;
inline constexpr Range kFifthFamily{14, 27};
constexpr int Applied(int line) { return line + 30; }
}  // namespace d3
namespace d4 {
inline constexpr SectionRow kRow{"D4", 1};
inline constexpr Range kSingleLines{1, 7};
inline constexpr Range kGroup{8, 22};
inline constexpr int kRaisesLimit = 24;
constexpr int Applied(int line) { return line + 24; }  // lines 1-7
inline constexpr int kAppliedGroup = 32;
}  // namespace d4
namespace d5 {
inline constexpr SectionRow kRow{"D5", 1};
inline constexpr Range kLosses{1, 20};
inline constexpr int kFurther = 21;
inline constexpr int kTotal = 29;
inline constexpr Range kCooperativeQuotas{1, 17};
inline constexpr int kCooperativeFurther = 18;
inline constexpr int kCooperativeTotal = 30;
}  // namespace d5
namespace d6 {
inline constexpr SectionRow kRow{"D6", 1};
inline constexpr Range kLines{15, 19};
}  // namespace d6
namespace d7 {
inline constexpr SectionRow kRow{"D7", 1};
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

}  // namespace talvera

#endif  // TALVERA_MODEL_DEDUCTIONS_H_
