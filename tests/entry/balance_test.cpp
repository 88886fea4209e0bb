// Balance sheet entry: the seven pages, their computed lines and when they
// are redrawn, the result of the year taken from the profit and loss
// account, the tools of amount fields, and what is stored (checked in the
// file, value by value) after each way of leaving.
#include "entry/balance.h"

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

// Two amounts as rows show them at columns 49 and 65 (13 characters each).
std::string Columns(const std::string& current, const std::string& previous) {
  return current + "   " + previous;
}

// Company 7, finished and printed, on a workstation of a fresh installation.
class BalanceTest : public OpenCompanyTest {
 protected:
  BalanceTest()
      : OpenCompanyTest(7, "SIETE S.L.", {{"ESTADO", "+ "}, {"CUENTA", "+ "}, {"MEMORIA", "- "}}) {}

  // The four "B " rows: assets and equity and liabilities of both years.
  void StoreBalance(const std::map<int, double>& acti1, const std::map<int, double>& pasi1,
                    const std::map<int, double>& acti2, const std::map<int, double>& pasi2) {
    for (const auto* row : {&acti1, &pasi1, &acti2, &pasi2}) AddDatosRow(ctx(), 7, "B ", *row);
  }

  // Opens company 7 as the selection does and runs the balance sheet.
  Outcome Run(const std::string& keys) {
    ctx().g.MNUMERO = 7;
    F_DATOSINI(ctx(), 7);
    return ws_.Run(keys, [](RunContext& c) { ENTRABAL(c); });
  }

  // Current year assets 1-8 are 10, 20 ... 80 and line 12 is 120; previous
  // year asset 1 is 1; equity line 1 is 100 (current) and 2 (previous).
  void StoreSample() {
    StoreBalance(
        {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}, {7, 70}, {8, 80}, {12, 120}},
        {{1, 100}}, {{1, 1}}, {{1, 2}});
  }

  std::vector<DatosRow> Stored(const char* code = "B ") { return DatosRows(inst_, 7, code); }
};

TEST_F(BalanceTest, TypingAnAssetUpdatesItsSubtotalsAndTheTotalsOfItsColumnOnly) {
  StoreSample();
  Screen after;
  ws_.Type("+{Enter*8}1000");  // current year of line 5, the ninth field
  MarkCells(ws_, {6, 7, 12, 15, 19, 20, 21}, {49, 65});
  ws_.Type("{Enter}");
  ws_.keys().Call([&] { after = ctx().con.screen(); });
  ws_.Type("{PgDn}{Enter}" + AcceptPages(6));
  ASSERT_EQ(Run(""), Outcome::kReturned) << ws_.Dump();

  auto text = [&](int row, int col) { return after.RowText(row, col, 13); };
  EXPECT_EQ(text(6, 49), "     1,310.00");   // Σ[1..10]
  EXPECT_EQ(text(12, 49), "     1,060.00");  // Σ[5..6]
  EXPECT_EQ(text(19, 49), "     1,430.00");  // every asset
  EXPECT_EQ(text(21, 49), "     1,330.00");  // minus equity and liabilities 100
  EXPECT_EQ(text(20, 49), "       100.00");  // the other side, drawn again
  for (int row : {7, 15}) EXPECT_EQ(text(row, 49), kMarker) << "row " << row;
  for (int row : {6, 7, 12, 15, 19, 20, 21}) EXPECT_EQ(text(row, 65), kMarker) << "row " << row;

  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  for (int n = 1; n <= 70; ++n) {
    const double before[] = {0, 10, 20, 30, 40, 50, 60, 70, 80};
    double expected = n <= 8 ? before[n] : (n == 12 ? 120 : 0);
    if (n == 5) expected = 1000;
    EXPECT_EQ(rows[0].value(n), expected) << "assets 2016, value " << n;
    EXPECT_EQ(rows[1].value(n), n == 1 ? 100 : 0) << "equity 2016, value " << n;
    EXPECT_EQ(rows[2].value(n), n == 1 ? 1 : 0) << "assets 2015, value " << n;
    EXPECT_EQ(rows[3].value(n), n == 1 ? 2 : 0) << "equity 2015, value " << n;
  }
  EXPECT_EQ(State(), "  |  |  ") << "a save blanks the three states";
}

// Leaving one field redraws exactly the page's computed lines whose range
// holds the field's line, row 6 (and row 10 on page 2) and rows 19 to 21 of
// that column.
TEST_F(BalanceTest, LeavingAFieldRedrawsExactlyTheLinesItFeeds) {
  struct Case {
    int page;
    int ordinal;  // position of the line among the page's entry lines
    int column;
    std::vector<int> computed;  // every computed row of the page
    std::vector<int> redrawn;
  };
  const Case cases[] = {
      {1, 5, 1, {6, 7, 12, 15, 19, 20, 21}, {6, 12, 19, 20, 21}},  // line 5
      {1, 5, 2, {6, 7, 12, 15, 19, 20, 21}, {6, 12, 19, 20, 21}},
      {1, 1, 1, {6, 7, 12, 15, 19, 20, 21}, {6, 7, 19, 20, 21}},            // line 1
      {2, 3, 1, {6, 10, 12, 13, 19, 20, 21}, {6, 10, 19, 20, 21}},          // line 11, inventories
      {2, 4, 2, {6, 10, 12, 13, 19, 20, 21}, {6, 10, 12, 13, 19, 20, 21}},  // line 12
      {3, 3, 1, {6, 7, 10, 19, 20, 21}, {6, 10, 19, 20, 21}},               // line 18
      {4, 5, 1, {6, 7, 8, 12, 19, 20, 21}, {6, 7, 12, 19, 20, 21}},         // line 5
      {5, 6, 2, {6, 7, 19, 20, 21}, {6, 19, 20, 21}},          // line 13, outside own funds
      {6, 1, 1, {6, 8, 19, 20, 21}, {6, 19, 20, 21}},          // line 14
      {7, 7, 1, {6, 8, 13, 19, 20, 21}, {6, 13, 19, 20, 21}},  // line 29
  };
  for (const Case& c : cases) {
    Installation inst;
    Workstation ws(inst);
    OpenCompany(ws, 7, "SIETE S.L.");
    Screen after;
    const int col = c.column == 1 ? 49 : 65;
    ws.Type(AcceptPages(c.page - 1) + "+");
    ws.Type("{Enter*" + std::to_string(2 * (c.ordinal - 1) + c.column - 1) + "}");
    ws.Type("5");
    MarkCells(ws, c.computed, {49, 65});
    ws.Type("{Enter}");
    ws.keys().Call([&] { after = ws.ctx().con.screen(); });
    ASSERT_EQ(ws.Run([](RunContext& ctx) { ENTRABAL(ctx); }), Outcome::kKeysRanOut);
    const std::string what = "page " + std::to_string(c.page) + " line #" +
                             std::to_string(c.ordinal) + " column " + std::to_string(c.column);
    for (int row : c.computed) {
      const bool redrawn = std::find(c.redrawn.begin(), c.redrawn.end(), row) != c.redrawn.end();
      EXPECT_EQ(after.RowText(row, col, 13) != kMarker, redrawn) << what << ", row " << row;
      EXPECT_EQ(after.RowText(row, col == 49 ? 65 : 49, 13), kMarker)
          << what << ": the other column, row " << row;
    }
  }
}

TEST_F(BalanceTest, DiscardingPageThreeSavesTheEditsOfPagesOneAndTwo) {
  StoreSample();
  // Page 1: line 1 = 111; page 2: line 9 = 9; page 3: line 16 = 16, then "-".
  ASSERT_EQ(Run("+111{PgDn}{Enter}+9{PgDn}{Enter}+16{PgDn}-"), Outcome::kReturned);
  EXPECT_EQ(ws_.KeysLeft(), 0u);
  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value(1), 111);
  EXPECT_EQ(rows[0].value(2), 20);
  EXPECT_EQ(rows[0].value(9), 9);
  EXPECT_EQ(rows[0].value(12), 120);
  EXPECT_EQ(rows[0].value(16), 0) << "the discarded page";
  EXPECT_EQ(rows[1].value(1), 100);
}

TEST_F(BalanceTest, AbandoningTheFirstPageStoresNothing) {
  StoreSample();
  ASSERT_EQ(Run("+111{Esc}"), Outcome::kReturned);
  EXPECT_EQ(Stored()[0].value(1), 10);
  EXPECT_EQ(State(), "+ |+ |- ");
}

TEST_F(BalanceTest, AnUnbalancedSheetShowsTheDifferenceOnEveryPage) {
  // Assets 1,000.00 and 500.00; equity and liabilities 300.00 and 800.00.
  StoreBalance({{1, 1000}}, {{1, 300}}, {{3, 500}}, {{32, 800}});
  std::vector<std::string> row21, row19, row20;
  for (int page = 1; page <= 7; ++page) {
    ws_.keys().Call([&] {
      row19.push_back(ws_.Text(19, 49, 29));
      row20.push_back(ws_.Text(20, 49, 29));
      row21.push_back(ws_.Text(21, 49, 29));
    });
    ws_.Type("{Enter}");
  }
  ASSERT_EQ(Run(""), Outcome::kReturned);
  const std::string assets = Columns("     1,000.00", "       500.00");
  const std::string equity = Columns("       300.00", "       800.00");
  for (int page = 1; page <= 7; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(row21[page - 1], Columns("       700.00", "      -300.00"));
    EXPECT_EQ(row19[page - 1], page <= 3 ? assets : equity);
    EXPECT_EQ(row20[page - 1], page <= 3 ? equity : assets);
  }
  EXPECT_EQ(State(), "+ |+ |- ") << "shown only: nothing written";
}

TEST_F(BalanceTest, ACompanyWithoutABalanceShowsZerosAndStoresNothingWhenLeftAlone) {
  std::vector<std::string> shown;
  CollectAmountsOfPages(ws_, 7, {6, 21}, {49, 65}, &shown);
  ASSERT_EQ(Run(""), Outcome::kReturned);
  // Fields and computed lines of the seven pages (and the result of page 5):
  // 15 + 14 + 12 + 13 + 12 + 14 + 16 rows, two columns each.
  EXPECT_EQ(shown.size(), 2u * 96);
  for (const std::string& cell : shown) EXPECT_EQ(cell, "         0.00");
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(State(), "+ |+ |- ");
}

TEST_F(BalanceTest, TheResultOfTheYearComesFromTheProfitAndLossAccount) {
  StoreBalance({}, {{1, 100}, {10, 111}}, {}, {{10, 222}});
  AddDatosRow(ctx(), 7, "PE", {{1, 1000}, {20, -400}});
  AddDatosRow(ctx(), 7, "PE", {{1, 50}});
  std::string page4_row6, page5_row11;
  Attr result_attr = 0, total_attr = 0;
  ws_.Type(AcceptPages(3));
  ws_.keys().Call([&] { page4_row6 = ws_.Text(6, 49, 29); });
  ws_.Type("{Enter}");
  ws_.keys().Call([&] {
    page5_row11 = ws_.Text(11, 49, 29);
    result_attr = ws_.AttrAt(11, 60);
    total_attr = ws_.AttrAt(6, 60);
  });
  ws_.Type(AcceptPages(3));
  ASSERT_EQ(Run(""), Outcome::kReturned);
  EXPECT_EQ(page4_row6, Columns("       700.00", "        50.00"));  // 100 + the result 600
  EXPECT_EQ(page5_row11, Columns("       600.00", "        50.00"));
  EXPECT_EQ(result_attr, ctx().con.colours(Scheme::kNormal).normal);
  EXPECT_EQ(total_attr, ctx().con.colours(Scheme::kTitle).normal);
  EXPECT_EQ(ctx().decl.A_PASI1[10], 600);
  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].value(10), 111) << "left without edits: the stored value stays";
  EXPECT_EQ(rows[3].value(10), 222);
}

TEST_F(BalanceTest, AnEditOnALaterPageStoresTheResultTakenOnPageFour) {
  StoreBalance({}, {{10, 111}}, {}, {});
  AddDatosRow(ctx(), 7, "PE", {{1, 600}});
  AddDatosRow(ctx(), 7, "PE", {{1, 50}});
  ASSERT_EQ(Run(AcceptPages(5) + "+{Enter*2}40{PgDn}{Enter}{Enter}"), Outcome::kReturned);
  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].value(10), 600);
  EXPECT_EQ(rows[3].value(10), 50);
  EXPECT_EQ(rows[1].value(15), 40) << "page 6, line 15";
}

TEST_F(BalanceTest, TheCalculatorAndTheConverterFillAmountFields) {
  std::string row6;
  // Line 1: calculator 100 * 3; line 1 previous year: 1,000,000 pesetas.
  ws_.Type("++100*3{Enter}{Enter}/1000000{Enter}{Enter}");
  ws_.keys().Call([&] { row6 = ws_.Text(6, 49, 29); });
  ws_.Type("{PgDn}{Enter}-");
  ASSERT_EQ(Run(""), Outcome::kReturned);
  EXPECT_EQ(row6, Columns("       300.00", "     6,010.12"));
  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value(1), 300);
  EXPECT_EQ(rows[2].value(1), 6010.12);
  EXPECT_EQ(ctx().con.Binding('+'), nullptr);
  EXPECT_EQ(ctx().con.Binding('/'), nullptr);
}

TEST_F(BalanceTest, PagesShowTheirTitleAndComputedLinesInTheTitleColour) {
  ASSERT_EQ(Run("{Enter}"), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("1.2.- BALANCE : ACTIVO (2/7)"), std::string::npos) << ws_.Dump();
  const Attr title = ctx().con.colours(Scheme::kTitle).normal;
  for (int row : {6, 10, 12, 13, 19, 20, 21}) EXPECT_EQ(ws_.AttrAt(row, 60), title) << row;
  EXPECT_EQ(ws_.Text(23, 4, 12), "¿ CORRECTO ?");
}

// Through the program: main menu "1", company 7, option "2".
TEST_F(BalanceTest, TheDeclarationMenuRunsTheBalanceAndComesBack) {
  StoreSample();
  Driver d;
  UseInstallation(d, inst_);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  ASSERT_EQ(d.Run("17{Enter}2+{Enter*2}-5{PgDn}{Enter}-", [](RunContext& c) { MainMenu(c); }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << d.Dump();
  EXPECT_EQ(d.Text(5, 17, 27), "[1] Datos de Identificación");
  const std::vector<DatosRow> rows = Stored();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value(2), -5) << "line 2 of 2016";
  EXPECT_EQ(rows[0].value(1), 10);
  EXPECT_EQ(State(), "  |  |  ");
}

}  // namespace
}  // namespace talvera::testing
