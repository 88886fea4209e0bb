// The money rules of the balance sheet, the profit and loss account, the
// distribution and the statement of changes in equity, as pure functions
// over arrays: no console, no files.
#include <gtest/gtest.h>

#include "model/balance.h"
#include "model/declaration.h"
#include "model/equity_changes.h"
#include "model/profit_loss.h"

namespace talvera {
namespace {

TEST(BalanceModel, TotalsAndTheDifference) {
  const struct {
    const char* what;
    std::vector<std::pair<int, double>> assets, equity;
    double total_assets, total_equity, difference;
  } cases[] = {
      {"empty", {}, {}, 0, 0, 0},
      {"balanced", {{1, 1000}, {21, 500}}, {{1, 1200}, {2, -200}, {32, 500}}, 1500, 1500, 0},
      {"unbalanced", {{1, 1000}}, {{1, 300}}, 1000, 300, 700},
      {"rounded terms", {{3, 0.005}, {4, 0.005}}, {{10, 0.004}}, 0.02, 0, 0.02},
      {"negative difference", {{11, 10}}, {{23, 10.5}}, 10, 10.5, -0.5},
  };
  for (const auto& c : cases) {
    bal::Assets a;
    bal::EquityAndLiabilities e;
    for (auto [n, v] : c.assets) a[n] = v;
    for (auto [n, v] : c.equity) e[n] = v;
    EXPECT_EQ(bal::TotalAssets(a), c.total_assets) << c.what;
    EXPECT_EQ(bal::TotalEquityAndLiabilities(e), c.total_equity) << c.what;
    EXPECT_EQ(bal::Difference(a, e), c.difference) << c.what;
    BoundArrays year{{bal::kAssets2015, a}, {bal::kEquity2015, e}};
    EXPECT_EQ(bal::DifferenceFigure(bal::kAssets2015, bal::kEquity2015).Evaluate(year),
              c.difference)
        << c.what << ": the figure";
  }
}

// Every group of the model over lines holding 2^(n-1) cents: the sum names
// exactly the lines of its range.
TEST(BalanceModel, GroupsSumTheirLines) {
  bal::EquityAndLiabilities e;
  for (int n = 1; n <= bal::kEquityLines; ++n) e[n] = static_cast<double>(1LL << (n - 1)) / 100;
  auto cents = [&](Range r) { return static_cast<long long>(SumOfRounded(e, r) * 100 + 0.5); };
  auto bits = [](int from, int to) { return (1LL << to) - (1LL << (from - 1)); };
  EXPECT_EQ(cents(bal::kEquity), bits(1, 13));
  EXPECT_EQ(cents(bal::kOwnFunds), bits(1, 11));
  EXPECT_EQ(cents(bal::kCapital), bits(1, 2));
  EXPECT_EQ(cents(bal::kReserves), bits(4, 6));
  EXPECT_EQ(cents(bal::kNonCurrentLiabilities), bits(14, 22));
  EXPECT_EQ(cents(bal::kLongTermDebts), bits(15, 17));
  EXPECT_EQ(cents(bal::kCurrentLiabilities), bits(23, 32));
  EXPECT_EQ(cents(bal::kShortTermDebts), bits(24, 26));
  EXPECT_EQ(cents(bal::kTradeCreditors), bits(28, 30));
  EXPECT_EQ(cents(bal::kTotalEquityAndLiabilities), bits(1, 32));
  EXPECT_EQ(cents(bal::kNonCurrentAssets), bits(1, 10));
  EXPECT_EQ(cents(bal::kCurrentAssets), bits(11, 21));
  EXPECT_EQ(cents(bal::kTradeReceivables), bits(12, 15));
  EXPECT_EQ(cents(bal::kCustomers), bits(12, 13));
}

TEST(AccountModel, TheResultOfTheYearGoesToTheBalanceAndTheDistribution) {
  const struct {
    const char* what;
    std::vector<std::pair<int, double>> account, distribution;
    double result, remainder;
  } cases[] = {
      {"a profit", {{1, 1000}, {4, -300}}, {{2, 100}, {4, 30}, {5, -10}}, 700, 780},
      {"a loss, not limited to 0", {{1, 100}, {50, -400}}, {{4, 300}}, -300, -600},
      {"income tax enters the result", {{50, -0.005}}, {}, -0.01, -0.01},
      {"nothing", {}, {{1, 999}, {12, 5}}, 0, 0},
  };
  for (const auto& c : cases) {
    pe::Account account;
    pe::Distribution dist;
    bal::EquityAndLiabilities equity;
    for (auto [n, v] : c.account) account[n] = v;
    for (auto [n, v] : c.distribution) dist[n] = v;
    EXPECT_EQ(pe::ResultOfTheYear(account), c.result) << c.what;
    pe::TakeResultOfTheYear(account, equity, dist);
    EXPECT_EQ(equity[bal::kResultOfYear], c.result) << c.what;
    EXPECT_EQ(dist[pe::kResult], c.result) << c.what;
    EXPECT_EQ(dist[pe::kRemainder], c.remainder) << c.what;
  }
}

TEST(AccountModel, TakeResultsOfTheYearTakesBothYears) {
  Declaration d;
  d.A_RESU1[1] = 10;
  d.A_RESU2[2] = 20;
  d.A_DIST2[4] = 5;
  TakeResultsOfTheYear(d);
  EXPECT_EQ(d.A_PASI1[10], 10);
  EXPECT_EQ(d.A_DIST1[1], 10);
  EXPECT_EQ(d.A_DIST1[12], 10);
  EXPECT_EQ(d.A_PASI2[10], 20);
  EXPECT_EQ(d.A_DIST2[12], 15);
}

TEST(AccountModel, TheDistributionShownCountsNegativesAsZero) {
  const struct {
    const char* what;
    std::vector<std::pair<int, double>> distribution;
    double base, applied, remainder, total;
  } cases[] = {
      {"a profit partly applied",
       {{1, 500}, {2, 100}, {3, -50}, {4, 200}, {5, -60}},
       600,
       200,
       400,
       600},
      {"a loss", {{1, -80}, {4, 25}}, 0, 25, 0, 25},
      {"applications above the base", {{1, 100}, {11, 300}}, 100, 300, 0, 300},
      {"element 12 and 13 take no part", {{12, 7}, {13, 9}}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    pe::Distribution dist;
    for (auto [n, v] : c.distribution) dist[n] = v;
    const pe::DistributionTotals t = pe::ShownDistribution(dist);
    EXPECT_EQ(t.base, c.base) << c.what;
    EXPECT_EQ(t.applied, c.applied) << c.what;
    EXPECT_EQ(t.remainder, c.remainder) << c.what;
    EXPECT_EQ(t.total, c.total) << c.what;
  }
}

TEST(EquityModel, ElementsAreStoredInFourRows) {
  const struct {
    int index;
    int row, value;
  } cases[] = {{1, 1, 1},   {60, 1, 60},  {61, 2, 1},  {110, 2, 50},
               {111, 3, 1}, {170, 3, 60}, {171, 4, 1}, {220, 4, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(ec::ElementValue(c.index), (SectionValue{"EC", c.row, c.value})) << c.index;
  }
  EXPECT_EQ(CambiIndex(1, 1, 1), 1);
  EXPECT_EQ(CambiIndex(1, 11, 10), 110);
  EXPECT_EQ(CambiIndex(2, 1, 1), 111);
  EXPECT_EQ(CambiIndex(2, 11, 10), 220);
}

// Movement rows of component 1 hold 1, 2, 4 ... 512; component 11 row r
// holds 1000 r; the other components row r hold 0.01.
ChangesInEquity Sample(int half) {
  ChangesInEquity a;
  for (int r = 1; r <= 10; ++r) {
    a[CambiIndex(half, 1, r)] = 1 << (r - 1);
    a[CambiIndex(half, 11, r)] = 1000 * r;
    for (int k = 2; k <= 10; ++k) a[CambiIndex(half, k, r)] = 0.01;
  }
  return a;
}

TEST(EquityModel, SumsOfMovementRowsAndRowTotals) {
  for (int half : {1, 2}) {
    const ChangesInEquity a = Sample(half);
    EXPECT_EQ(ec::ComponentSum(a, half, 1, ec::kOpening), 7);
    EXPECT_EQ(ec::ComponentSum(a, half, 1, ec::kPartnerCapital), 48);
    EXPECT_EQ(ec::ComponentSum(a, half, 1, ec::kOtherPartners), 448);
    EXPECT_EQ(ec::ComponentSum(a, half, 1, ec::kClosing), 1023);
    EXPECT_EQ(ec::ComponentSum(a, 3 - half, 1, ec::kClosing), 0) << "the other half";
    EXPECT_EQ(ec::RowTotal(a, half, 4), 8 + 4000 + 0.09);
    EXPECT_EQ(ec::TotalsSum(a, half, ec::kOpening), 7 + 6000 + 0.27);
    EXPECT_EQ(ec::TotalsSum(a, half, ec::kClosing), 1023 + 55000 + 0.9);
  }
}

TEST(EquityModel, BlocksShowThreeComponentsOrTheRowTotals) {
  const ChangesInEquity a = Sample(2);
  EXPECT_EQ(ec::Component(2, 1), 4);
  EXPECT_EQ(ec::Component(4, 2), 11);
  EXPECT_EQ(ec::BlockComponents(1).to, 3);
  EXPECT_EQ(ec::BlockComponents(4).from, 10);
  EXPECT_EQ(ec::BlockComponents(4).to, 11);
  EXPECT_EQ(ec::ColumnValue(a, 1, 1, 2, 10), 512);
  EXPECT_EQ(ec::ColumnValue(a, 4, 2, 2, 10), 10000) << "component 11";
  EXPECT_EQ(ec::ColumnValue(a, 4, 3, 2, 4), ec::RowTotal(a, 2, 4)) << "the totals column";
  EXPECT_EQ(ec::ColumnSum(a, 4, 3, 2, ec::kClosing), ec::TotalsSum(a, 2, ec::kClosing));
  EXPECT_EQ(ec::ColumnSum(a, 3, 3, 2, ec::kOpening), 0.03) << "component 9";
}

TEST(EquityModel, AcceptingAFirstHalfCarriesTheClosingBalances) {
  ChangesInEquity a = Sample(1);
  a[CambiIndex(2, 1, 1)] = 999;
  a[CambiIndex(2, 4, 1)] = 888;
  ec::CarryClosingBalances(a, {1, 3});
  EXPECT_EQ(a[CambiIndex(2, 1, 1)], 1023);
  EXPECT_EQ(a[CambiIndex(2, 2, 1)], 0.1);
  EXPECT_EQ(a[CambiIndex(2, 4, 1)], 888) << "not a component of the block";
  ec::CarryClosingBalances(a, {10, 11});
  EXPECT_EQ(a[CambiIndex(2, 11, 1)], 55000);
  EXPECT_EQ(a[CambiIndex(1, 11, 1)], 1000) << "the first half unchanged";
}

}  // namespace
}  // namespace talvera
