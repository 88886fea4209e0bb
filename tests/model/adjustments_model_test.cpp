// The adjustment chain as pure functions: the correction screens "A1" to
// "A4" and the tax base screen "A6", over arrays, without console or files.
#include "model/adjustments.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/deductions.h"
#include "model/proration.h"

namespace talvera {
namespace {

using namespace a6;  // NOLINT: the value names of the base screen

Date D(int y, int m, int d) { return Date::FromYmd(y, m, d); }

const BaseInputs kFullYear{false, ProratedLimit(kYearlyMillion, D(2016, 1, 1), D(2016, 12, 31))};
const BaseInputs kCooperative{true, 1000000};

// The base before the reserves and the compensation, and before the
// levelling reserve, as the stored row gives them.
double Before(const Base& a) { return BaseBeforeReductions().Evaluate(BoundArrays{{kRow, a}}); }
double BeforeLevelling(const Base& a) {
  return BaseBeforeLevelling().Evaluate(BoundArrays{{kRow, a}});
}

// A base screen opened on `opening` with these stored values.
Base Opened(double opening, std::vector<std::pair<int, double>> values, double pending = 0,
            bool cooperative = false) {
  Base a;
  for (auto [n, v] : values) a[n] = v;
  OpenBase(a, opening, pending, cooperative);
  return a;
}

TEST(CorrectionScreens, TotalsAndClosingFigure) {
  adj::Adjustments a1;
  AdjustmentPass pass;
  a1[adj::kOpening] = 7;  // stored from an earlier accounting result
  adj::OpenCorrections(1, a1, 1000.004, pass);
  EXPECT_EQ(a1[adj::kOpening], 1000);
  a1[2] = 50;    // line 2: outside the totals
  a1[22] = 20;
  a1[3] = 100;
  a1[14] = 0.5;
  a1[23] = 30;
  a1[34] = 0.25;
  a1[15] = 999;  // not a line of "A1": outside its totals
  a1[35] = 999;
  adj::RecalculateCorrections(1, a1);
  EXPECT_EQ(a1[adj::kTotalIncreases], 100.5);
  EXPECT_EQ(a1[adj::kTotalDecreases], 30.25);
  EXPECT_EQ(a1[adj::kClosing], 1000 + 50 - 20 + 100.5 - 30.25);
  EXPECT_EQ(adj::SeparateLineSubtotal(a1), 1030);

  adj::TakeCorrections(1, a1, /*cooperative=*/true, pass);
  EXPECT_EQ(pass.M_DIFER1, 100.5);
  EXPECT_EQ(pass.M_DIFER2, 30.25);
  EXPECT_EQ(pass.M_DIFER3, 1100.25);
  EXPECT_EQ(pass.M_POSISOC, 50);
  EXPECT_EQ(pass.M_NEGISOC, 20);

  adj::Adjustments a2;
  a2[adj::kOpening] = 123;
  adj::OpenCorrections(2, a2, 1000, pass);
  EXPECT_EQ(a2[adj::kOpening], 1100.25);
  a2[2] = 10;
  a2[16] = 1;
  a2[22] = 4;
  a2[36] = 2;
  adj::RecalculateCorrections(2, a2);
  EXPECT_EQ(a2[adj::kTotalIncreases], 11);
  EXPECT_EQ(a2[adj::kTotalDecreases], 6);
  EXPECT_EQ(a2[adj::kClosing], 1105.25);
  adj::TakeCorrections(2, a2, true, pass);
  EXPECT_EQ(pass.M_DIFER1, 111.5);
  EXPECT_EQ(pass.M_DIFER2, 36.25);
  EXPECT_EQ(pass.M_POSISOC, 50) << "only A1 gives the cooperative figures";
}

TEST(CorrectionScreens, LinesOfEachScreen) {
  EXPECT_TRUE(adj::LayoutOf(1).HasIncrease(2));
  EXPECT_FALSE(adj::LayoutOf(2).HasIncrease(8));
  EXPECT_FALSE(adj::LayoutOf(2).HasDecrease(9));
  EXPECT_FALSE(adj::LayoutOf(2).HasDecrease(11));
  EXPECT_FALSE(adj::LayoutOf(2).HasDecrease(13));
  EXPECT_TRUE(adj::LayoutOf(2).HasDecrease(12));
  EXPECT_FALSE(adj::LayoutOf(3).HasIncrease(7));
  EXPECT_FALSE(adj::LayoutOf(3).HasDecrease(9));
  EXPECT_FALSE(adj::LayoutOf(4).HasIncrease(8));
  EXPECT_TRUE(adj::LayoutOf(4).HasDecrease(8));
  EXPECT_EQ(adj::LayoutOf(1).last_line, 14);
  EXPECT_EQ(adj::LayoutOf(2).last_line, 15);
  EXPECT_EQ(adj::LayoutOf(4).last_line, 16);
}

TEST(BaseScreen, OpeningTakesThePendingLossesAndClearsTheOtherRegime) {
  Base a = Opened(1234.567, {{kLossesPending, 10}, {kCooperativeReductionClaimed, 5},
                             {kCopyOfCooperativeReduction, 5}, {kCooperativeReductionApplied, 5}},
                  /*pending=*/4000);
  EXPECT_EQ(a[kOpening], 1234.57);
  EXPECT_EQ(a[kLossesPending], 4000);
  EXPECT_EQ(a[kCooperativeReductionClaimed], 0);
  EXPECT_EQ(a[kCopyOfCooperativeReduction], 0);
  EXPECT_EQ(a[kCooperativeReductionApplied], 0);
  EXPECT_EQ(a[kLossPercentage], 100) << "a fresh screen has no percentage limit";

  Base c = Opened(10, {{kLossesPending, 10}, {kLossClaimed, 7}, {kLossCompensated, 7},
                       {kLossPercentage, 60}},
                  4000, /*cooperative=*/true);
  EXPECT_EQ(c[kLossesPending], 0);
  EXPECT_EQ(c[kLossClaimed], 0);
  EXPECT_EQ(c[kLossCompensated], 0);
  EXPECT_EQ(c[kLossPercentage], 60);
}

// Base 3,000,000 over a full year, 1,000,000 without limit and 60% above
// it, 5,000,000 pending: 1,000,000 + 60% of 2,000,000.
TEST(BaseScreen, LossCompensationAboveTheMillionFollowsThePercentage) {
  Base a = Opened(3000000, {{kLossWithoutLimit, 1000000}, {kLossPercentage, 60}}, 5000000);
  EXPECT_TRUE(RecalculateBase(a, kCodeShown, kFullYear));
  EXPECT_EQ(a[kLossClaimed], 2200000);
  EXPECT_EQ(a[kLossCompensated], 2200000);
  EXPECT_EQ(a[kBase], 800000);
  EXPECT_EQ(Before(a), 3000000);
}

// The same declarant with a base of 900,000: under the million the
// percentage does not apply and the claim is compensated up to the base.
TEST(BaseScreen, LossCompensationUpToTheMillionIsWhole) {
  Base a = Opened(900000, {{kLossWithoutLimit, 1000000}, {kLossPercentage, 60}}, 5000000);
  EXPECT_TRUE(RecalculateBase(a, kCodeShown, kFullYear));
  EXPECT_EQ(a[kLossClaimed], 900000);
  EXPECT_EQ(a[kLossCompensated], 900000);
  EXPECT_EQ(a[kBase], 0);
}

// 183 days prorate the million to 500,000.00, so a base of 600,000 is
// above it and limited by the percentage.
TEST(BaseScreen, TheMillionIsProratedToThePeriod) {
  const BaseInputs half_year{false, ProratedLimit(kYearlyMillion, D(2016, 1, 1), D(2016, 7, 1))};
  ASSERT_EQ(half_year.million, 500000.00);
  Base a = Opened(600000, {{kLossWithoutLimit, 0}, {kLossPercentage, 60}}, 1000000);
  RecalculateBase(a, kCodeShown, half_year);
  EXPECT_EQ(a[kLossCompensated], 360000);
  Base b = Opened(600000, {{kLossWithoutLimit, 0}, {kLossPercentage, 60}}, 1000000);
  RecalculateBase(b, kCodeShown, kFullYear);
  EXPECT_EQ(b[kLossCompensated], 600000);
}

// Claims of 80,000 (this period) and 50,000 (pending) on a base of
// 1,000,000: 10% is 100,000, the current claim first.
TEST(BaseScreen, CapitalisationReserveAtMostTenPercent) {
  Base a = Opened(1000000, {{kCapitalisationClaimed, 80000}, {kCapitalisationPendingClaimed, 50000}},
                  2000000);
  RecalculateBase(a, kCodeCapitalisation, kFullYear);
  EXPECT_EQ(a[kCapitalisationApplied], 80000);
  EXPECT_EQ(a[kCapitalisationPendingApplied], 20000);
  EXPECT_EQ(Before(a), 1000000);
  // The compensation finds the base less the reserve: 900,000 of the
  // 1,000,000 claimed (the claim is limited to the base).
  EXPECT_EQ(a[kLossClaimed], 1000000);
  EXPECT_EQ(a[kLossCompensated], 900000);
  EXPECT_EQ(BeforeLevelling(a), 0);
  EXPECT_EQ(a[kBase], 0);
  EXPECT_TRUE(RaisesCapitalisationPage(a));
}

TEST(BaseScreen, AFreshScreenAboveTheMillionCompensatesUpToTheBase) {
  Base a = Opened(2500000, {}, 3000000);
  RecalculateBase(a, kCodeShown, kFullYear);
  EXPECT_EQ(a[kLossCompensated], 2500000);
  EXPECT_EQ(a[kBase], 0);
  EXPECT_FALSE(RaisesCapitalisationPage(a));
}

TEST(BaseScreen, CooperativeReductionIsHalfTheBase) {
  Base a = Opened(10000, {}, 0, true);
  RecalculateBase(a, kCodeIncrease, kCooperative);
  EXPECT_EQ(a[kCooperativeReductionClaimed], 5000);
  EXPECT_EQ(a[kCooperativeReductionApplied], 5000);
  EXPECT_EQ(a[kCopyOfCooperativeReduction], 5000);
  EXPECT_EQ(a[kDecreases], 5000);
  EXPECT_EQ(a[kBase], 5000);

  a[kCooperativeReductionClaimed] = 6000;  // entered above half the base
  RecalculateBase(a, kCodeCooperative, kCooperative);
  EXPECT_EQ(a[kCooperativeReductionApplied], 5000);
  EXPECT_EQ(a[kBase], 5000);

  a[kCooperativeReductionClaimed] = 3000;  // entered below it, kept by the later fields
  RecalculateBase(a, kCodeCooperative, kCooperative);
  EXPECT_EQ(a[kCooperativeReductionApplied], 3000);
  RecalculateBase(a, kCodeCapitalisation, kCooperative);
  EXPECT_EQ(a[kCooperativeReductionApplied], 3000);
  EXPECT_EQ(a[kBase], 7000);
  RecalculateBase(a, kCodeDecrease, kCooperative);  // a field above it: the base again
  EXPECT_EQ(a[kCooperativeReductionApplied], 5000);
  EXPECT_EQ(a[kCooperativeReductionClaimed], 5000);
}

TEST(BaseScreen, CooperativesHaveNoLossCompensation) {
  Base a = Opened(10000, {{kLossClaimed, 400}}, 0, true);
  RecalculateBase(a, kCodeShown, kCooperative);
  EXPECT_EQ(a[kLossClaimed], 400) << "the field is not theirs: left as it is";
  EXPECT_EQ(a[kLossCompensated], 0);
  EXPECT_EQ(a[kBase], 5000);
}

TEST(BaseScreen, LevellingReserve) {
  // A negative base: the additions up to its size, no reduction.
  Base neg = Opened(-50000, {{kLevellingAddition, 30000},
                             {kLevellingAdditionPending, 40000},
                             {kLevellingReduction, 1000}},
                    80000);
  RecalculateBase(neg, kCodeLevelling, kFullYear);
  EXPECT_EQ(neg[kLevellingAdditionApplied], 30000);
  EXPECT_EQ(neg[kLevellingAdditionPendingApplied], 20000);
  EXPECT_EQ(neg[kLevellingReductionApplied], 0);
  EXPECT_EQ(neg[kLossCompensated], 0);
  EXPECT_EQ(neg[kBase], 0);

  // A positive base: reductions up to 10% of it, no addition.
  Base pos = Opened(500000, {{kLevellingAddition, 30000},
                             {kLevellingReduction, 80000},
                             {kLevellingReductionPending, 10000}},
                    0);
  RecalculateBase(pos, kCodeLevelling, kFullYear);
  EXPECT_EQ(pos[kLevellingAdditionApplied], 0);
  EXPECT_EQ(pos[kLevellingReductionApplied], 50000);
  EXPECT_EQ(pos[kLevellingReductionPendingApplied], 0);
  EXPECT_EQ(pos[kBase], 450000);

  // Negative claims count as 0; the million bounds both reductions.
  Base big = Opened(30000000, {{kLevellingReduction, 900000},
                               {kLevellingReductionPending, 900000},
                               {kLevellingAddition, -5}},
                    0);
  RecalculateBase(big, kCodeLevelling, kFullYear);
  EXPECT_EQ(big[kLevellingAddition], 0);
  EXPECT_EQ(big[kLevellingReductionApplied], 900000);
  EXPECT_EQ(big[kLevellingReductionPendingApplied], 100000);
  EXPECT_EQ(big[kBase], 29000000);
}

TEST(BaseScreen, ABaseOfZeroOrBelowTakesNoReduction) {
  for (double opening : {0.0, -1000.0}) {
    Base a = Opened(opening, {{kCapitalisationClaimed, 100}, {kCapitalisationPendingClaimed, 100},
                              {kLevellingReduction, 100}, {kLimitedDecreaseClaimed, 100}},
                    5000);
    RecalculateBase(a, kCodeShown, kFullYear);
    EXPECT_EQ(a[kCapitalisationApplied], 0) << opening;
    EXPECT_EQ(a[kCapitalisationPendingApplied], 0) << opening;
    EXPECT_EQ(a[kLossClaimed], 0) << opening;
    EXPECT_EQ(a[kLossCompensated], 0) << opening;
    EXPECT_EQ(a[kLevellingReductionApplied], 0) << opening;
    EXPECT_EQ(a[kLimitedDecreaseApplied], 0) << opening;
    EXPECT_EQ(a[kBase], opening) << opening;
  }
}

TEST(BaseScreen, ALossClaimAbovePendingIsRefusedAndPutBack) {
  Base a = Opened(100000, {}, 5000);
  RecalculateBase(a, kCodeShown, kFullYear);
  a[kLossClaimed] = 6000;
  EXPECT_FALSE(RecalculateBase(a, kCodeLosses, kFullYear));
  EXPECT_EQ(a[kLossClaimed], 5000);
  EXPECT_EQ(a[kLossCompensated], 5000);
  EXPECT_EQ(a[kBase], 95000);

  a[kLossClaimed] = 1000;  // a smaller claim is the user's choice
  EXPECT_TRUE(RecalculateBase(a, kCodeLosses, kFullYear));
  EXPECT_EQ(a[kLossCompensated], 1000);
  EXPECT_EQ(a[kBase], 99000);

  // Any other field puts the claim back to everything pending.
  EXPECT_TRUE(RecalculateBase(a, kCodeIncrease, kFullYear));
  EXPECT_EQ(a[kLossClaimed], 5000);
  EXPECT_EQ(a[kBase], 95000);
}

TEST(BaseScreen, DecreaseLimitedToThePositiveBase) {
  Base a = Opened(100000, {{kLimitedDecreaseClaimed, 150000}}, 0);
  RecalculateBase(a, kCodeLimitedDecrease, kFullYear);
  EXPECT_EQ(a[kLimitedDecreaseApplied], 100000);
  EXPECT_EQ(a[kCopyOfLimitedDecrease], 100000);
  EXPECT_EQ(a[kDecreases], 100000);
  EXPECT_EQ(a[kBase], 0);
}

// The applied amounts follow their claims and the base whatever field
// changed the base: a free decrease entered after the limited decrease, or
// a lower opening figure in a later pass, never leaves a reduction above
// its limit.
TEST(BaseScreen, LimitsHoldAfterTheBaseChanges) {
  Base a = Opened(100000, {{kLimitedDecreaseClaimed, 50000}, {kCapitalisationClaimed, 9000}}, 0);
  RecalculateBase(a, kCodeLimitedDecrease, kFullYear);
  EXPECT_EQ(a[kLimitedDecreaseApplied], 50000);
  EXPECT_EQ(a[kCapitalisationApplied], 5000);
  a[kFreeDecrease] = 80000;
  RecalculateBase(a, kCodeDecrease, kFullYear);
  EXPECT_EQ(a[kLimitedDecreaseApplied], 20000);
  EXPECT_EQ(a[kCapitalisationApplied], 0);
  EXPECT_EQ(a[kBase], 0);

  Base stored = a;  // the next pass opens on a base of 500,000
  OpenBase(stored, 500000, 0, false);
  stored[kFreeDecrease] = 0;
  RecalculateBase(stored, kCodeShown, kFullYear);
  EXPECT_EQ(stored[kLimitedDecreaseApplied], 50000);
  EXPECT_EQ(stored[kCapitalisationApplied], 9000);
  EXPECT_EQ(stored[kBase], 441000);
}

TEST(BaseScreen, PercentageOfZeroStandsForNoLimit) {
  Base a = Opened(3000000, {{kLossWithoutLimit, 1000000}}, 5000000);
  a[kLossPercentage] = 0;
  RecalculateBase(a, kCodeCompensationLimit, kFullYear);
  EXPECT_EQ(a[kLossPercentage], 100);
  EXPECT_EQ(a[kLossCompensated], 3000000);
}

TEST(BaseScreen, TheStoredRowGivesTheBaseBeforeEachReduction) {
  Base a = Opened(1000000, {{kCapitalisationClaimed, 80000}, {kFreeIncrease, 500}}, 100000);
  RecalculateBase(a, kCodeShown, kFullYear);
  EXPECT_EQ(Before(a), 1000500);
  EXPECT_EQ(BeforeLevelling(a), 1000500 - 80000 - 100000);
  EXPECT_EQ(a[kBase], 820500);
}

TEST(BaseScreen, CooperativeFiguresOfSectionCO) {
  AdjustmentPass pass{1000, 400, 0, 50, 20};
  Base a;
  a[kCapitalisationApplied] = 7;
  a[kCapitalisationPendingApplied] = 3;
  a[kCooperativeReductionApplied] = 250;
  a[kFreeIncrease] = 90;
  a[kFreeDecrease] = 30;
  a[kSecondIncrease] = 60;
  a[kLimitedDecreaseApplied] = 15;
  Amounts<29> co;
  co[22] = 11;
  co[28] = 12;
  TakeCooperativeFigures(pass, a, co);
  EXPECT_EQ(co[23], 1050);
  EXPECT_EQ(co[24], 430);
  EXPECT_EQ(co[25], 250);
  EXPECT_EQ(co[26], 60);
  EXPECT_EQ(co[27], 45);
  EXPECT_EQ(co[22], 11);
  EXPECT_EQ(co[28], 12);
}

}  // namespace
}  // namespace talvera
