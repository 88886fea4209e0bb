// Statement of changes in equity: the eight pages, their labels and
// computed lines, the totals column of block 4, the closing balances
// carried into the second half, and what is stored (checked in the file,
// value by value) after each way of leaving.
#include "entry/equity_changes.h"

#include <gtest/gtest.h>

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

// The element of ACAMBI as (row of "EC", value) of its stored form.
struct Stored {
  int row;
  int value;
};
Stored Where(int index) {
  if (index <= 60) return {0, index};
  if (index <= 110) return {1, index - 60};
  if (index <= 170) return {2, index - 110};
  return {3, index - 170};
}

class EquityChangesTest : public OpenCompanyTest {
 protected:
  EquityChangesTest()
      : OpenCompanyTest(7, "SIETE S.L.", {{"ESTADO", "+ "}, {"CUENTA", "+ "}, {"MEMORIA", "+ "}}) {}

  // Writes the four "EC" rows from elements of ACAMBI by index.
  void StoreChanges(const std::map<int, double>& elements) {
    std::map<int, double> rows[4];
    for (const auto& [index, value] : elements) {
      const Stored at = Where(index);
      rows[at.row][at.value] = value;
    }
    for (const auto& row : rows) AddDatosRow(ctx(), 7, "EC", row);
  }

  Outcome Run(const std::string& keys) {
    ctx().g.MNUMERO = 7;
    F_DATOSINI(ctx(), 7);
    return ws_.Run(keys, [](RunContext& c) { ENTRACAM(c); });
  }

  // ACAMBI as stored now; empty when the section has no rows.
  std::vector<double> StoredChanges() {
    const std::vector<DatosRow> rows = DatosRows(inst_, 7, "EC");
    if (rows.empty()) return {};
    EXPECT_EQ(rows.size(), 4u);
    std::vector<double> out(221, 0);
    for (int i = 1; i <= 220 && rows.size() == 4; ++i) {
      const Stored at = Where(i);
      out[i] = rows[at.row].value(at.value);
    }
    return out;
  }
};

TEST(CambiIndexTest, NumbersHalvesComponentsAndRows) {
  EXPECT_EQ(CambiIndex(1, 1, 1), 1);
  EXPECT_EQ(CambiIndex(1, 1, 10), 10);
  EXPECT_EQ(CambiIndex(1, 2, 1), 11);
  EXPECT_EQ(CambiIndex(1, 11, 10), 110);
  EXPECT_EQ(CambiIndex(2, 1, 1), 111);
  EXPECT_EQ(CambiIndex(2, 11, 10), 220);
}

TEST_F(EquityChangesTest, ACompanyWithoutTheSectionShowsZerosAndStoresNothingWhenLeftAlone) {
  std::vector<std::string> shown;
  CollectAmountsOfPages(ws_, 8, {7, 20}, {36, 51, 66}, &shown);
  ASSERT_EQ(Run(""), Outcome::kReturned);
  EXPECT_EQ(shown.size(), 8u * 14 * 3) << "ten movement rows and four sums, three columns";
  for (const std::string& cell : shown) EXPECT_EQ(cell, "         0.00");
  EXPECT_TRUE(DatosRows(inst_, 7, "EC").empty());
  EXPECT_EQ(State(), "+ |+ |+ ");
}

TEST_F(EquityChangesTest, PagesShowTheLabelsOfTheirHalfAndTheSecondHalfsPageDigit) {
  std::vector<std::string> first, second;
  auto capture = [&](std::vector<std::string>* out) {
    return [this, out] {
      out->push_back(ws_.Row(3));
      for (int row : {7, 10, 20}) out->push_back(ws_.Text(row, 1, 1) + ws_.Text(row, 30, 4));
    };
  };
  ws_.keys().Call(capture(&first));
  ws_.Type("{Enter}");
  ws_.keys().Call(capture(&second));
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_NE(first[0].find("PATRIMONIO NETO (1/8)"), std::string::npos) << first[0];
  EXPECT_NE(second[0].find("PATRIMONIO NETO (2/8)"), std::string::npos) << second[0];
  EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.end()),
            (std::vector<std::string>{"A2014", "B2015", "C2015"}));
  EXPECT_EQ(std::vector<std::string>(second.begin() + 1, second.end()),
            (std::vector<std::string>{"C2015", "D2016", "E2016"}));
  const Attr title = ctx().con.colours(Scheme::kTitle).normal;
  EXPECT_EQ(ws_.AttrAt(7, 1), title);
  EXPECT_EQ(ws_.AttrAt(20, 30), title);
  EXPECT_EQ(ws_.AttrAt(3, 59), title);
  EXPECT_EQ(ws_.AttrAt(20, 47), title) << "closing balance";
}

TEST_F(EquityChangesTest, TheComputedLinesSumTheirMovementRows) {
  // Component 1, first half: rows 1 to 10 are 1, 2, 4 ... 512.
  std::map<int, double> elements;
  for (int r = 1; r <= 10; ++r) elements[CambiIndex(1, 1, r)] = 1 << (r - 1);
  StoreChanges(elements);
  std::map<int, std::string> shown;
  ws_.keys().Call([&] {
    for (int row : {10, 12, 15, 20}) shown[row] = ws_.Text(row, 36, 13);
  });
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  EXPECT_EQ(shown[10], "         7.00");  // rows 1-3
  EXPECT_EQ(shown[12], "        48.00");  // rows 5-6
  EXPECT_EQ(shown[15], "       448.00");  // rows 7-9
  EXPECT_EQ(shown[20], "     1,023.00");  // rows 1-10
}

TEST_F(EquityChangesTest, AcceptingAFirstHalfCarriesItsClosingBalancesWithoutStoringThem) {
  StoreChanges({{CambiIndex(1, 1, 1), 100},
                {CambiIndex(1, 1, 4), 50},
                {CambiIndex(1, 2, 5), 20},
                {CambiIndex(1, 4, 1), 30},
                {CambiIndex(2, 1, 1), 999},    // a stale opening balance
                {CambiIndex(2, 3, 1), 888}});  // component 3 closes at 0
  std::string opening;
  ws_.Type("{Enter}");
  ws_.keys().Call([&] { opening = ws_.Text(7, 36, 43); });
  ws_.Type(AcceptPages(7));
  ASSERT_EQ(Run(""), Outcome::kReturned);
  EXPECT_EQ(opening, "       150.00          20.00           0.00");
  const std::vector<double> stored = StoredChanges();
  ASSERT_EQ(stored.size(), 221u);
  EXPECT_EQ(stored[CambiIndex(2, 1, 1)], 999) << "no page edited: nothing stored";
  EXPECT_EQ(stored[CambiIndex(2, 3, 1)], 888);
  EXPECT_EQ(State(), "+ |+ |+ ");
}

TEST_F(EquityChangesTest, AnEditOnALaterPageStoresTheCarriedBalancesToo) {
  StoreChanges({{CambiIndex(1, 1, 1), 100}, {CambiIndex(1, 1, 4), 50}, {CambiIndex(2, 1, 1), 999}});
  // (1,1) and (1,2) accepted; (2,1): component 4, row 1 = 40.
  ASSERT_EQ(Run(AcceptPages(2) + "+40{PgDn}{Enter}" + AcceptPages(5)), Outcome::kReturned);
  const std::vector<double> stored = StoredChanges();
  ASSERT_EQ(stored.size(), 221u);
  for (int i = 1; i <= 220; ++i) {
    double expected = 0;
    if (i == CambiIndex(1, 1, 1)) expected = 100;
    if (i == CambiIndex(1, 1, 4)) expected = 50;
    if (i == CambiIndex(2, 1, 1)) expected = 150;  // carried from (1,1)
    if (i == CambiIndex(1, 4, 1)) expected = 40;
    if (i == CambiIndex(2, 4, 1)) expected = 40;  // carried from (2,1)
    EXPECT_EQ(stored[i], expected) << "ACAMBI " << i;
  }
  EXPECT_EQ(State(), "  |  |  ");
}

TEST_F(EquityChangesTest, InBlockFourTypingAComponentChangesTheTotalsColumnAtOnce) {
  // Row 1 of the first half: components 1, 5 and 11 hold 100, 20 and 3.
  StoreChanges({{CambiIndex(1, 1, 1), 100},
                {CambiIndex(1, 5, 1), 20},
                {CambiIndex(1, 11, 1), 3},
                {CambiIndex(1, 2, 8), 9}});
  std::map<int, std::string> before, after;
  auto capture = [&](std::map<int, std::string>* out) {
    return [this, out] {
      for (int row : {7, 10, 12, 15, 17, 20}) (*out)[row] = ws_.Text(row, 66, 13);
    };
  };
  ws_.Type(AcceptPages(6) + "+");
  ws_.keys().Call(capture(&before));
  ws_.Type("1000{Enter}");  // component 10, row 1
  ws_.keys().Call(capture(&after));
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  EXPECT_EQ(before[7], "       123.00");
  EXPECT_EQ(before[17], "         9.00");
  EXPECT_EQ(before[20], "       132.00");
  EXPECT_EQ(after[7], "     1,123.00") << "the row total";
  EXPECT_EQ(after[10], "     1,123.00") << "rows 1-3 of the totals";
  EXPECT_EQ(after[15], "         9.00");
  EXPECT_EQ(after[20], "     1,132.00") << "the closing balance of the totals";
  EXPECT_EQ(ws_.Text(20, 36, 13), "     1,000.00") << "component 10's own closing balance";
  EXPECT_EQ(ws_.AttrAt(7, 70), ctx().con.colours(Scheme::kTitle).normal);
}

TEST_F(EquityChangesTest, AbandoningPageThreeOneSavesTheEarlierPagesEdits) {
  ASSERT_EQ(Run("+5{PgDn}{Enter}{Enter}+7{PgDn}{Enter}{Enter}+9{Esc}"), Outcome::kReturned);
  EXPECT_EQ(ws_.KeysLeft(), 0u);
  const std::vector<double> stored = StoredChanges();
  ASSERT_EQ(stored.size(), 221u);
  EXPECT_EQ(stored[CambiIndex(1, 1, 1)], 5);
  EXPECT_EQ(stored[CambiIndex(2, 1, 1)], 5) << "carried";
  EXPECT_EQ(stored[CambiIndex(1, 4, 1)], 7);
  EXPECT_EQ(stored[CambiIndex(2, 4, 1)], 7);
  EXPECT_EQ(stored[CambiIndex(1, 7, 1)], 0) << "the abandoned page";
  EXPECT_EQ(State(), "  |  |  ");
}

TEST_F(EquityChangesTest, ADiscardedSecondHalfKeepsItsEditsOutOfTheSave) {
  // (1,1) edited and accepted; (1,2) edited, then "-".
  ASSERT_EQ(Run("+5{PgDn}{Enter}+{Enter*3}6{PgDn}-"), Outcome::kReturned);
  const std::vector<double> stored = StoredChanges();
  ASSERT_EQ(stored.size(), 221u);
  EXPECT_EQ(stored[CambiIndex(1, 1, 1)], 5);
  EXPECT_EQ(stored[CambiIndex(2, 1, 2)], 0) << "the discarded page's edit";
  EXPECT_EQ(stored[CambiIndex(2, 1, 1)], 5);
}

// Through the program: main menu "1", company 7, option "4".
TEST_F(EquityChangesTest, TheDeclarationMenuRunsTheStatementAndComesBack) {
  Driver d;
  UseInstallation(d, inst_);
  d.Type("x");
  ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  ASSERT_EQ(d.Run("17{Enter}4+{Enter}-12{PgDn}{Enter}-", [](RunContext& c) { MainMenu(c); }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << d.Dump();
  const std::vector<double> stored = StoredChanges();
  ASSERT_EQ(stored.size(), 221u);
  EXPECT_EQ(stored[CambiIndex(1, 2, 1)], -12);
  EXPECT_EQ(stored[CambiIndex(2, 2, 1)], -12);
}

}  // namespace
}  // namespace talvera::testing
