// Sections "A1" to "A4" and "A6": the corrections to the accounting result
// and the tax base.  One row of 40 values each (AAJUST).
//
// "A1" to "A4", the correction screens: value 1 the opening figure, line n
// (2 to 16) its increase in value n and its decrease in value n + 20,
// values 38, 39 and 40 the screen's totals and closing figure.  "A6", the
// base screen: the values named below; value 40 is the tax base.
#ifndef TALVERA_MODEL_ADJUSTMENTS_H_
#define TALVERA_MODEL_ADJUSTMENTS_H_

#include <array>

#include "model/amounts.h"
#include "model/figure.h"
#include "model/snapshot.h"

namespace talvera {

// The running figures of one pass of the adjustment chain ("A1" to "A4",
// then "A6"), all 0 when the chain starts.
struct AdjustmentPass {
  double M_DIFER1 = 0;   // Σ increases of the screens accepted so far
  double M_DIFER2 = 0;   // Σ decreases of the screens accepted so far
  double M_DIFER3 = 0;   // closing figure of the last accepted screen
  double M_POSISOC = 0;  // cooperatives: line 2 of "A1", increase
  double M_NEGISOC = 0;  // cooperatives: line 2 of "A1", decrease
};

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

// The four correction screens, 1 to 4.
inline constexpr int kScreens = 4;
inline constexpr std::array<SectionRow, kScreens> kRows = {kA1, kA2, kA3, kA4};
constexpr SectionRow RowOf(int screen) { return kRows[static_cast<size_t>(screen - 1)]; }

// Line 2 of "A1" (the tax on profits): outside the screen's totals and the
// pass's running figures, inside its closing figure.
inline constexpr int kSeparateLine = 2;

// The lines of a screen and the cells of them that are not entered.
struct Layout {
  int last_line;                   // lines 2 .. last_line
  int no_increase;                 // a line without an increase, or 0
  std::array<int, 3> no_decrease;  // lines without a decrease (0: none)
  Range increases;                 // the values value 38 adds up
  Range decreases;                 // the values value 39 adds up

  bool HasIncrease(int line) const { return line != no_increase; }
  bool HasDecrease(int line) const {
    return line != no_decrease[0] && line != no_decrease[1] && line != no_decrease[2];
  }
};
inline constexpr std::array<Layout, kScreens> kLayouts = {{
    {14, 0, {0, 0, 0}, {3, 14}, {23, 34}},
    {15, 8, {9, 11, 13}, {2, 16}, {22, 36}},
    {16, 7, {9, 0, 0}, {2, 16}, {22, 36}},
    {16, 8, {0, 0, 0}, {2, 16}, {22, 36}},
}};
constexpr const Layout& LayoutOf(int screen) { return kLayouts[static_cast<size_t>(screen - 1)]; }

// The opening figure of a screen: "A1" opens with the accounting result
// (element 1 of the distribution of 2016), the others with the closing
// figure of the screen before in this pass; rounded to 2 decimals.
void OpenCorrections(int screen, AmountsRef a, double accounting_result,
                     const AdjustmentPass& pass);

// The screen's recalculation: values 38 (Σ increases), 39 (Σ decreases)
// and 40, the closing figure: opening + increases − decreases, for "A1"
// with its line 2 (increase − decrease) as well.
void RecalculateCorrections(int screen, AmountsRef a);

// The subtotal "A1" shows under its line 2: value 1 + value 2 − value 22.
double SeparateLineSubtotal(AmountsView a1);

// What an accepted screen gives the pass: its totals into M_DIFER1 and
// M_DIFER2, its closing figure into M_DIFER3, and for "A1" of a
// cooperative its line 2 into M_POSISOC and M_NEGISOC.
void TakeCorrections(int screen, AmountsView a, bool cooperative, AdjustmentPass& pass);

}  // namespace adj

namespace a6 {

inline constexpr SectionRow kRow{"A6", 1};
using Base = adj::Adjustments;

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

inline constexpr double kNoPercentageLimit = 100;  // kLossPercentage without limit

// What the recalculation is called with: 0 before the screen is shown,
// otherwise the code of the field left.
inline constexpr int kCodeShown = 0;
inline constexpr int kCodeIncrease = 1;           // values 15 and 18
inline constexpr int kCodeDecrease = 2;           // value 16
inline constexpr int kCodeLimitedDecrease = 3;    // value 20
inline constexpr int kCodeCooperative = 4;        // value 19
inline constexpr int kCodeCapitalisation = 5;     // values 3 and 29
inline constexpr int kCodeCompensationLimit = 6;  // values 5 and 6
inline constexpr int kCodeLosses = 7;             // value 17
inline constexpr int kCodeLevelling = 8;          // values 7, 8, 31 and 32

struct BaseInputs {
  bool cooperative = false;  // M_REGTRIBU "4"
  double million = 1000000;  // the yearly million prorated to the period
};

// The loading of the base screen: the opening figure (M_DIFER3, rounded);
// not a cooperative: the pending losses of "D5" (`pending_losses`, its
// value 29) in value 21 and no cooperative reduction (19, 23, 27 cleared
// when 19 holds one); a cooperative: no loss compensation (17, 21, 25
// cleared when 21 holds something); a percentage limit of 0 becomes 100.
void OpenBase(AmountsRef a, double opening, double pending_losses, bool cooperative);

// The base screen's recalculation F_AJUST_2 with the code of the field left
// (kCodeShown before the screen is shown).  In order:
//   1. increases 15 + 18, decrease 16, base = opening + increases − decrease;
//   2. the decrease limited to the positive base: applied (28, copy 24) =
//      the claim 20 up to the base, 0 when either is not positive;
//   3. cooperatives: the reduction (27, copy 23) is half the base after any
//      code up to 3 (and the claim 19 follows it), the claim 19 after code
//      4, kept after later codes; never above half the base.  Values 28
//      and 27 are decreases of the screen and lower the base;
//   4. the capitalisation reserve: the current claim 3, then the pending
//      claim 29, together at most 10% of the base (4, 30);
//   5. not cooperatives, the loss compensation: the claim 17 is put back to
//      the pending losses after every code but its own, and refused (false)
//      when it exceeds them; it is limited to the base and, above the
//      prorated million with a percentage limit below 100, to value 5 plus
//      the percentage of the base above value 5; what is compensated (25)
//      never exceeds what the reserve leaves of the base;
//   6. the base less the reserve and the compensation (BaseBeforeLevelling);
//   7. the levelling reserve: with a positive base, the reductions 8 and 32
//      up to 10% of the base and the million (10, 34); with a base of 0 or
//      below, the additions 7 and 31 up to the size of the negative base
//      (9, 33);
//   8. the tax base (40) = step 6 + additions − reductions.
// Every applied amount follows its claim and the base whatever field was
// left, so the limits hold after any change of the base.  Returns false only
// when a loss claim above the pending losses was refused (it is put back and
// every value is computed with it).  Afterwards BaseBeforeReductions() is the
// base of step 3 and BaseBeforeLevelling() that of step 6.
bool RecalculateBase(AmountsRef a, int code, const BaseInputs& in);

// Whether saving "A6" raises the page flag M_REGDEDU6: a capitalisation
// reserve is claimed (value 3 + value 29 is not 0).
bool RaisesCapitalisationPage(AmountsView a);

// Section "CO" of a cooperative: the values the base screen's save sets.
// Values 23 to 27 from the pass and the accepted "A6": 23 the increases of
// the pass with "A1" line 2, 24 its decreases with "A1" line 2 and the
// capitalisation reserve applied, 25 the cooperative reduction, 26 the free
// increase less the free decrease, 27 the second increase less the limited
// decrease applied.
void TakeCooperativeFigures(const AdjustmentPass& pass, AmountsView a6, AmountsRef co);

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
