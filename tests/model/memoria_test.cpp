// The stored subtotals of the memoria tables.
#include "model/memoria.h"

#include <gtest/gtest.h>

namespace talvera::memo {
namespace {

TEST(MemoriaRecalculateTest, ShouldKeepTheLeaseInstalmentsPaidTheSumOfBothPartsOf2016Only) {
  Values y1, y2;
  y1[36] = 300.10;
  y1[37] = 200.20;
  y2[36] = 7;
  y2[37] = 8;
  Recalculate("M1", 1, 0, y1, y2);
  EXPECT_DOUBLE_EQ(y1[35], 500.30);
  EXPECT_EQ(y2[35], 0) << "the lease table has no 2015 column";
}

TEST(MemoriaRecalculateTest, ShouldFollowTheImpairmentMovesOnlyWhenOneOfThemIsLeftInItsYear) {
  struct Case {
    int column, index;
    double y1_24, y2_24;  // expected index 24 of each year
  };
  // Index 24 holds a typed 999 in both years; 19..23 hold 1..5.
  const Case cases[] = {
      {1, 0, 999, 999},   // shown: kept
      {1, 24, 999, 999},  // the typed value left: kept
      {1, 21, 15, 999},   // a 2016 move left: 2016 follows, 2015 kept
      {2, 19, 999, 15},   // a 2015 move left
      {2, 25, 999, 999},  // a value after it: kept
  };
  for (const Case& c : cases) {
    Values y1, y2;
    for (int i = 19; i <= 23; ++i) y1[i] = y2[i] = i - 18;
    y1[24] = y2[24] = 999;
    y1[25] = y2[25] = 1;
    Recalculate("M2", c.column, c.index, y1, y2);
    EXPECT_EQ(y1[24], c.y1_24) << c.column << "/" << c.index;
    EXPECT_EQ(y2[24], c.y2_24) << c.column << "/" << c.index;
    EXPECT_EQ(y1[kLongTermFairValue], y1[24] + 1) << "29 = 24 + 25..28, always";
    EXPECT_EQ(y2[kLongTermFairValue], y2[24] + 1);
  }
}

TEST(MemoriaRecalculateTest, ShouldKeepTheShortTermClassApartFromTheLongTerm) {
  Values y1, y2;
  for (int i = 30; i <= 34; ++i) y1[i] = 10;
  y1[36] = 0.25;
  y1[24] = 77;
  Recalculate("M2", 1, 32, y1, y2);
  EXPECT_EQ(y1[kShortTermImpairment], 50);
  EXPECT_EQ(y1[kShortTermFairValue], 50.25);
  EXPECT_EQ(y1[24], 77) << "a short-term move leaves the long-term impairment";
}

TEST(MemoriaRecalculateTest, ShouldStoreNoSubtotalInTheOtherTables) {
  for (std::string_view code : {"M3", "M4", "M5", "M6"}) {
    Values y1, y2;
    for (int i = 1; i <= kValues; ++i) y1[i] = y2[i] = i;
    const Values before = y1;
    Recalculate(code, 1, 20, y1, y2);
    EXPECT_EQ(y1, before) << code;
    EXPECT_EQ(y2, before) << code;
  }
}

}  // namespace
}  // namespace talvera::memo
