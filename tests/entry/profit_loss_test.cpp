// Profit and loss entry: the six account pages and the distribution page,
// the results carried into the balance sheet and the distribution, and
// what is stored (checked in the file, value by value) after each way of
// leaving.
#include "entry/profit_loss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

std::string Enters(int n) { return AcceptPages(n); }

// Two figures of the distribution page as a row shows them at columns 50
// and 66 (12 characters each).
std::string Figures(const std::string& current, const std::string& previous) {
  return current + "    " + previous;
}

// "PE" value of distribution element n.
constexpr int Dist(int n) { return 50 + n; }

class ProfitLossTest : public OpenCompanyTest {
 protected:
  ProfitLossTest()
      : OpenCompanyTest(7, "SIETE S.L.", {{"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "+ "}}) {}

  // The two "PE" rows: lines and distribution elements by value number.
  void StoreAccount(const std::map<int, double>& current, const std::map<int, double>& previous) {
    AddDatosRow(ctx(), 7, "PE", current);
    AddDatosRow(ctx(), 7, "PE", previous);
  }

  Outcome Run(const std::string& keys) {
    ctx().g.MNUMERO = 7;
    F_DATOSINI(ctx(), 7);
    return ws_.Run(keys, [](RunContext& c) { ENTRAPER(c); });
  }

  std::vector<DatosRow> Stored(const char* code) { return DatosRows(inst_, 7, code); }
};

TEST_F(ProfitLossTest, EscOnPageTwoAfterAnEditOnPageOneSavesTheAccountAndItsResults) {
  AddDatosRow(ctx(), 7, "B ", {{1, 5}});
  AddDatosRow(ctx(), 7, "B ", {{1, 6}, {10, 999}, {11, -7}});
  AddDatosRow(ctx(), 7, "B ", {{1, 8}});
  AddDatosRow(ctx(), 7, "B ", {{10, 888}});
  // 2016: revenue 1,000, supplies -300; remainder 100, applications 30 and
  // a negative 10.  2015: revenue 400, voluntary reserves 50.
  StoreAccount({{1, 1000}, {4, -300}, {Dist(2), 100}, {Dist(4), 30}, {Dist(5), -10}},
               {{1, 400}, {Dist(3), 50}});
  // Page 1: revenue 2016 = 1,500, 2015 = 450; page 2: "+", a digit, Esc.
  ASSERT_EQ(Run("+1500{Enter}450{PgDn}{Enter}+7{Esc}"), Outcome::kReturned);
  EXPECT_EQ(ws_.KeysLeft(), 0u);

  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  // Every other value is 0.  Element 12: 1,200 + 100 - (30 - 10); 450 + 50.
  const std::map<int, double> current = {{1, 1500},       {4, -300},     {Dist(1), 1200},
                                         {Dist(2), 100},  {Dist(4), 30}, {Dist(5), -10},
                                         {Dist(12), 1280}};
  const std::map<int, double> previous = {{1, 450}, {Dist(1), 450}, {Dist(3), 50}, {Dist(12), 500}};
  auto at = [](const std::map<int, double>& values, int n) {
    const auto it = values.find(n);
    return it == values.end() ? 0.0 : it->second;
  };
  for (int n = 1; n <= 70; ++n) {
    EXPECT_EQ(pe[0].value(n), at(current, n)) << "2016, value " << n;
    EXPECT_EQ(pe[1].value(n), at(previous, n)) << "2015, value " << n;
  }
  const std::vector<DatosRow> b = Stored("B ");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[1].value(10), 1200);
  EXPECT_EQ(b[3].value(10), 450);
  EXPECT_EQ(b[0].value(1), 5) << "the other values stay";
  EXPECT_EQ(b[1].value(1), 6);
  EXPECT_EQ(b[1].value(11), -7);
  EXPECT_EQ(b[2].value(1), 8);
  EXPECT_EQ(State(), "  |  |  ");
  EXPECT_EQ(ctx().decl.A_PASI1[10], 1200);
}

TEST_F(ProfitLossTest, SavingWithoutABalanceSheetCreatesItsFourRows) {
  ASSERT_EQ(Run("+-25.5{PgDn}{Enter}-"), Outcome::kReturned);
  const std::vector<DatosRow> b = Stored("B ");
  ASSERT_EQ(b.size(), 4u);
  for (size_t r = 0; r < 4; ++r) {
    for (int n = 1; n <= 70; ++n) {
      const double expected = (r == 1 && n == 10) ? -25.5 : 0;
      EXPECT_EQ(b[r].value(n), expected) << "row " << r + 1 << ", value " << n;
    }
  }
  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0].value(1), -25.5);
  EXPECT_EQ(pe[0].value(Dist(1)), -25.5);
  EXPECT_EQ(pe[0].value(Dist(12)), -25.5) << "not limited to 0 by an account page";
}

TEST_F(ProfitLossTest, ACompanyWithoutDataShowsZerosAndStoresNothingWhenLeftAlone) {
  std::vector<std::string> shown;
  CollectAmountsOfPages(ws_, 7, {6, 21}, {49, 65}, &shown);
  ASSERT_EQ(Run(""), Outcome::kReturned);
  // Fields and computed rows: 16 + 13 + 10 + 15 + 12 + 8 on the account
  // pages, 10 fields and 4 figures (one column to the right) on the
  // distribution page.
  EXPECT_EQ(shown.size(), 2u * (74 + 14));
  for (const std::string& cell : shown) EXPECT_EQ(cell, "         0.00");
  EXPECT_TRUE(Stored("PE").empty());
  EXPECT_TRUE(Stored("B ").empty());
  EXPECT_EQ(State(), "- |- |+ ");
}

TEST_F(ProfitLossTest, ALossIsShownAsZeroOnTheDistributionPageAndStoredNegative) {
  StoreAccount({{1, 100}, {Dist(1), 100}, {Dist(2), 40}}, {});
  std::string row7, row10;
  // Page 1: revenue 2016 = -900, a loss; pages 2-6 accepted; page 7 looked at.
  ws_.Type("+-900{PgDn}{Enter}" + AcceptPages(5));
  ws_.keys().Call([&] {
    row7 = ws_.Text(7, 50, 12);
    row10 = ws_.Text(10, 50, 12);
  });
  ws_.Type("{Enter}");
  ASSERT_EQ(Run(""), Outcome::kReturned);
  EXPECT_EQ(row7, "        0.00");
  EXPECT_EQ(row10, "       40.00") << "the base ignores the loss";
  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0].value(1), -900);
  EXPECT_EQ(pe[0].value(Dist(1)), -900);
  EXPECT_EQ(pe[0].value(Dist(12)), -860);
  EXPECT_EQ(Stored("B ")[1].value(10), -900);
}

TEST_F(ProfitLossTest, TheRemainderStoredIsTheOneOfTheLastAcceptedPage) {
  struct Case {
    const char* what;
    const char* page7;  // keys on the distribution page
    double stored;
  };
  const Case cases[] = {
      {"distribution shown only: the account page's difference", "{Enter}", -100},
      {"distribution edited: never below 0", "+{PgDn}{Enter}", 0},
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    AddCompany(ws.ctx(), 7, "SIETE S.L.");
    // A result of 100 and applications of 300.
    AddDatosRow(ws.ctx(), 7, "PE", {{1, 100}, {Dist(1), 100}, {Dist(4), 300}});
    AddDatosRow(ws.ctx(), 7, "PE");
    ws.ctx().g.MNUMERO = 7;
    F_DATOSINI(ws.ctx(), 7);
    std::string row20, row21;
    ws.Type("+200{PgDn}{Enter}" + AcceptPages(5));  // the result becomes 200
    ws.keys().Call([&] {
      row20 = ws.Text(20, 50, 12);
      row21 = ws.Text(21, 50, 12);
    });
    ws.Type(c.page7);
    ASSERT_EQ(ws.Run([](RunContext& ctx) { ENTRAPER(ctx); }), Outcome::kReturned) << c.what;
    EXPECT_EQ(row20, "        0.00") << c.what;
    EXPECT_EQ(row21, "      300.00") << c.what << ": the applications plus nothing left";
    const std::vector<DatosRow> pe = DatosRows(inst, 7, "PE");
    ASSERT_EQ(pe.size(), 2u) << c.what;
    EXPECT_EQ(pe[0].value(Dist(12)), c.stored) << c.what;
    EXPECT_EQ(pe[0].value(Dist(1)), 200) << c.what;
  }
}

TEST_F(ProfitLossTest, TheDistributionPageTotalsCountNegativesAsZero) {
  StoreAccount({{1, 500}, {Dist(1), 500}, {Dist(2), 100}, {Dist(3), -50}},
               {{1, -80}, {Dist(1), -80}});
  std::vector<std::string> rows;
  // Page 7: element 4 (2016) = 200, its 2015 field = 25, element 5 (2016) = -60.
  ws_.Type(AcceptPages(6) + "+{Enter*4}200{Enter}25{Enter}-60{Enter}");
  ws_.keys().Call([&] {
    for (int row : {7, 10, 20, 21}) rows.push_back(ws_.Text(row, 50, 28));
  });
  ws_.Type("{PgDn}{Enter}");
  ASSERT_EQ(Run(""), Outcome::kReturned);
  const std::vector<std::string> expected = {
      Figures("      500.00", "        0.00"),  // the results, 0 for the loss
      Figures("      600.00", "        0.00"),  // base: 500 + 100, -50 ignored
      Figures("      400.00", "        0.00"),  // 600 - 200; 0 - 25 is below 0
      Figures("      600.00", "       25.00"),  // applied (200, -60 ignored) + remainder
  };
  EXPECT_EQ(rows, expected);
  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0].value(Dist(4)), 200);
  EXPECT_EQ(pe[0].value(Dist(5)), -60);
  EXPECT_EQ(pe[0].value(Dist(12)), 400);
  EXPECT_EQ(pe[1].value(Dist(4)), 25);
  EXPECT_EQ(pe[1].value(Dist(12)), 0);
  EXPECT_EQ(pe[0].value(1), 500) << "the account as it was";
  EXPECT_EQ(Stored("B ")[1].value(10), 0) << "no account page edited: the balance's own value";
}

// Leaving one field redraws the page's computed lines whose range holds
// its line, and always row 21.
TEST_F(ProfitLossTest, LeavingAFieldRedrawsExactlyTheLinesItFeeds) {
  struct Case {
    int page;
    int ordinal;  // position of the line among the page's entry lines
    std::vector<int> computed;
    std::vector<int> redrawn;
  };
  const Case cases[] = {
      {1, 5, {9, 16, 17, 21}, {9, 21}},          // line 5, supplies
      {1, 12, {9, 16, 17, 21}, {16, 21}},        // line 12, outside the first sub-group
      {2, 1, {7, 21}, {7, 21}},                  // line 13
      {2, 8, {7, 21}, {21}},                     // line 20
      {3, 5, {7, 8, 11, 15, 21}, {15, 21}},      // line 28, other results
      {4, 10, {7, 8, 11, 15, 21}, {21}},         // line 38
      {5, 5, {7, 8, 13, 21}, {7, 13, 21}},       // line 43
      {6, 3, {7, 11, 12, 21}, {7, 11, 12, 21}},  // line 49
      {6, 4, {7, 11, 12, 21}, {21}},             // line 50, income tax
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    OpenCompany(ws, 7, "SIETE S.L.");
    Screen after;
    ws.Type(AcceptPages(c.page - 1) + "+" + Enters(2 * (c.ordinal - 1)) + "-30");
    MarkCells(ws, c.computed, {49, 65});
    ws.Type("{Enter}");
    ws.keys().Call([&] { after = ws.ctx().con.screen(); });
    ASSERT_EQ(ws.Run([](RunContext& ctx) { ENTRAPER(ctx); }), Outcome::kKeysRanOut);
    for (int row : c.computed) {
      const bool redrawn = std::find(c.redrawn.begin(), c.redrawn.end(), row) != c.redrawn.end();
      EXPECT_EQ(after.RowText(row, 49, 13) != kMarker, redrawn)
          << "page " << c.page << " line #" << c.ordinal << ", row " << row;
      EXPECT_EQ(after.RowText(row, 65, 13), kMarker) << "the other column";
    }
    if (c.page == 6 && c.ordinal == 4) {
      EXPECT_EQ(after.RowText(21, 49, 13), "       -30.00") << "the result of the year";
    }
  }
}

TEST_F(ProfitLossTest, DiscardingTheDistributionKeepsItsEditsOut) {
  StoreAccount({{1, 10}}, {});
  ASSERT_EQ(Run("+20{PgDn}{Enter}" + AcceptPages(5) + "+{Enter*4}5{PgDn}-"), Outcome::kReturned);
  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0].value(1), 20);
  EXPECT_EQ(pe[0].value(Dist(4)), 0);
  EXPECT_EQ(pe[0].value(Dist(12)), 20);
}

// Through the program: main menu "1", company 7, option "3".
TEST_F(ProfitLossTest, TheDeclarationMenuRunsTheAccountAndComesBack) {
  Driver d;
  UseInstallation(d, inst_);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  ASSERT_EQ(d.Run("17{Enter}3+{Enter*2}75{PgDn}{Enter}+{Esc}", [](RunContext& c) { MainMenu(c); }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << d.Dump();
  const std::vector<DatosRow> pe = Stored("PE");
  ASSERT_EQ(pe.size(), 2u);
  EXPECT_EQ(pe[0].value(2), 75);
  EXPECT_EQ(Stored("B ")[1].value(10), 75);
}

}  // namespace
}  // namespace talvera::testing
