// The settlement rules as tables of numbers: rate rules and gross quota,
// quota reductions, payments and result, the split by territory, the
// cooperative split and the volume of operations under joint taxation.
#include "model/settlement_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/special_regime_rules.h"

namespace talvera {
namespace {

SettlementRegime Regime(std::string regime, std::string reduced = "0") {
  SettlementRegime r;
  r.regime = std::move(regime);
  r.reduced_rate = std::move(reduced);
  r.period_start = Date::FromYmd(2016, 1, 1);
  r.period_end = Date::FromYmd(2016, 12, 31);
  return r;
}

// Opens "L1" with `base` and the rate rules, then recalculates.
l1::Values Opened(const SettlementRegime& r, double base, l1::Loading in = {},
                  l1::Values stored = {}) {
  l1::Values v = stored;
  v[l1::kBase] = base;
  l1::ApplyRateRules(v, r, in);
  EXPECT_TRUE(l1::Recalculate(v, r, 0));
  return v;
}

TEST(GrossQuota, GeneralRegimeAtTwentyFivePercent) {
  const l1::Values v = Opened(Regime("0"), 100000);
  EXPECT_EQ(v[l1::kRate], 25);
  EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], 25000.00);
  EXPECT_DOUBLE_EQ(v[l1::kAdjustedQuota], 25000.00);
  EXPECT_DOUBLE_EQ(v[l1::kClosing], 25000.00);
}

TEST(GrossQuota, SplitScaleOverAWholeLeapYear) {
  const SettlementRegime r = Regime("0", "5");
  EXPECT_DOUBLE_EQ(l1::SplitBracket(r), 300000.00);
  const l1::Values v = Opened(r, 400000);
  EXPECT_EQ(v[l1::kRate], 15);  // a new row under the reduced rate
  EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], 65000.00);  // 45,000 + 20,000
  // Below the bracket everything is at 15%.
  EXPECT_DOUBLE_EQ(Opened(r, 200000)[l1::kGrossQuota], 30000.00);
}

TEST(GrossQuota, SplitBracketOfAPeriodEndingOnTheTwentyEighthOfFebruaryCounts365Days) {
  SettlementRegime r = Regime("0", "5");
  r.period_end = Date::FromYmd(2016, 2, 28);  // 59 days
  EXPECT_DOUBLE_EQ(l1::SplitBracket(r), 48493.15);
  const l1::Values v = Opened(r, 100000);
  // 48,493.15 at 15% + 51,506.85 at 20%.
  EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], 17575.34);
  r.period_end = Date::FromYmd(2016, 2, 29);  // 60 days of a 366-day year
  EXPECT_DOUBLE_EQ(l1::SplitBracket(r), 49180.33);
  EXPECT_EQ(l1::SplitBracket(Regime("0", "4")), 0);
}

TEST(GrossQuota, RateRulesInOrder) {
  struct Case {
    const char* regime;
    const char* reduced;
    bool row_existed;
    double stored_rate;
    double rate;
  };
  const Case cases[] = {
      {"1", "5", false, 0, 10},   {"1", "0", true, 30, 10},   {"2", "4", false, 0, 25},
      {"5", "5", false, 0, 1},    {"6", "0", true, 25, 1},    {"0", "0", false, 0, 25},
      {"0", "4", false, 0, 15},   {"0", "0", true, 30, 30},   {"7", "4", true, 20, 15},
      {"8", "5", true, 25, 15},   {"9", "4", true, 30, 30},   {"0", "3", true, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.regime) + "/" + c.reduced);
    l1::Values stored;
    stored[l1::kRate] = c.stored_rate;
    const l1::Values v = Opened(Regime(c.regime, c.reduced), 1000, {.row_existed = c.row_existed},
                                stored);
    EXPECT_EQ(v[l1::kRate], c.rate);
  }
  // Regime "1" at 10% whatever the reduced rate says: no split scale.
  EXPECT_DOUBLE_EQ(Opened(Regime("1", "5"), 400000)[l1::kGrossQuota], 40000.00);
  EXPECT_DOUBLE_EQ(Opened(Regime("6", "5"), 400000)[l1::kGrossQuota], 4000.00);
}

TEST(GrossQuota, ALossMakingCompanyGetsRateAndQuotaZero) {
  l1::Values stored;
  stored[l1::kRate] = 25;
  stored[l1::kGrossQuota] = 99;
  stored[l1::kAddedToQuota] = 0;
  const l1::Values v = Opened(Regime("0"), -5000, {.row_existed = true}, stored);
  EXPECT_EQ(v[l1::kRate], 0);
  EXPECT_EQ(v[l1::kGrossQuota], 0);
  EXPECT_FALSE(std::signbit(v[l1::kGrossQuota]));
  EXPECT_EQ(v[l1::kClosing], 0);
}

TEST(GrossQuota, CooperativeTaxesItsTwoBasesAndKeepsANegativeQuota) {
  SettlementRegime r = Regime("4");
  r.cooperative_rate = 20;
  l1::Values v = Opened(r, 14000, {.cooperative_base = 10000, .extra_cooperative_base = 4000});
  EXPECT_EQ(v[l1::kRate], 20);
  EXPECT_DOUBLE_EQ(v[l1::kCooperativeBase], 10000);
  EXPECT_DOUBLE_EQ(v[l1::kExtraCooperativeBase], 4000);
  EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], 3000.00);  // 2,000 + 1,000
  v = Opened(r, -6000, {.cooperative_base = -10000, .extra_cooperative_base = 4000});
  EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], -1000.00);
  EXPECT_DOUBLE_EQ(v[l1::kAdjustedQuota], -1000.00);
  EXPECT_DOUBLE_EQ(v[l1::kClosing], -1000.00);
}

TEST(GrossQuota, CooperativeCompensatesNegativeQuotasUpToWhatIsPending) {
  SettlementRegime r = Regime("4");
  r.cooperative_rate = 20;
  l1::Values v = Opened(r, 14000, {.cooperative_base = 10000, .extra_cooperative_base = 4000,
                                   .negative_quotas_pending = 5000});
  EXPECT_DOUBLE_EQ(v[l1::kNegativeQuotasToCompensate], 5000);
  EXPECT_DOUBLE_EQ(v[l1::kNegativeQuotasPending], 5000);
  // 3,000 + 500 − 100 + 0 − 0 = 3,400; all of it compensated; then +200 − 50.
  v[l1::kIncreaseBefore] = 500;
  v[l1::kDecreaseBefore] = 100;
  v[l1::kIncreaseAfter] = 200;
  v[l1::kDecreaseAfter] = 50;
  EXPECT_TRUE(l1::Recalculate(v, r, l1::kIncreaseBefore));
  EXPECT_DOUBLE_EQ(v[l1::kNegativeQuotasCompensated], 3400);
  EXPECT_DOUBLE_EQ(v[l1::kAdjustedQuota], 150);
  // A claim within the quota is compensated as claimed.
  v[l1::kNegativeQuotasToCompensate] = 1000;
  EXPECT_TRUE(l1::Recalculate(v, r, l1::kCompensationField));
  EXPECT_DOUBLE_EQ(v[l1::kNegativeQuotasCompensated], 1000);
  EXPECT_DOUBLE_EQ(v[l1::kAdjustedQuota], 2550);
  v[l1::kAddedToQuota] = -50;
  EXPECT_TRUE(l1::Recalculate(v, r, l1::kAddedToQuota));
  EXPECT_DOUBLE_EQ(v[l1::kClosing], 2500);
  // More than pending: put back to the pending amount and refused.
  v[l1::kNegativeQuotasToCompensate] = 6000;
  EXPECT_FALSE(l1::Recalculate(v, r, l1::kCompensationField));
  EXPECT_DOUBLE_EQ(v[l1::kNegativeQuotasToCompensate], 5000);
}

TEST(GrossQuota, NotACooperativeClearsTheCooperativeLines) {
  l1::Values stored;
  for (int n = l1::kIncreaseBefore; n <= l1::kDecreaseAfter; ++n) stored[n] = 7;
  stored[l1::kNegativeQuotasToCompensate] = 9;
  stored[l1::kAddedToQuota] = 100;
  const l1::Values v = Opened(Regime("0"), 1000, {.row_existed = true}, stored);
  for (int n = l1::kIncreaseBefore; n <= l1::kDecreaseAfter; ++n) EXPECT_EQ(v[n], 0) << n;
  EXPECT_EQ(v[l1::kNegativeQuotasToCompensate], 0);
  EXPECT_DOUBLE_EQ(v[l1::kClosing], 0 + 100);  // a row kept at rate 0, plus the amount added
}

SettlementRegime Transparent(std::string type, std::string reduced = "0") {
  SettlementRegime r = Regime("3", std::move(reduced));
  r.transparency = std::move(type);
  r.residents = 60;
  r.non_residents = 30;
  r.unidentified = 10;
  return r;
}

TEST(GrossQuota, TransparencyTypes) {
  struct Case {
    const char* type;
    const char* reduced;
    double base;
    double at_one_percent;
    double rate;
    double quota;
  };
  const Case cases[] = {
      // Members share 90,000 and the unidentified 10,000 at 25%.
      {"1", "0", 100000, 0, 0, 2500.00},
      {"2", "0", 100000, 0, 25, 22500.00 + 2500.00},
      {"2", "3", 100000, 0, 20, 18000.00 + 2500.00},
      {"2", "4", 100000, 0, 15, 13500.00 + 2500.00},
      // Split scale: 360,000 of 400,000, 270,000 of it at 15%.
      {"2", "5", 400000, 0, 15, 40500.00 + 18000.00 + 10000.00},
      {"3", "0", 100000, 0, 25, 7500.00},  // only the non-residents' 30,000
      {"4", "0", 100000, 0, 0, 0},
      // 1% part of 20,000: the members' other 70,000 at 25%.
      {"5", "0", 100000, 20000, 25, 17500.00 + 200.00 + 2500.00},
      // The 1% part covers the members' part: only it and the unidentified.
      {"5", "0", 100000, 95000, 25, 950.00 + 2500.00},
      {"5", "4", 100000, 20000, 15, 10500.00 + 200.00 + 2500.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("type ") + c.type + ", reduced " + c.reduced);
    const SettlementRegime r = Transparent(c.type, c.reduced);
    l1::Values v;
    v[l1::kBase] = c.base;
    l1::ApplyRateRules(v, r, {});
    v[l1::kBaseAtOnePercent] = c.at_one_percent;
    ASSERT_TRUE(l1::Recalculate(v, r, 0));
    EXPECT_EQ(v[l1::kRate], c.rate);
    EXPECT_DOUBLE_EQ(v[l1::kGrossQuota], c.quota);
    if (std::string(c.type) == "4") {
      EXPECT_EQ(v[l1::kResidentMembersBase], 0);
    } else {
      EXPECT_DOUBLE_EQ(v[l1::kResidentMembersBase], c.base * 0.6);
      EXPECT_DOUBLE_EQ(v[l1::kNonResidentMembersBase], c.base * 0.3);
      EXPECT_DOUBLE_EQ(v[l1::kUnidentifiedMembersBase], c.base * 0.1);
    }
  }
}

TEST(GrossQuota, TransparentEntityWithANegativeBaseHasRateAndQuotaZero) {
  l1::Values v;
  v[l1::kBase] = -1000;
  const SettlementRegime r = Transparent("2");
  l1::ApplyRateRules(v, r, {});
  ASSERT_TRUE(l1::Recalculate(v, r, 0));
  EXPECT_EQ(v[l1::kRate], 0);
  EXPECT_DOUBLE_EQ(v[l1::kResidentMembersBase], -600);
  EXPECT_EQ(v[l1::kGrossQuota], 0);
}

TEST(QuotaReductions, LinesAreServedInOrderFromWhatTheQuotaLeaves) {
  l2::Values v;
  v[1] = 1000;
  v[3] = 600;
  v[4] = 700;
  ASSERT_TRUE(l2::Recalculate(v, {}, 1, 3));
  EXPECT_DOUBLE_EQ(v[l2::Applied(3)], 600);
  EXPECT_DOUBLE_EQ(v[l2::Applied(4)], 400);
  EXPECT_EQ(v[l2::kClosing], 0);
  // Leaving line 4 keeps the applied amount of line 3.
  v[4] = 100;
  ASSERT_TRUE(l2::Recalculate(v, {}, 1, 4));
  EXPECT_DOUBLE_EQ(v[l2::Applied(4)], 100);
  EXPECT_DOUBLE_EQ(v[l2::kClosing], 300);
  // A negative amount applies nothing.
  v[5] = -50;
  ASSERT_TRUE(l2::Recalculate(v, {}, 1, 5));
  EXPECT_EQ(v[l2::Applied(5)], 0);
  EXPECT_DOUBLE_EQ(v[l2::kClosing], 300);
}

TEST(QuotaReductions, TransparencyShareAndSummaryCeilings) {
  Amounts<33> summary;
  summary[28] = 400;  // line 9
  summary[31] = 50;   // line 14
  const l2::Ceilings ceilings = l2::CeilingsFrom(summary);
  l2::Values v;
  v[1] = 1000;
  l2::LoadSummaryLines(v, ceilings);
  EXPECT_EQ(v[9], 400);
  EXPECT_EQ(v[14], 50);
  ASSERT_TRUE(l2::Recalculate(v, ceilings, 0.5, 3));
  EXPECT_DOUBLE_EQ(v[l2::Applied(9)], 200);
  EXPECT_DOUBLE_EQ(v[l2::Applied(14)], 25);
  EXPECT_DOUBLE_EQ(v[l2::kClosing], 775);
  v[9] = 500;
  EXPECT_FALSE(l2::Recalculate(v, ceilings, 0.5, 9));
  EXPECT_EQ(v[9], 400);
  v[9] = 300;  // lower is accepted
  EXPECT_TRUE(l2::Recalculate(v, ceilings, 0.5, 9));
  EXPECT_DOUBLE_EQ(v[l2::Applied(9)], 150);
}

TEST(Payments, StateShareUnderJointTaxation) {
  EXPECT_DOUBLE_EQ(l5::StateShare(true, true, 6000), 0.6);
  EXPECT_DOUBLE_EQ(l5::StateShare(true, true, 3333), 0.3333);
  EXPECT_EQ(l5::StateShare(true, false, 6000), 1);
  EXPECT_EQ(l5::StateShare(false, true, 6000), 1);
}

TEST(Payments, ResultsOfBothAdministrations) {
  l5::Values v;
  v[l5::kQuota] = 10500;
  v[2] = 1000;  // times f = 0.5
  v[5] = 1000;
  v[8] = 500;
  v[13] = 10;
  v[16] = 20;
  l5::Recalculate(v, 0.5, 0.6, true, l5::From::kQuota);
  EXPECT_DOUBLE_EQ(v[l5::kStateQuota], 6000);  // (10,500 − 500) × 0.6
  EXPECT_DOUBLE_EQ(v[l5::kOtherQuota], 4000);
  EXPECT_DOUBLE_EQ(v[l5::kStateAfterPayments], 5000);
  EXPECT_DOUBLE_EQ(v[l5::kOtherAfterPayments], 3500);
  EXPECT_DOUBLE_EQ(v[l5::kResult], 5010);
  EXPECT_DOUBLE_EQ(v[l5::kOtherResult], 3520);
  // An addition changes the results only.
  v[14] = 5;
  v[5] = 9999;  // not taken until the payments are recalculated
  l5::Recalculate(v, 0.5, 0.6, true, l5::From::kAdditions);
  EXPECT_DOUBLE_EQ(v[l5::kResult], 5015);
  // Without joint taxation the second column is 0 and the State gets all.
  l5::Recalculate(v, 1, 1, false, l5::From::kQuota);
  EXPECT_DOUBLE_EQ(v[l5::kStateQuota], 9500);
  EXPECT_EQ(v[l5::kOtherQuota], 0);
  EXPECT_DOUBLE_EQ(v[l5::kResult], 9500 - 9999 + 10 + 5);
  EXPECT_EQ(v[l5::kOtherResult], 0);
}

TEST(TerritorySplit, SharesByPercentageWithTheFourthTerritoryAsTheRemainder) {
  tr::Values t;  // percentages × 100
  t[tr::Percentage(1)] = 1000;
  t[tr::Percentage(2)] = 1000;
  t[tr::Percentage(3)] = 1000;
  l5::Values l5;
  l5[l5::kOtherQuota] = 100;
  l5[8] = 30;  // payments of the other administrations
  l5[l5::kOtherResult] = 70;
  JointTable grid;
  grid[2] = 10;  // territory 1's payment (value 2 of "L6")
  l6::Recalculate(grid, t, l5);
  EXPECT_DOUBLE_EQ(grid[61], 10);
  EXPECT_DOUBLE_EQ(grid[65], 30);
  EXPECT_DOUBLE_EQ(grid[1], 33.33);
  EXPECT_DOUBLE_EQ(grid[13], 33.33);
  EXPECT_DOUBLE_EQ(grid[25], 33.33);
  EXPECT_DOUBLE_EQ(grid[37], 0.01);  // the remainder
  EXPECT_DOUBLE_EQ(grid[7], 23.33);  // share − payment
  EXPECT_DOUBLE_EQ(grid[12], 23.33);
  EXPECT_DOUBLE_EQ(grid[38], 20);    // 30 − 10
  EXPECT_DOUBLE_EQ(grid[43], -19.99);
  const l6::Values stored = l6::StoredValues(grid);
  EXPECT_DOUBLE_EQ(stored[1], 33.33);
  EXPECT_DOUBLE_EQ(stored[2], 10);
  EXPECT_DOUBLE_EQ(stored[11], 33.33);
  EXPECT_DOUBLE_EQ(stored[21], 33.33);
}

TEST(TerritorySplit, WithEveryPercentageZeroTheFourthTerritoryTakesEverything) {
  l5::Values l5;
  l5[l5::kOtherQuota] = 4000;
  JointTable grid;
  l6::Recalculate(grid, tr::Values{}, l5);
  EXPECT_EQ(grid[65], 0);
  EXPECT_EQ(grid[1], 0);
  EXPECT_EQ(grid[13], 0);
  EXPECT_EQ(grid[25], 0);
  EXPECT_DOUBLE_EQ(grid[37], 4000);
  EXPECT_DOUBLE_EQ(grid[48], 4000);
}

TEST(TerritorySplit, StoredValuesAreTheEnteredCellsOfTheFirstThreeTerritories) {
  const int expected[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 13, 14, 15, 16, 17,
                          18, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35};
  for (int n = 1; n <= l6::kValues; ++n) EXPECT_EQ(l6::StoredCell(n), expected[n - 1]) << n;
}

TEST(CooperativeSplit, TheUnexplainedResultGoesToTheExtraCooperativeColumn) {
  co::Values v;
  v[1] = 8000;
  v[5] = 1000;
  co::Recalculate(v, 10000, co::Mode::kOpening, 0);
  EXPECT_DOUBLE_EQ(v[co::kCooperativeResult], 8000);
  EXPECT_DOUBLE_EQ(v[co::kUnexplainedResult], 1000);
  EXPECT_DOUBLE_EQ(v[co::kExtraCooperativeResult], 2000);
  EXPECT_FALSE(co::ResultChanged(v, 10000));
  EXPECT_TRUE(co::ResultChanged(v, 10001));
}

TEST(CooperativeSplit, PartsOfTheAdjustmentTotalsAndTheTwoBases) {
  co::Values v;
  v[1] = 8000;
  v[2] = 1000;
  v[28] = 500;
  v[5] = 3000;
  v[23] = 1000;  // increases
  v[24] = 400;   // decreases
  v[25] = 200;   // cooperative reduction
  v[26] = 50;    // free adjustments
  v[27] = 80;
  v[10] = 300;
  co::Recalculate(v, 9500, co::Mode::kOpening, 0);
  EXPECT_DOUBLE_EQ(v[9], 6500);
  EXPECT_DOUBLE_EQ(v[15], 3000);
  EXPECT_EQ(v[8], 0);
  EXPECT_DOUBLE_EQ(v[co::kFreeAdjustmentsPart], 50);
  EXPECT_DOUBLE_EQ(v[16], 700);
  EXPECT_DOUBLE_EQ(v[17], 400);
  EXPECT_DOUBLE_EQ(v[18], 200);
  EXPECT_DOUBLE_EQ(v[20], 80);
  EXPECT_DOUBLE_EQ(v[co::kCooperativeBase], 6500 + 300 + 50);
  EXPECT_DOUBLE_EQ(v[co::kExtraCooperativeBase], 3000 + 700 - 400 - 200 + 80);
  // Mode 2 recomputes the part of the row edited only.
  v[11] = 100;
  v[12] = 50;
  co::Recalculate(v, 9500, co::Mode::kParts, 11);
  EXPECT_DOUBLE_EQ(v[17], 300);
  EXPECT_DOUBLE_EQ(v[18], 200);  // row 14 not left yet
  EXPECT_DOUBLE_EQ(v[co::kCooperativeBase], 6500 + 300 - 100 - 50 + 50);
}

TEST(JointTaxation, PercentagesOfTheTerritoriesAndOfThisAdministration) {
  tr::Values v;
  v[tr::kVolume] = 110000;
  v[tr::kSubtracted] = 10000;
  v[tr::Volume(1)] = 25000;
  v[tr::Volume(2)] = 15000;
  tr::Recalculate(v, tr::Mode::kTotal, 0);
  EXPECT_DOUBLE_EQ(v[tr::kTotalVolume], 100000);
  EXPECT_DOUBLE_EQ(v[tr::Percentage(1)], 25.00);
  EXPECT_DOUBLE_EQ(v[tr::Percentage(2)], 15.00);
  EXPECT_DOUBLE_EQ(v[tr::kLeftToThisAdministration], 60000);
  EXPECT_DOUBLE_EQ(v[tr::kThisAdministrationPercentage], 60.00);
  const tr::Values stored = tr::Stored(v);
  EXPECT_EQ(stored[tr::Percentage(1)], 2500);
  EXPECT_EQ(stored[tr::Percentage(2)], 1500);
  EXPECT_EQ(stored[tr::kThisAdministrationPercentage], 6000);
  EXPECT_EQ(stored[tr::kTotalVolume], 100000);
  EXPECT_EQ(tr::Opened(stored), v);
  // A territory edited: only its own percentage.
  v[tr::Volume(3)] = 12346;
  v[tr::Volume(1)] = 0;
  tr::Recalculate(v, tr::Mode::kTerritory, 3);
  EXPECT_DOUBLE_EQ(v[tr::Percentage(3)], 12.35);
  EXPECT_DOUBLE_EQ(v[tr::Percentage(1)], 25.00);
}

TEST(JointTaxation, ATotalOfZeroLeavesEverythingToThisAdministration) {
  tr::Values v;
  v[tr::Volume(1)] = 500;
  tr::Recalculate(v, tr::Mode::kTotal, 0);
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(v[tr::Percentage(t)], 0) << t;
  EXPECT_EQ(v[tr::kThisAdministrationPercentage], 100);
  EXPECT_EQ(tr::Stored(v)[tr::kThisAdministrationPercentage], 10000);
}

// The members of a transparent entity: 60 % and 30 % leave 10 % and, with a
// base of 1,000, 100.00 to members not identified; a list that reaches 100 %
// leaves nothing even when the shares' rounding does; shares are rounded.
TEST(TransparencyMembers, WhatTheListLeavesBelongsToMembersNotIdentified) {
  const struct {
    double base;
    std::vector<double> percentages;
    double percentage_left, share_left;
  } cases[] = {
      {1000, {60, 30}, 10, 100},
      {1000, {60, 40}, 0, 0},
      {100, {33.3333, 33.3333, 33.3334}, 0, 0},
      {100, {33.33333, 33.33333}, 33.3334, 33.34},  // each rounded to 4 decimals first
      {-500, {50}, 50, -250},
      {1000, {}, 100, 1000},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(t1::UnidentifiedPercentage(c.percentages), c.percentage_left) << c.base;
    EXPECT_DOUBLE_EQ(t1::UnidentifiedShare(c.base, c.percentages), c.share_left) << c.base;
  }
  EXPECT_DOUBLE_EQ(t1::Share(1234.56, 12.5), 154.32);
  EXPECT_DOUBLE_EQ(t1::Share(100000, 12.34564), 12345.60);  // 12.3456 %
}

}  // namespace
}  // namespace talvera
