// The limits of the deduction families, the order they are served from the
// quota and the distribution of what they got over their lines, as pure
// functions over arrays.
#include "model/quota_deductions.h"

#include <gtest/gtest.h>

namespace talvera {
namespace {

using l4::LineOf;

// The limits of lines 2-9 as the settlement starts them: the amounts.
l4::Lines LimitsFrom(const l4::Values& l4) {
  l4::Lines limits;
  for (int i = 1; i <= l4::kLines; ++i) limits[i] = l4[i + 1];
  return limits;
}

TEST(QuotaDeductions, FirstFamilyIsLimitedToAQuarterOfTheQuota) {
  Summary s;
  s[sum::kFirstFamily] = 30000;
  const struct {
    double quota, limit;
  } cases[] = {{100000, 25000}, {0, 0}, {200000, 30000}, {100000.03, 25000.01}};
  for (const auto& c : cases) {
    l4::Values l4;
    l4[l4::kQuota] = c.quota;
    l4[l4::kFirstFamily] = 30000;
    l4::Lines limits = LimitsFrom(l4);
    LimitDeductions(s, {c.quota, 1}, limits);
    EXPECT_EQ(limits[LineOf(l4::kFirstFamily)], c.limit) << c.quota;
    EXPECT_EQ(ApplyDeductions(l4, limits), c.limit) << c.quota;
    EXPECT_EQ(l4[l4::Applied(l4::kFirstFamily)], c.limit) << c.quota;
  }
}

// Q = 10,000, line 2 = 6,000 leaves 4,000; line 3 (2,000) is served first,
// then line 8 (5,000, lowered to the 2,000 left), then line 7 finds nothing.
TEST(QuotaDeductions, LinesAreServedInTheOrder3875476) {
  l4::Values l4;
  l4[l4::kQuota] = 10000;
  l4[l4::kSubtractedWithoutLimit] = 6000;
  l4[l4::kFirstFamily] = 2000;
  l4[l4::kSixthFamily] = 5000;
  l4[l4::kSecondFamily] = 2500;
  l4::Lines limits = LimitsFrom(l4);  // each within its limit
  EXPECT_EQ(ApplyDeductions(l4, limits), 4000);
  EXPECT_EQ(l4[13], 2000);
  EXPECT_EQ(l4[18], 2000);
  EXPECT_EQ(l4[17], 0);

  // With everything available the order is 3, 8, 7, 5, 4, 6: a quota of
  // 100 shared by six lines of 30.
  l4::Values all;
  all[l4::kQuota] = 100;
  for (int line = 3; line <= 8; ++line) all[line] = 30;
  limits = LimitsFrom(all);
  EXPECT_EQ(ApplyDeductions(all, limits), 100);
  EXPECT_EQ(all[13], 30);  // line 3
  EXPECT_EQ(all[18], 30);  // line 8
  EXPECT_EQ(all[17], 30);  // line 7
  EXPECT_EQ(all[15], 10);  // line 5
  EXPECT_EQ(all[14], 0);   // line 4
  EXPECT_EQ(all[16], 0);   // line 6
}

TEST(QuotaDeductions, AppliedAmountsAreHeldToTheirLimits) {
  l4::Values l4;
  l4[l4::kQuota] = 1000;
  l4[l4::kSecondSubtractedWithoutLimit] = 100;
  l4[l4::kFourthFamily] = 500;
  l4[l4::kThirdFamily] = -50;  // a negative amount never raises the quota
  l4::Lines limits = LimitsFrom(l4);
  limits[LineOf(l4::kFourthFamily)] = 300;
  EXPECT_EQ(ApplyDeductions(l4, limits), 300);
  EXPECT_EQ(l4[14], 300);
  EXPECT_EQ(l4[16], 0);
  EXPECT_EQ(l4[19], 100) << "value 19 is line 9";

  l4::Values loss;  // lines 2 and 9 above the quota: nothing is left
  loss[l4::kQuota] = 100;
  loss[l4::kSubtractedWithoutLimit] = 150;
  loss[l4::kFirstFamily] = 10;
  EXPECT_EQ(ApplyDeductions(loss, LimitsFrom(loss)), 0);
}

TEST(QuotaDeductions, SecondFamilyRateAndLimit) {
  Summary s;
  s[sum::kSecondFamilyD1] = 20000;
  s[sum::kSecondFamilyD2] = 15000;
  // No raising amount: 25% of 100,000; "D1" first up to it, then "D2".
  l4::Lines limits;
  LimitDeductions(s, {100000, 1}, limits);
  EXPECT_EQ(limits[LineOf(l4::kSecondFamily)], 25000);
  // Raising amount above 10% of the quota: 50%.
  s[sum::kSecondRaising] = 10000.01;
  EXPECT_EQ(SecondFamilyRate(s, {100000, 1}), 0.50);
  LimitDeductions(s, {100000, 1}, limits);
  EXPECT_EQ(limits[LineOf(l4::kSecondFamily)], 35000);
  // Exactly 10% does not raise it.
  s[sum::kSecondRaising] = 10000;
  EXPECT_EQ(SecondFamilyRate(s, {100000, 1}), 0.25);
  // A transparent entity's share scales the amounts and the raising test.
  s[sum::kSecondRaising] = 15000;
  EXPECT_EQ(SecondFamilyRate(s, {100000, 0.5}), 0.25);
  LimitDeductions(s, {100000, 0.5}, limits);
  EXPECT_EQ(limits[LineOf(l4::kSecondFamily)], 17500);
}

TEST(QuotaDeductions, OtherFamiliesLimits) {
  Summary s;
  s[sum::kThirdFamily] = 1001;
  s[sum::kFourthFamily] = 700;
  l4::Values l4;
  l4[l4::kSubtractedWithoutLimit] = 11;
  l4[l4::kFifthFamily] = 22;
  l4[l4::kSecondSubtractedWithoutLimit] = 33;
  l4::Lines limits = LimitsFrom(l4);
  LimitDeductions(s, {10, 0.25}, limits);
  EXPECT_EQ(limits[LineOf(l4::kThirdFamily)], 250.25) << "no percentage limit";
  EXPECT_EQ(limits[LineOf(l4::kFourthFamily)], 700) << "no percentage limit, no share";
  EXPECT_EQ(limits[LineOf(l4::kSubtractedWithoutLimit)], 11);
  EXPECT_EQ(limits[LineOf(l4::kFifthFamily)], 22);
  EXPECT_EQ(limits[LineOf(l4::kSecondSubtractedWithoutLimit)], 33);
}

// "D4": lines 1-6 each and together at most half the quota, line 7 at
// most 60% (90% raised), lines 8-22 as one amount at most half.
TEST(QuotaDeductions, SixthFamilyLimit) {
  Summary s;
  s[sum::kSixthIndividual] = 40000;      // line 1
  s[sum::kSixthIndividual + 1] = 30000;  // line 2
  s[sum::kSixthRaisedLine] = 80000;
  s[sum::kSixthGroup] = 70000;
  const QuotaShare q{100000, 1};
  SixthFamilyLimits parts = SixthFamilyLimitsOf(s, q);
  EXPECT_EQ(parts.each_line, 50000);
  EXPECT_EQ(parts.line7, 60000);
  EXPECT_EQ(parts.group, 50000);
  l4::Lines limits;
  LimitDeductions(s, q, limits);
  EXPECT_EQ(limits[LineOf(l4::kSixthFamily)], 50000 + 60000 + 50000);

  s[sum::kSixthRaising] = 10001;
  EXPECT_EQ(SixthFamilyLimitsOf(s, q).line7, 80000);
  EXPECT_EQ(SixthFamilyLimitsOf(s, {100000, 0.5}).line7, 40000) << "10% of Q not exceeded";
}

TEST(QuotaDeductions, TransparencyShare) {
  Declaration d;
  d.M_NORETRAN = 37.456;
  EXPECT_EQ(TransparencyShare(d), 1);
  d.M_REGTRIBU = "3";
  d.M_TIPOTRAN = "2";
  EXPECT_EQ(TransparencyShare(d), 1);
  d.M_TIPOTRAN = "3";
  EXPECT_EQ(TransparencyShare(d), 0.37);
}

// The second family is spread oldest first over "D1" 9-32 and then "D2"
// 1-51 under one cumulative cap of the quota.
TEST(QuotaDeductions, DistributionOfTheSecondFamilyCrossesBothSections) {
  d1::Values d1;
  d2::Values d2;
  d3::Values d3;
  d4::Values d4;
  d1[9] = 10000;
  d1[20] = -300;  // not positive: takes nothing
  d1[32] = 8000;
  d2[1] = 12000;
  d2[51] = 5000;
  Summary s;
  RefreshSummary(1, d1, s);
  RefreshSummary(2, d2, s);
  l4::Values l4;
  l4[l4::kQuota] = 100000;
  l4[l4::Applied(l4::kSecondFamily)] = 25000;
  DistributeDeductions(l4, s, {100000, 1}, {d1, d2, d3, d4});
  EXPECT_EQ(d1[d1::kAppliedSecondFamily], 18000);
  EXPECT_EQ(d2[d2::kAppliedSecondFamily], 25000) << "both sections together";

  // An applied amount above the cap (25% of 60,000) is spread only up to it.
  l4[l4::Applied(l4::kSecondFamily)] = 40000;
  DistributeDeductions(l4, s, {60000, 1}, {d1, d2, d3, d4});
  EXPECT_EQ(d1[d1::kAppliedSecondFamily], 15000);
  EXPECT_EQ(d2[d2::kAppliedSecondFamily], 15000);

  // The raising amount of "D2" lifts the cap to 50%.
  d2[d2::kRaisesLimit] = 7000;
  RefreshSummary(2, d2, s);
  DistributeDeductions(l4, s, {60000, 1}, {d1, d2, d3, d4});
  EXPECT_EQ(d1[d1::kAppliedSecondFamily], 18000);
  EXPECT_EQ(d2[d2::kAppliedSecondFamily], 30000);
}

TEST(QuotaDeductions, DistributionOfTheOtherFamilies) {
  d1::Values d1;
  d2::Values d2;
  d3::Values d3;
  d4::Values d4;
  d1[d1::kAppliedOfValue1] = 99;
  d1[2] = 500;
  d1[3] = 700;
  d1[8] = 100;
  d3[1] = 40;
  d3[2] = 80;
  d3[12] = 5;
  d3[14] = 10;
  d3[27] = 20;
  d4[1] = 30000;
  d4[2] = 30000;
  d4[7] = 70000;
  d4[8] = 20000;
  d4[22] = 40000;
  d4[23] = 123;  // not a line: untouched
  Summary s;
  RefreshSummary(1, d1, s);
  RefreshSummary(2, d2, s);
  RefreshSummary(3, d3, s);
  RefreshSummary(4, d4, s);
  l4::Values l4;
  l4[l4::kQuota] = 100000;
  l4[13] = 1000;    // first family
  l4[14] = 100;     // fourth
  l4[15] = 25;      // fifth
  l4[18] = 150000;  // sixth
  DistributeDeductions(l4, s, {100000, 1}, {d1, d2, d3, d4});
  EXPECT_EQ(d1[d1::kAppliedOfValue1], 0);
  EXPECT_EQ(d1[d1::kAppliedFirstFamily], 1000);
  EXPECT_EQ(d3[31], 40);
  EXPECT_EQ(d3[32], 60);
  EXPECT_EQ(d3[42], 0);
  EXPECT_EQ(d3[44], 10);
  EXPECT_EQ(d3[57], 15);
  // Lines 1-6 together at most 50,000; line 7 at most 60,000; the group
  // takes what is left of the 150,000 (40,000, under its own 50,000).
  EXPECT_EQ(d4[25], 30000);
  EXPECT_EQ(d4[26], 20000);
  EXPECT_EQ(d4[27], 0);
  EXPECT_EQ(d4[31], 60000);
  EXPECT_EQ(d4[d4::kAppliedGroup], 40000);
  EXPECT_EQ(d4[23], 123);
}

}  // namespace
}  // namespace talvera
