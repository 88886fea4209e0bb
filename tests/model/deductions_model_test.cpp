// The deduction sections as pure functions: the derived values of "D2" and
// "D5", the summary A_DEDUC and the page flags a save raises.
#include "model/deductions.h"

#include <gtest/gtest.h>

#include "model/declaration.h"

namespace talvera {
namespace {

TEST(DeductionsModel, ThirdFamilyIsEightyPercent) {
  d2::Values d2;
  d2[54] = 1234.57;
  d2[55] = 0.03;  // 20% is 0.006, rounded to 0.01
  d2[61] = -100;
  d2[63] = 55;    // derived: recomputed
  d2[62] = 77;    // written by the distribution: untouched
  d2::RecalculateThirdFamily(d2);
  EXPECT_EQ(d2[63], 987.66);
  EXPECT_EQ(d2[64], 0.02);
  EXPECT_EQ(d2[70], -80);
  EXPECT_EQ(d2[65], 0);
  EXPECT_EQ(d2[62], 77);
}

TEST(DeductionsModel, PendingLossesTotal) {
  d5::Values d5;
  for (int n = 1; n <= 21; ++n) d5[n] = n * 1000 + 0.004;
  d5::RecalculatePending(d5, /*cooperative=*/false);
  EXPECT_EQ(d5[d5::kTotal], 210000) << "values 1-20, each rounded";
  EXPECT_EQ(d5[d5::kCooperativeTotal], 0);
  d5::RecalculatePending(d5, /*cooperative=*/true);
  EXPECT_EQ(d5[d5::kCooperativeTotal], 153000) << "values 1-17";
}

TEST(DeductionsModel, RemainderOfALineOfD6) {
  d6::Values d6;
  d6[15] = 1000;
  d6[20] = 300.004;
  d6[25] = 100;
  BoundArrays row{{d6::kRow, d6}};
  EXPECT_EQ(d6::RemainderFigure(15).Evaluate(row), 600);
  EXPECT_EQ(d6::RemainderFigure(16).Evaluate(row), 0);
}

// Every element of the summary from a value that only it reads.
TEST(DeductionsModel, SummaryOfEachSection) {
  Summary t;
  t.Fill(-1);
  d1::Values d1;
  d1[1] = 1;
  d1[2] = 2;
  d1[8] = 8;
  d1[9] = 9;
  d1[32] = 32;
  d1[33] = d1[34] = d1[35] = 1000;  // applied amounts: not in the summary
  RefreshSummary(1, d1, t);
  EXPECT_EQ(t[1], 1);
  EXPECT_EQ(t[2], 10);
  EXPECT_EQ(t[3], 41);
  EXPECT_EQ(t[4], 0);

  d2::Values d2;
  d2[1] = 1;
  d2[51] = 51;
  d2[52] = 1000;
  d2[53] = 53;
  d2[62] = 1000;
  d2[63] = 63;
  d2[70] = 70;
  RefreshSummary(2, d2, t);
  EXPECT_EQ(t[5], 133);
  EXPECT_EQ(t[6], 52);
  EXPECT_EQ(t[7], 53);

  d3::Values d3;
  d3[1] = 1;
  d3[12] = 12;
  d3[13] = 1000;
  d3[14] = 14;
  d3[27] = 27;
  d3[31] = 1000;
  RefreshSummary(3, d3, t);
  EXPECT_EQ(t[8], 13);
  EXPECT_EQ(t[24], 41);

  d4::Values d4;
  for (int n = 1; n <= 7; ++n) d4[n] = n;
  d4[8] = 8;
  d4[22] = 22;
  d4[23] = 1000;
  d4[24] = 24;
  d4[31] = 1000;
  RefreshSummary(4, d4, t);
  EXPECT_EQ(t[10], 24);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(t[10 + n], n) << n;
  EXPECT_EQ(t[18], 30) << "lines 8-22: line 7 stays on its own";

  d7::Values d7;
  d7[11] = 1000;
  d7[12] = 12;
  d7[18] = 18;
  d7[43] = 43;
  d7[46] = 46;
  d7[47] = 47;
  RefreshSummary(7, d7, t);
  EXPECT_EQ(t[28], 30);
  EXPECT_EQ(t[32], 93);
  EXPECT_EQ(t[33], 43);

  d8::Values d8;
  d8[13] = 13;
  d8[14] = 14;
  d8[15] = 15;
  d8[24] = 24;
  d8[25] = 25;
  d8[26] = 26;
  d8[1] = 1000;
  RefreshSummary(8, d8, t);
  EXPECT_EQ(t[29], 39);
  EXPECT_EQ(t[30], 51);
  EXPECT_EQ(t[31], 27);

  d5::Values d5;
  d5[1] = 5;
  RefreshSummary(5, d5, t);
  RefreshSummary(6, d5, t);
  for (int n : {9, 19, 20, 21, 22, 23, 25, 26, 27}) EXPECT_EQ(t[n], -1) << n << " is not fed";
}

TEST(DeductionsModel, FlagsRaisedBySave) {
  auto raised = [](const DeductionFlags& f) {
    std::string s;
    for (int k = 1; k <= 7; ++k) s += f[k] ? char('0' + k) : '.';
    return s;
  };
  d1::Values d1;
  EXPECT_EQ(raised(FlagsRaisedBySave(1, d1, false)), ".......");
  d1[2] = 5;
  EXPECT_EQ(raised(FlagsRaisedBySave(1, d1, false)), ".2.....");
  d1[2] = 0;
  d1[30] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(1, d1, false)), "...45..");

  d2::Values d2;
  EXPECT_EQ(raised(FlagsRaisedBySave(2, d2, false)), ".2.....") << "always page 2";
  d2[70] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(2, d2, false)), ".2..5..");
  d2[1] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(2, d2, false)), ".2.45..");

  d3::Values d3;
  d3[13] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(3, d3, false)), "....5..");
  d3[13] = 0;
  d3[27] = -1;
  EXPECT_EQ(raised(FlagsRaisedBySave(3, d3, false)), ".2.....");

  d4::Values d4;
  d4[24] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(4, d4, false)), ".......");
  d4[22] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(4, d4, false)), "..3....");

  d5::Values d5;
  EXPECT_EQ(raised(FlagsRaisedBySave(5, d5, false)), "1......");
  EXPECT_EQ(raised(FlagsRaisedBySave(5, d5, true)), "......7");

  d6::Values d6;
  EXPECT_EQ(raised(FlagsRaisedBySave(6, d6, false)), ".......");
  d6[31] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(6, d6, false)), "......7");

  d7::Values d7;
  EXPECT_EQ(raised(FlagsRaisedBySave(7, d7, false)), "1......");

  d8::Values d8;
  d8[1] = 100;  // a base without a deduction
  EXPECT_EQ(raised(FlagsRaisedBySave(8, d8, false)), ".......");
  d8[20] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(8, d8, false)), "1......");
  d8[20] = 0;
  d8[14] = 1;
  EXPECT_EQ(raised(FlagsRaisedBySave(8, d8, false)), ".2.....");
}

TEST(DeductionsModel, FlagsAreRaisedNeverLowered) {
  Declaration d;
  d.M_REGDEDU3 = "+";
  DeductionFlags raised{};
  raised[1] = raised[7] = true;
  RaiseDeductionFlags(d, raised);
  EXPECT_EQ(d.M_REGDEDU1 + d.M_REGDEDU2 + d.M_REGDEDU3 + d.M_REGDEDU4 + d.M_REGDEDU5 +
                d.M_REGDEDU6 + d.M_REGDEDU7,
            "+ +   +");
}

TEST(DeductionsModel, RowsAndLengths) {
  EXPECT_EQ(DeductionRow(5).code, "D5");
  EXPECT_EQ(ScreenValues(1), 32);
  EXPECT_EQ(ScreenValues(2), 70);
  EXPECT_EQ(ScreenValues(3), 32);
  EXPECT_EQ(ScreenValues(4), 24);
  EXPECT_EQ(ScreenValues(5), 30);
  EXPECT_EQ(ScreenValues(6), 40);
  EXPECT_EQ(ScreenValues(7), 60);
  EXPECT_EQ(ScreenValues(8), 40);
}

}  // namespace
}  // namespace talvera
