// Sections "A1" to "A4" and "A6": the corrections to the accounting result
// and the tax base.  One row of 40 values each (AAJUST).
//
// "A1" to "A4", the correction screens: value 1 the opening figure, line n
// (2 to 16) its increase in value n and its decrease in value n + 20,
// values 38, 39 and 40 the screen's totals and closing figure.  "A6", the
// base screen: the values named below; value 40 is the tax base.
#ifndef TALVERA_MODEL_ADJUSTMENTS_H_
#define TALVERA_MODEL_ADJUSTMENTS_H_

#include "model/amounts.h"
#include "model/figure.h"
#include "model/snapshot.h"

namespace talvera {

namespace adj {

inline constexpr int kValues = 40;
using Adjustments = Amounts<kValues>;

inline constexpr SectionRow kA1{"A1", 1};
inline constexpr SectionRow kA2{"A2", 1};
inline constexpr SectionRow kA3{"A3", 1};
inline constexpr SectionRow kA4{"A4", 1};

inline constexpr int kOpening = 1;
inline constexpr int kFirstLine = 2;
inline constexpr int kLastLine = 16;
// The increase and the decrease of line n.
constexpr int Increase(int line) { return line; }
constexpr int Decrease(int line) { return line + 20; }
inline constexpr int kTotalIncreases = 38;
inline constexpr int kTotalDecreases = 39;
inline constexpr int kClosing = 40;

// The totals of the increases and of the decreases of all the correction
// screens and the base screen that the tax base page shows: every line the
// screens enter (values never entered are 0); the "A3" lines, the second
// increase and the limited decrease of "A6" only when "A3" has a row.
double TotalOfIncreases(const CompanySnapshot& s);
double TotalOfDecreases(const CompanySnapshot& s);

}  // namespace adj

namespace a6 {

inline constexpr SectionRow kRow{"A6", 1};

inline constexpr int kOpening = 1;                            // the closing figure of "A4"
inline constexpr int kCapitalisationClaimed = 3;              // capitalisation reserve, this period
inline constexpr int kCapitalisationApplied = 4;
inline constexpr int kLossWithoutLimit = 5;                   // compensable without percentage limit
inline constexpr int kLossPercentage = 6;                     // 100 = no limit
inline constexpr int kLevellingAddition = 7;                  // claimed, current
inline constexpr int kLevellingReduction = 8;
inline constexpr int kLevellingAdditionApplied = 9;
inline constexpr int kLevellingReductionApplied = 10;
inline constexpr int kFreeIncrease = 15;
inline constexpr int kFreeDecrease = 16;
inline constexpr int kLossClaimed = 17;
inline constexpr int kSecondIncrease = 18;
inline constexpr int kCooperativeReductionClaimed = 19;
inline constexpr int kLimitedDecreaseClaimed = 20;            // limited to the positive base
inline constexpr int kLossesPending = 21;                     // "D5" value 29
inline constexpr int kCopyOfCooperativeReduction = 23;
inline constexpr int kCopyOfLimitedDecrease = 24;
inline constexpr int kLossCompensated = 25;
inline constexpr int kCooperativeReductionApplied = 27;
inline constexpr int kLimitedDecreaseApplied = 28;
inline constexpr int kCapitalisationPendingClaimed = 29;      // pending from earlier periods
inline constexpr int kCapitalisationPendingApplied = 30;
inline constexpr int kLevellingAdditionPending = 31;
inline constexpr int kLevellingReductionPending = 32;
inline constexpr int kLevellingAdditionPendingApplied = 33;
inline constexpr int kLevellingReductionPendingApplied = 34;
inline constexpr int kIncreases = 38;                         // 15 + 18
inline constexpr int kDecreases = 39;
inline constexpr int kBase = 40;                              // the tax base

// A6:n as a figure.
inline Figure Value(int n) { return Figure::Element(kRow, n); }

// The capitalisation reserve applied, both parts: A6:4 + A6:30.
Figure CapitalisationReserveApplied();
// The levelling additions applied (A6:9 + A6:33) and reductions applied
// (A6:10 + A6:34).
Figure LevellingAdditionsApplied();
Figure LevellingReductionsApplied();
// The base before the capitalisation reserve, the loss compensation and
// the levelling reserve: A6:40 + A6:4 + A6:30 + A6:25 − A6:9 − A6:33 +
// A6:10 + A6:34.
Figure BaseBeforeReductions();
// The base before the levelling reserve only: A6:40 − A6:9 − A6:33 + A6:10
// + A6:34.
Figure BaseBeforeLevelling();

}  // namespace a6
}  // namespace talvera

#endif  // TALVERA_MODEL_ADJUSTMENTS_H_
