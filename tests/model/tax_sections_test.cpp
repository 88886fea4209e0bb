// The rules that spread applied deductions over their items, the joint
// taxation table, and the base figures of "A6".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/adjustments.h"
#include "model/deductions.h"
#include "model/special_regimes.h"

namespace talvera {
namespace {

std::vector<double> As(const std::vector<Applied>& items, double Applied::*field) {
  std::vector<double> out;
  for (const Applied& x : items) out.push_back(x.*field);
  return out;
}

TEST(RemainingLimit, TheLimitIsUsedUpByTheFirstItems) {
  const auto out = ApplyAgainstRemainingLimit({600, 500, 300}, 1000);
  EXPECT_EQ(As(out, &Applied::a), (std::vector<double>{600, 400, 0}));
  EXPECT_EQ(As(out, &Applied::r), (std::vector<double>{0, 100, 300}));
  const Applied t = TotalOf(out);
  EXPECT_EQ(t.d, 1400);
  EXPECT_EQ(t.a, 1000);
  EXPECT_EQ(t.r, 400);
}

TEST(RemainingLimit, ANegativeLimitAppliesNothing) {
  const auto out = ApplyAgainstRemainingLimit({50.25}, -10);
  EXPECT_EQ(out[0].a, 0);
  EXPECT_EQ(out[0].r, 50.25);
}

TEST(Cumulative, AppliesWhatIsLeftOfTheLimitAndCarriesTheCount) {
  double p = 0;
  const auto first = ApplyCumulatively({300, 300}, 500, &p);
  EXPECT_EQ(As(first, &Applied::a), (std::vector<double>{300, 200}));
  EXPECT_EQ(p, 500);
  const auto second = ApplyCumulatively({100}, 700, &p);  // a second list continues P
  EXPECT_EQ(second[0].a, 100);
  EXPECT_EQ(p, 600);
  const auto over = ApplyCumulatively({100}, 550, &p);  // P already past the limit
  EXPECT_EQ(over[0].a, 0);
  EXPECT_EQ(over[0].r, 100);
}

struct Values : ValueSource {
  std::map<std::pair<std::string, int>, double> v;
  double Value(const SectionValue& x) const override {
    const auto it = v.find({std::string(x.code), x.value});
    return it == v.end() ? 0 : it->second;
  }
};

TEST(JointTable, WithoutPercentagesTheFourthMemberCarriesTheWholeQuota) {
  Values v;
  v.v[{"L5", 4}] = 1000;
  JointTable g;
  EXPECT_TRUE(F_GRUPO11(v, g));
  EXPECT_EQ(g[JointCell(1, 1)], 0);
  EXPECT_EQ(g[JointCell(4, 1)], 1000);
  EXPECT_EQ(g[JointCell(4, 7)], 1000);
  EXPECT_EQ(g[JointCell(4, 12)], 1000);
}

TEST(JointTable, SharesTheQuotaByPercentageAndTakesTheEnteredRows) {
  Values v;
  v.v[{"TR", 9}] = 2500;   // 25.00 %
  v.v[{"TR", 10}] = 1500;  // 15.00 %
  v.v[{"L5", 4}] = 1000;
  v.v[{"L5", 8}] = 90;     // total row 2
  v.v[{"L5", 20}] = 700;   // total row 12
  v.v[{"L6", 2}] = 30;     // member 1 row 2
  v.v[{"L6", 7}] = 5;      // member 1 row 8
  v.v[{"L6", 12}] = 20;    // member 2 row 2
  JointTable g;
  F_GRUPO11(v, g);
  EXPECT_EQ(g[61], 25);
  EXPECT_EQ(g[65], 40);
  EXPECT_EQ(g[JointCell(1, 1)], 625);  // 1000 × 25 / 40
  EXPECT_EQ(g[JointCell(2, 1)], 375);
  EXPECT_EQ(g[JointCell(4, 1)], 0);
  EXPECT_EQ(g[JointCell(1, 7)], 595);
  EXPECT_EQ(g[JointCell(1, 12)], 600);
  EXPECT_EQ(g[JointCell(4, 2)], 40);   // 90 − 30 − 20
  EXPECT_EQ(g[JointCell(4, 7)], -40);
  EXPECT_EQ(g[JointCell(4, 8)], -5);   // 0 − 5
  EXPECT_EQ(g[JointCell(4, 12)], -45) << "row 7 plus rows 8-11, not the total less the others";
}

TEST(BaseFigures, TheBaseBeforeTheReductionsAddsThemBack) {
  Values v;
  v.v[{"A6", 40}] = 1000;
  v.v[{"A6", 4}] = 80;
  v.v[{"A6", 30}] = 20;
  v.v[{"A6", 25}] = 100;
  v.v[{"A6", 9}] = 7;
  v.v[{"A6", 34}] = 3;
  EXPECT_EQ(a6::BaseBeforeReductions().Evaluate(v), 1196);
  EXPECT_EQ(a6::BaseBeforeLevelling().Evaluate(v), 996);
  EXPECT_EQ(a6::CapitalisationReserveApplied().Evaluate(v), 100);
}

}  // namespace
}  // namespace talvera
