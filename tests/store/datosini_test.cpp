#include "store/datosini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/sections.h"
#include "store/store.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera {
namespace {

using testing::AddCaracRow;
using testing::AddCompany;
using testing::AddDatosRow;
using testing::DeleteRow;
using testing::Installation;
using testing::OpenCompanyTest;
using testing::Workstation;

// A SOCDATOS row to craft: its code and values by number.
struct DatosRow {
  std::string code;
  std::map<int, double> values;
};

// Row 1 of "I3" with the characters that F_DATOSINI reads put at their
// positions (1-based) and blanks elsewhere.
std::string I3Row(const std::map<int, std::string>& at) {
  std::string row(77, ' ');
  for (const auto& [pos, text] : at) row.replace(static_cast<size_t>(pos) - 1, text.size(), text);
  return row;
}

// A "T1" member row with its percentage (8 characters) and residence.
std::string T1Row(const std::string& percentage, char residence) {
  std::string row(62, ' ');
  row.replace(0, 10, "B12345678 ");
  row.replace(51, 8, percentage);
  row[60] = residence;
  return row;
}

// The seven deduction flags M_REGDEDU1..7 as one string.
std::string DeductionFlags(const Declaration& d) {
  return d.M_REGDEDU1 + d.M_REGDEDU2 + d.M_REGDEDU3 + d.M_REGDEDU4 + d.M_REGDEDU5 + d.M_REGDEDU6 +
         d.M_REGDEDU7;
}

class DatosIniTest : public OpenCompanyTest {
 protected:
  DatosIniTest() : OpenCompanyTest(kCompany, "DIEZ S.L.") {
    AddCompany(ctx(), kOther, "ONCE S.L.");
  }

  // Opens the company after crafting its rows.
  const Declaration& Load(const std::vector<DatosRow>& datos,
                          const std::vector<std::pair<std::string, std::string>>& carac = {}) {
    for (const DatosRow& row : datos) AddDatosRow(ctx(), kCompany, row.code, row.values);
    for (const auto& [code, text] : carac) AddCaracRow(ctx(), kCompany, code, text);
    EXPECT_TRUE(F_DATOSINI(ctx(), kCompany));
    return ctx().decl;
  }

  static constexpr int kCompany = 10, kOther = 11;
};

TEST_F(DatosIniTest, ShouldSetEachDeductionFlagByItsRule) {
  const std::string regime4 = I3Row({{1, "4"}});
  struct Case {
    const char* what;
    std::vector<DatosRow> datos;
    std::string flags;  // M_REGDEDU1..7
    std::string i3 = "";
  } cases[] = {
      {"nothing", {}, "       "},
      {"D1 value 1 alone", {{"D1", {{1, 5}}}}, "       "},
      {"D1 value 2", {{"D1", {{2, 5}}}}, " +     "},
      {"D1 value 8", {{"D1", {{8, -5}}}}, " +     "},
      {"D1 value 9", {{"D1", {{9, 5}}}}, "   ++  "},
      {"D1 value 32", {{"D1", {{32, 5}}}}, "   ++  "},
      {"D1 value 33", {{"D1", {{33, 5}}}}, "       "},
      {"D2 value 1", {{"D2", {{1, 5}}}}, "   ++  "},
      {"D2 value 51", {{"D2", {{51, 5}}}}, "   ++  "},
      {"D2 value 52", {{"D2", {{52, 5}}}}, "       "},
      {"D2 value 54", {{"D2", {{54, 5}}}}, "    +  "},
      {"D2 value 61", {{"D2", {{61, 5}}}}, "    +  "},
      {"D2 value 62", {{"D2", {{62, 5}}}}, "       "},
      {"D3 value 1", {{"D3", {{1, 5}}}}, "    +  "},
      {"D3 value 13", {{"D3", {{13, 5}}}}, "    +  "},
      {"D3 value 14", {{"D3", {{14, 5}}}}, " +     "},
      {"D3 value 27", {{"D3", {{27, 5}}}}, " +     "},
      {"D3 value 28", {{"D3", {{28, 5}}}}, "       "},
      {"D4 value 1", {{"D4", {{1, 5}}}}, "  +    "},
      {"D4 value 22", {{"D4", {{22, 5}}}}, "  +    "},
      {"D4 value 23", {{"D4", {{23, 5}}}}, "       "},
      {"D5 present, general regime", {{"D5", {}}}, "+      "},
      {"D5 present, cooperative", {{"D5", {}}}, "      +", regime4},
      {"D6 value 14", {{"D6", {{14, 5}}}}, "       "},
      {"D6 value 15", {{"D6", {{15, 5}}}}, "      +"},
      {"D6 value 31", {{"D6", {{31, 5}}}}, "      +"},
      {"D7 present", {{"D7", {}}}, "+      "},
      {"D8 value 1", {{"D8", {{1, 5}}}}, "+      "},
      {"D8 value 24 (pair of 10)", {{"D8", {{24, 5}}}}, "+      "},
      {"D8 values 1 and 15 cancel", {{"D8", {{1, 5}, {15, -5}}}}, "       "},
      {"D8 value 11", {{"D8", {{11, 5}}}}, " +     "},
      {"D8 value 26 (pair of 12)", {{"D8", {{26, 5}}}}, " +     "},
      {"D8 value 13", {{"D8", {{13, 5}}}}, " +     "},
      {"D8 value 14", {{"D8", {{14, 5}}}}, " +     "},
      {"D8 value 27", {{"D8", {{27, 5}}}}, "       "},
      {"A6 value 3", {{"A6", {{3, 5}}}}, "     + "},
      {"A6 value 29", {{"A6", {{29, 5}}}}, "     + "},
      {"A6 values 3 and 29 cancel", {{"A6", {{3, 5}, {29, -5}}}}, "       "},
      {"A6 value 40 (the tax base)", {{"A6", {{40, 5}}}}, "       "},
      {"another company's D1", {}, "       "},
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    AddCompany(ws.ctx(), kCompany, "DIEZ");
    AddDatosRow(ws.ctx(), kOther, "D1", {{2, 1}, {9, 1}});
    for (const DatosRow& row : c.datos) AddDatosRow(ws.ctx(), kCompany, row.code, row.values);
    if (!c.i3.empty()) AddCaracRow(ws.ctx(), kCompany, "I3", c.i3);
    F_DATOSINI(ws.ctx(), kCompany);
    EXPECT_EQ(DeductionFlags(ws.ctx().decl), c.flags) << c.what;
  }
}

TEST_F(DatosIniTest, ShouldTotalTheDeductionSectionsWhenAPageIsInUse) {
  // Value n of section Dk holds k * 1000 + n.
  std::vector<DatosRow> rows;
  for (int k = 1; k <= 8; ++k) {
    DatosRow row{"D" + std::to_string(k), {}};
    for (int n = 1; n <= 70; ++n) row.values[n] = k * 1000 + n;
    rows.push_back(row);
  }
  const Declaration& d = Load(rows);
  const std::map<int, double> expected = {
      {1, 1001},   {2, 7035},   {3, 24492},  {5, 16532},  {6, 103326}, {7, 2053},
      {8, 36078},  {10, 4024},  {11, 4001},  {12, 4002},  {13, 4003},  {14, 4004},
      {15, 4005},  {16, 4006},  {17, 4007},  {18, 60225}, {24, 42287}, {28, 49105},
      {29, 80195}, {30, 16051}, {31, 16027}, {32, 14093}, {33, 7043},
  };
  for (int n = 1; n <= 33; ++n) {
    const auto it = expected.find(n);
    EXPECT_DOUBLE_EQ(d.A_DEDUC[n], it == expected.end() ? 0 : it->second) << "A_DEDUC " << n;
  }
}

TEST_F(DatosIniTest, ShouldLeaveTheTotalsAtZeroWithoutPagesOneToFour) {
  const Declaration& d = Load({{"D2", {{54, 5}, {63, 7}}}, {"D6", {{15, 1}}}, {"A6", {{3, 1}}}});
  EXPECT_EQ(DeductionFlags(d), "    +++");
  EXPECT_EQ(d.A_DEDUC, Amounts<33>{});
}

TEST_F(DatosIniTest, ShouldRoundTheSumsOfTheInvestmentDeductions) {
  const Declaration& d = Load({{"D3", {{1, 0.1}, {2, 0.2}, {14, 0.7}, {15, 0.1}, {16, 0.2}}}});
  EXPECT_EQ(d.A_DEDUC[8], 0.3);
  EXPECT_EQ(d.A_DEDUC[24], 1.0);
}

TEST_F(DatosIniTest, ShouldSumTheAdjustments) {
  const Declaration& d = Load(
      {{"A2", {{1, 1000}, {2, 1.5}, {8, 2.25}, {9, 10}, {16, 20.01}, {17, 500}, {29, 333.33}}}});
  EXPECT_DOUBLE_EQ(d.M_AJUSPOSI, 3.75);
  EXPECT_DOUBLE_EQ(d.M_AJUSNEGA, 30.01);
  EXPECT_DOUBLE_EQ(d.M_BASETRAN, 333.33);
}

TEST_F(DatosIniTest, ShouldTakeTheRegimeFromTheFirstI3Row) {
  const Declaration& d = Load({}, {{"I3", I3Row({{1, "4"},
                                                 {2, "+"},
                                                 {3, "+"},
                                                 {4, "+"},
                                                 {43, "25"},
                                                 {45, "2"},
                                                 {46, "+"},
                                                 {47, " "},
                                                 {53, " "}})},
                                   {"I3", I3Row({{1, "9"}, {53, "2"}})}});
  EXPECT_EQ(d.M_REGTRIBU, "4");
  EXPECT_EQ(d.M_REGGRUPO, "+");
  EXPECT_EQ(d.M_REGCONJU, "+");
  EXPECT_EQ(d.M_TIPOCOOP, 25);
  EXPECT_EQ(d.M_TIPOTRAN, "2");
  EXPECT_EQ(d.M_REGFUSIO, "+");
  EXPECT_EQ(d.M_REDUDIME, "1");
}

TEST_F(DatosIniTest, ShouldSkipADeletedFirstI3Row) {
  AddCaracRow(ctx(), kCompany, "I3", I3Row({{1, "7"}}));
  DeleteRow(ctx(), Area::kCarac, 1);
  const Declaration& d = Load({}, {{"I3", I3Row({{1, "6"}})}});
  EXPECT_EQ(d.M_REGTRIBU, "6");
}

TEST(ReducedRate, ShouldFollowTheRuleInItsOrder) {
  struct Case {
    char e4, e7, e16, e22;
    const char* code;
  } cases[] = {
      {' ', ' ', ' ', ' ', "0"}, {'+', ' ', ' ', ' ', "1"}, {'+', ' ', ' ', '1', "4"},
      {' ', ' ', ' ', '2', "5"}, {'+', '+', ' ', '2', "0"}, {'+', ' ', '+', '1', "0"},
      {' ', ' ', ' ', '3', "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReducedRateCode(c.e4, c.e7, c.e16, c.e22), c.code)
        << "4 '" << c.e4 << "' 7 '" << c.e7 << "' 16 '" << c.e16 << "' 22 '" << c.e22 << "'";
  }
}

TEST_F(DatosIniTest, ShouldReadTheReducedRateFromCharacters4_7_47And53) {
  struct Case {
    std::map<int, std::string> at;
    const char* code;
  } cases[] = {
      {{{4, "+"}}, "1"},
      {{{4, "+"}, {53, "1"}}, "4"},
      {{{53, "2"}}, "5"},
      {{{4, "+"}, {7, "+"}}, "0"},
      {{{53, "2"}, {47, "+"}}, "0"},
      {{{50, "+"}, {54, "+"}}, "0"},  // neighbours do not count
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    AddCaracRow(ws.ctx(), kCompany, "I3", I3Row(c.at));
    F_DATOSINI(ws.ctx(), kCompany);
    EXPECT_EQ(ws.ctx().decl.M_REDUDIME, c.code) << I3Row(c.at);
  }
}

TEST_F(DatosIniTest, ShouldSetThePresenceFlagsOfTaxHavensAndRelatedParties) {
  struct Case {
    std::vector<std::string> codes;
    const char* parai;
    const char* vincu;
  } cases[] = {
      {{}, " ", " "},     {{"P3"}, "+", " "},       {{"P4"}, "+", " "},
      {{"VI"}, " ", "+"}, {{"P1", "P2"}, " ", " "}, {{"P4", "VI"}, "+", "+"},
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    for (const std::string& code : c.codes) AddCaracRow(ws.ctx(), kCompany, code, "X");
    AddCaracRow(ws.ctx(), kOther, "P3", "OTRA");
    AddCaracRow(ws.ctx(), kOther, "VI", "OTRA");
    F_DATOSINI(ws.ctx(), kCompany);
    EXPECT_EQ(ws.ctx().decl.M_REGPARAI, c.parai) << c.codes.size();
    EXPECT_EQ(ws.ctx().decl.M_REGVINCU, c.vincu) << c.codes.size();
  }
}

TEST_F(DatosIniTest, ShouldShareTheTransparentEntityAmongItsMembers) {
  const Declaration& d = Load({}, {{"I3", I3Row({{1, "3"}, {45, "3"}})},
                                   {"T1", T1Row(" 60.0000", 'R')},
                                   {"T1", T1Row("1.234567", 'R')},
                                   {"T1", T1Row(" 30.0000", 'X')},
                                   {"T1", T1Row(" 5.0000 ", ' ')}});
  EXPECT_DOUBLE_EQ(d.M_RESITRAN, 61.2346);
  EXPECT_DOUBLE_EQ(d.M_NORETRAN, 30);
  EXPECT_DOUBLE_EQ(d.M_NOIDTRAN, 8.7654);
  EXPECT_EQ(d.M_TIPOTRAN, "3");
}

TEST_F(DatosIniTest, ShouldIgnoreMembersOutsideTheTransparencyRegime) {
  AddCaracRow(ctx(), kCompany, "T1", T1Row(" 60.0000", 'R'));
  const Declaration& general = Load({}, {{"I3", I3Row({{1, "0"}})}});
  EXPECT_EQ(general.M_RESITRAN, 0);
  EXPECT_EQ(general.M_NOIDTRAN, 100);
}

TEST_F(DatosIniTest, ShouldIgnoreDeletedMembers) {
  AddCaracRow(ctx(), kCompany, "T1", T1Row(" 40.0000", 'X'));
  DeleteRow(ctx(), Area::kCarac, 1);
  ctx().db.dbf.deleted_visible = true;
  const Declaration& d = Load({}, {{"I3", I3Row({{1, "3"}})}, {"T1", T1Row(" 25.0000", 'R')}});
  EXPECT_EQ(d.M_NORETRAN, 0);
  EXPECT_EQ(d.M_NOIDTRAN, 75);
}

TEST_F(DatosIniTest, ShouldLoadTheBalanceSheetAndProfitAndLossRows) {
  const Declaration& d = Load({{"B ", {{1, 1}, {21, 21}}},
                               {"B ", {{1, 2}, {32, 32}}},
                               {"B ", {{21, 3}}},
                               {"B ", {{32, 4}}},
                               {"PE", {{1, 5}, {50, 50.005}, {51, 51}, {63, 63}, {64, 64}}},
                               {"PE", {{1, 6}, {63, -63}}}});
  EXPECT_EQ(d.A_ACTI1[1], 1);
  EXPECT_EQ(d.A_ACTI1[21], 21);
  EXPECT_EQ(d.A_PASI1[32], 32);
  EXPECT_EQ(d.A_ACTI2[21], 3);
  EXPECT_EQ(d.A_PASI2[32], 4);
  EXPECT_EQ(d.A_RESU1[1], 5);
  EXPECT_DOUBLE_EQ(d.A_RESU1[50], 50.01);
  EXPECT_EQ(d.A_DIST1[1], 51);
  EXPECT_EQ(d.A_DIST1[13], 63);
  EXPECT_EQ(d.A_RESU2[1], 6);
  EXPECT_EQ(d.A_DIST2[13], -63);
}

// Every file of the installation directory, by name.
std::map<std::string, std::string> Files(const Installation& inst) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(inst.install_dir())) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = testing::ReadBytes(entry.path().string());
    }
  }
  return files;
}

TEST_F(DatosIniTest, ShouldOpenACompanyWithoutDataAsEmptyAndWriteNothing) {
  // Another company's declaration is loaded first: nothing of it may stay.
  AddDatosRow(ctx(), kOther, "B ", {{1, 9}});
  AddDatosRow(ctx(), kOther, "D1", {{2, 9}, {9, 9}});
  AddDatosRow(ctx(), kOther, "A2", {{2, 9}});
  AddCaracRow(ctx(), kOther, "I3", I3Row({{1, "3"}, {4, "+"}, {43, "30"}, {45, "4"}}));
  AddCaracRow(ctx(), kOther, "T1", T1Row(" 50.0000", 'R'));
  AddCaracRow(ctx(), kOther, "VI", "X");
  F_DATOSINI(ctx(), kOther);
  ASSERT_NE(ctx().decl, EmptyDeclaration());

  const auto before = Files(inst_);
  F_DATOSINI(ctx(), kCompany);
  EXPECT_EQ(ctx().decl, EmptyDeclaration());
  EXPECT_EQ(Files(inst_), before);
  F_DATOSINI(ctx(), kOther);  // a company with data is not written either
  EXPECT_EQ(Files(inst_), before);

  const Declaration& d = EmptyDeclaration();
  EXPECT_EQ(d.M_REGTRIBU, "0");
  EXPECT_EQ(d.M_REDUDIME, "0");
  EXPECT_EQ(d.M_TIPOTRAN, " ");
  EXPECT_EQ(d.M_TIPOCOOP, 0);
  EXPECT_EQ(d.M_NOIDTRAN, 100);
  EXPECT_EQ(DeductionFlags(d), "       ");
  for (const std::string* flag :
       {&d.M_REGCONJU, &d.M_REGFUSIO, &d.M_REGGRUPO, &d.M_REGPARAI, &d.M_REGVINCU, &d.M_RESERCAN}) {
    EXPECT_EQ(*flag, " ");
  }
}

TEST_F(DatosIniTest, ShouldClearANewCompanyLikeACompanyWithoutRows) {
  AddDatosRow(ctx(), kOther, "PE", {{1, 9}});
  F_DATOSINI(ctx(), kOther);
  ctx().decl = EmptyDeclaration();
  const Declaration cleared = ctx().decl;
  F_DATOSINI(ctx(), kCompany);
  EXPECT_EQ(ctx().decl, cleared);
}

}  // namespace
}  // namespace talvera
