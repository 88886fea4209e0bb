// The character layout of section "I3" (identification page 3): every
// position read and written, the defaults of a missing section and of last
// year's formulation date, and which cause rows are written.
#include "entry/identification_i3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// Row 1 with every position distinct (characters 1-77).
std::string CraftedRow1() {
  return std::string("1+ +X6 ++ + + ") +  // 1-14   AREGIM 1-14 (6 carried)
         "    12    11     3     2" +     // 15-38  APERSO 1-4
         "5A  " +                         // 39-42  M_HOJASREG
         "25" +                           // 43-44  M_TIPOCOOP
         "4" +                            // 45     M_TIPOTRAN
         "+ + +  2+" +                    // 46-54  AREGIM 15-23
         "   " +                          // 55-57
         "  1.50" + " 12.25" +            // 58-69  M_PARTNOAF, M_PARTPROF
         "15-04-17";                      // 70-77  M_FECHAFIR
}
std::string CraftedRow2() { return "     1    20    21    22    23     4    30    31    32    33"; }
std::string Cause(const std::string& text) { return text + std::string(64 - text.size(), ' '); }

TEST(I3Layout, CraftedRowsHaveTheirDocumentedWidths) {
  EXPECT_EQ(CraftedRow1().size(), static_cast<size_t>(kI3Row1Width));
  EXPECT_EQ(CraftedRow2().size(), static_cast<size_t>(kI3Row2Width));
}

TEST(I3Layout, ReadsEveryPosition) {
  const I3Data d =
      DecodeI3({CraftedRow1(), CraftedRow2(), Cause("PRIMERA"), Cause("SEGUNDA")}, true);
  const std::string flags = "1+ +X6 ++ + + + + +  2+";
  for (int n = 1; n <= kAregimCount; ++n) {
    EXPECT_EQ(d.AREGIM(n), flags.substr(static_cast<size_t>(n - 1), 1)) << "AREGIM " << n;
  }
  const char* staff[] = {"    12", "    11", "     3", "     2", "     1", "    20", "    21",
                         "    22", "    23", "     4", "    30", "    31", "    32", "    33"};
  for (int n = 1; n <= kApersoCount; ++n) EXPECT_EQ(d.APERSO(n), staff[n - 1]) << "APERSO " << n;
  EXPECT_EQ(d.M_HOJASREG, "5A  ");
  EXPECT_EQ(d.M_TIPOCOOP, 25);
  EXPECT_EQ(d.M_TIPOTRAN, "4");
  EXPECT_DOUBLE_EQ(d.M_PARTNOAF, 1.5);
  EXPECT_DOUBLE_EQ(d.M_PARTPROF, 12.25);
  EXPECT_EQ(d.M_FECHAFIR, Date::FromYmd(2017, 4, 15));
  EXPECT_EQ(d.ANODAT(1), Cause("PRIMERA"));
  EXPECT_EQ(d.ANODAT(2), Cause("SEGUNDA"));
}

TEST(I3Layout, WritesBackWhatItRead) {
  const std::vector<std::string> rows = {CraftedRow1(), CraftedRow2(), Cause("PRIMERA"),
                                         Cause("SEGUNDA")};
  EXPECT_EQ(EncodeI3(DecodeI3(rows, true)), rows);
}

TEST(I3Layout, WritesEachValueAtItsPosition) {
  const struct {
    const char* what;
    void (*set)(I3Data&);
    int first;  // 1-based
    const char* expected;
  } cases[] = {
      {"AREGIM 1", [](I3Data& d) { d.AREGIM(1) = "9"; }, 1, "9"},
      {"AREGIM 14", [](I3Data& d) { d.AREGIM(14) = "+"; }, 14, "+"},
      {"APERSO 1", [](I3Data& d) { d.APERSO(1) = "ABCDEF"; }, 15, "ABCDEF"},
      {"APERSO 4", [](I3Data& d) { d.APERSO(4) = "UVWXYZ"; }, 33, "UVWXYZ"},
      {"M_HOJASREG", [](I3Data& d) { d.M_HOJASREG = "12AB"; }, 39, "12AB"},
      {"a rate of 25", [](I3Data& d) { d.M_TIPOCOOP = 25; }, 43, "25"},
      {"a rate of 5", [](I3Data& d) { d.M_TIPOCOOP = 5; }, 43, " 5"},
      {"M_TIPOTRAN", [](I3Data& d) { d.M_TIPOTRAN = "3"; }, 45, "3"},
      {"AREGIM 15", [](I3Data& d) { d.AREGIM(15) = "+"; }, 46, "+"},
      {"AREGIM 16", [](I3Data& d) { d.AREGIM(16) = "+"; }, 47, "+"},
      {"AREGIM 22", [](I3Data& d) { d.AREGIM(22) = "2"; }, 53, "2"},
      {"AREGIM 23", [](I3Data& d) { d.AREGIM(23) = "+"; }, 54, "+   "},
      {"M_PARTNOAF", [](I3Data& d) { d.M_PARTNOAF = 3.456; }, 58, "  3.46"},
      {"M_PARTPROF", [](I3Data& d) { d.M_PARTPROF = 100; }, 64, "100.00"},
      {"M_FECHAFIR", [](I3Data& d) { d.M_FECHAFIR = Date::FromYmd(2017, 6, 30); }, 70, "30-06-17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    I3Data d;
    c.set(d);
    const std::vector<std::string> rows = EncodeI3(d);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), static_cast<size_t>(kI3Row1Width));
    const std::string expected = c.expected;
    EXPECT_EQ(rows[0].substr(static_cast<size_t>(c.first - 1), expected.size()), expected);
  }
}

TEST(I3Layout, StaffFiveToFourteenGoToRow2) {
  I3Data d;
  d.APERSO(5) = "AAAAAA";
  d.APERSO(14) = "ZZZZZZ";
  const std::vector<std::string> rows = EncodeI3(d);
  EXPECT_EQ(rows[1], "AAAAAA" + std::string(48, ' ') + "ZZZZZZ");
}

TEST(I3Layout, DefaultsOfAMissingSectionAndOfLastYearsDate) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    bool present;
    const char* hojas;
    Date date;
    const char* regime;
  } cases[] = {
      {"a missing section", {}, false, "8   ", Date::FromYmd(2017, 3, 30), "0"},
      {"last year's formulation date",
       {std::string(38, ' ') + "3   " + std::string(27, ' ') + "30-03-16"},
       true,
       "8   ",
       Date::FromYmd(2017, 3, 30),
       "0"},
      {"a date of this year", {CraftedRow1()}, true, "5A  ", Date::FromYmd(2017, 4, 15), "1"},
      {"a regime that is not a digit",
       {"X" + CraftedRow1().substr(1)},
       true,
       "5A  ",
       Date::FromYmd(2017, 4, 15),
       "0"},
      {"only deleted rows", {"", ""}, false, "8   ", Date::FromYmd(2017, 3, 30), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const I3Data d = DecodeI3(c.rows, c.present);
    EXPECT_EQ(d.M_HOJASREG, c.hojas);
    EXPECT_EQ(d.M_FECHAFIR, c.date);
    EXPECT_EQ(d.AREGIM(1), c.regime);
  }
}

// The globals of the regime, each flag set on its own, so that a global
// taken from a neighbouring flag shows.
TEST(I3Layout, EachRegimeGlobalComesFromItsOwnFlag) {
  const struct Case {
    int flag;             // the only AREGIM element set to "+"
    const char* globals;  // M_REGGRUPO M_REGCONJU M_REGFUSIO M_REDUDIME
  } cases[] = {
      {2, "+  0"}, {3, " + 0"}, {4, "   1"}, {15, "  +0"}, {16, "   0"}, {5, "   0"}, {14, "   0"},
  };
  for (const Case& c : cases) {
    Driver driver;
    I3Data d = DecodeI3({}, false);
    d.AREGIM(1) = "0";
    d.AREGIM(c.flag) = "+";
    SetRegimeGlobals(driver.ctx(), d);
    const Declaration& decl = driver.ctx().decl;
    EXPECT_EQ(decl.M_REGTRIBU, "0");
    EXPECT_EQ(decl.M_REGGRUPO + decl.M_REGCONJU + decl.M_REGFUSIO + decl.M_REDUDIME, c.globals)
        << "AREGIM " << c.flag;
  }
}

TEST(I3Layout, ADeletedCauseRowReadsBlank) {
  const I3Data d = DecodeI3({CraftedRow1(), CraftedRow2(), "", Cause("SEGUNDA")}, true);
  EXPECT_EQ(d.ANODAT(1), std::string(64, ' '));
  EXPECT_EQ(d.ANODAT(2), Cause("SEGUNDA"));
}

TEST(I3Layout, WritesOnlyTheCauseTextsThatAreNotBlank) {
  const struct {
    const char* first;
    const char* second;
    std::vector<std::string> causes;
  } cases[] = {
      {"", "", {}},
      {"UNA", "", {Cause("UNA")}},
      {"", "OTRA", {Cause("OTRA")}},
      {"UNA", "OTRA", {Cause("UNA"), Cause("OTRA")}},
  };
  for (const auto& c : cases) {
    I3Data d;
    d.ANODAT(1) = Cause(c.first);
    d.ANODAT(2) = Cause(c.second);
    const std::vector<std::string> rows = EncodeI3(d);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), c.causes)
        << c.first << "/" << c.second;
  }
}

}  // namespace
}  // namespace talvera::testing
