// The sum rules of amounts: each term rounded, the total rounded; one
// rounding of a plain sum; negatives counted as 0.
#include "model/amounts.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

TEST(SumRules, SumOfRoundedRoundsEachTermAndTheTotal) {
  Amounts<4> a;
  a[1] = 0.005;   // 0.01
  a[2] = 0.005;   // 0.01
  a[3] = -0.004;  // 0
  a[4] = 1e6 + 0.1;
  EXPECT_EQ(SumOfRounded(a, {1, 3}), 0.02);
  EXPECT_EQ(SumOfRounded(a, {2, 2}), 0.01);
  EXPECT_EQ(SumOfRounded(a, {1, 4}), 1000000.12);
  EXPECT_EQ(SumOfRounded(a), 1000000.12);
  EXPECT_EQ(SumOfRounded({0.1, 0.2}), 0.3) << "never 0.30000000000000004";
  EXPECT_EQ(SumOfRounded({}), 0);
}

TEST(SumRules, RoundedSumRoundsOnlyThePlainSum) {
  EXPECT_EQ(RoundedSum({0.005, 0.005}), 0.01);
  EXPECT_EQ(SumOfRounded({0.005, 0.005}), 0.02);
  Amounts<3> a;
  a[1] = 0.004;
  a[2] = 0.004;
  a[3] = 10;
  EXPECT_EQ(RoundedSum(a, {1, 2}), 0.01);
  EXPECT_EQ(SumOfRounded(a, {1, 2}), 0);
}

TEST(SumRules, SumOfPositivesCountsNegativesAsZero) {
  Amounts<4> a;
  a[1] = 100;
  a[2] = -50;
  a[3] = 0.125;  // 0.13
  a[4] = -0.004;
  EXPECT_EQ(SumOfPositives(a, {1, 4}), 100.13);
  EXPECT_EQ(SumOfPositives(a, {2, 2}), 0);
  EXPECT_EQ(Positive(-3), 0);
  EXPECT_EQ(Positive(3), 3);
}

TEST(SumRules, ViewsAreOneBasedAndSlicesRenumber) {
  Amounts<6> a;
  for (int n = 1; n <= 6; ++n) a[n] = n;
  const AmountsRef all(a);
  EXPECT_EQ(all.size(), 6);
  const AmountsRef tail = all.Slice(4, 3);
  EXPECT_EQ(tail[1], 4);
  tail[3] = 60;
  EXPECT_EQ(a[6], 60);
  const AmountsView first(a, 2);
  EXPECT_EQ(SumOfRounded(first), 3);
  Amounts<3> b;
  CopyAmounts(a, b);
  EXPECT_EQ(b[3], 3);
}

}  // namespace
}  // namespace talvera
