// The rules of the transfer from the previous year: sections carried, the
// numeric sections value by value, "I3" character by character, the
// period.  Expected values are written out from the conversion tables.
#include "model/year_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvera {
namespace {

// Row r of a section whose value n is r * 1000 + n: every value tells where
// it came from.
ValueRow Marked(int r) {
  ValueRow row;
  for (int n = 1; n <= 70; ++n) row[n] = r * 1000 + n;
  return row;
}

std::vector<ValueRow> MarkedRows(int count) {
  std::vector<ValueRow> rows;
  for (int r = 1; r <= count; ++r) rows.push_back(Marked(r));
  return rows;
}

// What value n of a converted row must be: 0, or the value of old row
// `from_row`, value `from`.
struct Expect {
  int row, from_value, to_value;  // values from..to of the new row
  int old_row;                    // 0: zero
  int old_from;                   // the old value of the first one
};

void Check(const std::vector<ValueRow>& rows, const std::vector<Expect>& expects) {
  for (const Expect& e : expects) {
    for (int n = e.from_value; n <= e.to_value; ++n) {
      const double want = e.old_row == 0 ? 0 : e.old_row * 1000 + e.old_from + (n - e.from_value);
      EXPECT_EQ(rows[static_cast<size_t>(e.row - 1)][n], want) << "row " << e.row << " value " << n;
    }
  }
}

TEST(YearTransfer, TheBalanceSheetShouldMoveToThePreviousYearRows) {
  const std::vector<ValueRow> rows = ConvertNumericSection("B ", MarkedRows(4));
  ASSERT_EQ(rows.size(), 4u);
  Check(rows, {{1, 1, 21, 0, 0},
               {2, 1, 32, 0, 0},
               {3, 1, 21, 1, 1},
               {4, 1, 32, 2, 1},
               // values no rule names keep what their row had
               {1, 22, 70, 1, 22},
               {3, 22, 70, 3, 22},
               {4, 33, 70, 4, 33}});

  // Current assets 100 and previous 50 become current 0 and previous 100.
  ValueRow current, previous;
  current[1] = 100;
  previous[1] = 50;
  const std::vector<ValueRow> simple =
      ConvertNumericSection("B ", {current, ValueRow{}, previous, ValueRow{}});
  EXPECT_EQ(simple[0][1], 0);
  EXPECT_EQ(simple[2][1], 100);
}

TEST(YearTransfer, AShortSectionShouldGetAllItsRows) {
  const std::vector<ValueRow> rows = ConvertNumericSection("B ", MarkedRows(1));
  ASSERT_EQ(rows.size(), 4u);
  Check(rows, {{1, 1, 21, 0, 0}, {3, 1, 21, 1, 1}, {4, 1, 70, 0, 0}, {2, 1, 70, 0, 0}});
  EXPECT_EQ(ConvertNumericSection("PE", {}).size(), 2u);
}

TEST(YearTransfer, TheChangesInEquityShouldMoveTheirLastTwoRowsUp) {
  const std::vector<ValueRow> rows = ConvertNumericSection("EC", MarkedRows(4));
  ASSERT_EQ(rows.size(), 4u);
  Check(rows, {{1, 1, 60, 3, 1},
               {2, 1, 60, 4, 1},
               {3, 1, 60, 0, 0},
               {4, 1, 50, 0, 0},
               {4, 51, 70, 4, 51},
               {1, 61, 70, 1, 61}});
}

TEST(YearTransfer, TheNotesTablesShouldBecomeTheComparativeRow) {
  struct Case {
    const char* code;
    std::vector<Expect> expects;
  };
  const std::vector<Case> cases = {
      {"M1", {{2, 1, 33, 1, 1}, {2, 34, 60, 0, 0}, {1, 1, 60, 0, 0}, {2, 61, 70, 2, 61}}},
      {"M2",
       {{1, 1, 18, 0, 0},
        {1, 19, 24, 1, 24},
        {1, 25, 29, 0, 0},
        {1, 30, 35, 1, 35},
        {1, 36, 61, 0, 0},
        {1, 62, 70, 1, 62},
        {2, 1, 18, 1, 1},
        {2, 19, 24, 2, 24},
        {2, 25, 29, 0, 0},
        {2, 30, 35, 2, 35},
        {2, 36, 61, 0, 0}}},
      {"M3", {{2, 1, 12, 1, 1}, {2, 13, 60, 0, 0}, {1, 1, 60, 0, 0}}},
      {"M4", {{2, 1, 60, 1, 1}, {1, 1, 60, 0, 0}, {2, 61, 70, 2, 61}}},
      {"M5", {{2, 1, 60, 1, 1}, {1, 1, 60, 0, 0}}},
      {"M6", {{2, 1, 60, 1, 1}, {1, 1, 60, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<ValueRow> rows = ConvertNumericSection(c.code, MarkedRows(2));
    ASSERT_EQ(rows.size(), 2u);
    Check(rows, c.expects);
  }
}

TEST(YearTransfer, TheProfitAndLossShouldTakeThisYearsLineLayout) {
  const std::vector<ValueRow> rows = ConvertNumericSection("PE", MarkedRows(2));
  ASSERT_EQ(rows.size(), 2u);
  Check(rows, {{1, 1, 63, 0, 0},
               {1, 64, 70, 1, 64},
               {2, 1, 7, 1, 1},
               {2, 8, 9, 0, 0},
               {2, 10, 18, 1, 8},
               {2, 19, 19, 0, 0},
               {2, 20, 50, 1, 17},
               {2, 51, 63, 1, 48},
               {2, 64, 70, 2, 64}});
}

TEST(YearTransfer, OtherSectionsShouldComeBackAsTheyWere) {
  const std::vector<ValueRow> old = MarkedRows(3);
  EXPECT_EQ(ConvertNumericSection("M7", old), old);
  EXPECT_EQ(ConvertNumericSection("B2", old), old);
}

TEST(YearTransfer, OnlyTheIdentificationParticipationsAndMembersTextsShouldBeCarried) {
  for (const char* code : {"I2", "I3", "I4", "I1"}) EXPECT_EQ(CarriedTextGroup(code), 0) << code;
  for (const char* code : {"P1", "P2", "P3", "P4"}) EXPECT_EQ(CarriedTextGroup(code), 1) << code;
  EXPECT_EQ(CarriedTextGroup("T1"), 2);
  for (const char* code : {"IG", "BA", "VI", "FU", "GR", "CE", "CJ"}) {
    EXPECT_EQ(CarriedTextGroup(code), -1) << code;
  }
  EXPECT_EQ(CarriedNumericGroup("B "), 0);
  EXPECT_EQ(CarriedNumericGroup("EC"), 1);
  for (const char* code : {"M1", "M6"}) EXPECT_EQ(CarriedNumericGroup(code), 2) << code;
  EXPECT_EQ(CarriedNumericGroup("PE"), 3);
  for (const char* code : {"A1", "A6", "D1", "D8", "L1", "L6", "CO", "T2", "TR", "E1"}) {
    EXPECT_EQ(CarriedNumericGroup(code), -1) << code;
  }
}

TEST(YearTransfer, TheFirstI3RowShouldKeepItsFlagsAndTakeThisYearsDefaults) {
  // Characters 1-14 flags, 15-38 four staff figures, 39-42 sheets, 43-44
  // rate, 45 kind, 46-54 flags, 55-57 spaces, 58-69 two numbers, 70-77 date.
  const std::string old = std::string("0++2ABCDEFGHIJ") + "111111" + "222222" + "333333" +
                          "444444" + "12  " + "20" + "1" + "+XYZabcde" + "   " + "  1.50  2.50" +
                          "30-03-16";
  ASSERT_EQ(old.size(), 77u);
  const std::string expected = std::string("0 ++A CDEFGHIJ") + "111111" + "111111" + "333333" +
                               "333333" + " 8  " + "201+" + " Y " + "abcd" + "    " +
                               "  1.50  2.50" + "30-03-17";
  ASSERT_EQ(expected.size(), 77u);
  EXPECT_EQ(ConvertI3FirstRow(old), expected);
  // A "1" in character 4 is a yes too; anything else is cleared.
  EXPECT_EQ(ConvertI3FirstRow("0  1").substr(0, 4), "0  +");
  EXPECT_EQ(ConvertI3FirstRow("0  +").substr(0, 4), "0   ");
  // A short row reads as spaces beyond its end.
  const std::string short_row = ConvertI3FirstRow("4");
  EXPECT_EQ(short_row, "4" + std::string(37, ' ') + " 8  " + std::string(27, ' ') + "30-03-17");
}

TEST(YearTransfer, TheSecondI3RowShouldKeepLastYearsStaffAsComparative) {
  const std::string old = std::string(30, 'x') + "123456789012345678901234567890";
  EXPECT_EQ(ConvertI3SecondRow(old), "123456789012345678901234567890");
  EXPECT_EQ(ConvertI3SecondRow("short"), std::string(30, ' '));
  EXPECT_EQ(ConvertI3FreeRow(), std::string(76, ' '));
}

TEST(YearTransfer, ThePeriodShouldMoveOneYearOn) {
  auto d = [](int y, int m, int day) { return Date::FromYmd(y, m, day); };
  struct Case {
    Period old, expected;
  };
  const std::vector<Case> cases = {
      // The calendar year.
      {{d(2015, 1, 1), d(2015, 12, 31), "1"}, {d(2016, 1, 1), d(2016, 12, 31), "1"}},
      // A broken year across 29-02-2016 and one ending on it.
      {{d(2015, 7, 1), d(2016, 6, 30), "2"}, {d(2016, 7, 1), d(2017, 6, 30), "2"}},
      {{d(2015, 3, 1), d(2016, 2, 29), "2"}, {d(2016, 3, 1), d(2017, 2, 28), "2"}},
      {{d(2015, 2, 1), d(2016, 1, 31), "2"}, {d(2016, 2, 1), d(2017, 1, 31), "2"}},
      // A short period keeps its kind; one starting on 1 January becomes the year.
      {{d(2015, 3, 15), d(2015, 12, 31), "3"}, {d(2016, 3, 15), d(2016, 12, 31), "3"}},
      {{d(2015, 1, 1), d(2015, 6, 30), "3"}, {d(2016, 1, 1), d(2016, 12, 31), "1"}},
      // Blank dates stay blank.
      {{Date{}, Date{}, " "}, {Date{}, Date{}, " "}},
  };
  for (const Case& c : cases) {
    const Period got = NextYearPeriod(c.old);
    EXPECT_EQ(got.ini, c.expected.ini) << c.old.ini.jd;
    EXPECT_EQ(got.fin, c.expected.fin) << c.old.fin.jd;
    EXPECT_EQ(got.periodo, c.expected.periodo);
  }
}

}  // namespace
}  // namespace talvera
