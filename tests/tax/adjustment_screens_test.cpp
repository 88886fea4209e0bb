// The adjustment screens of option 8 of the other-data menu, driven through
// the menu with keys: the four correction screens and the tax base screen
// in one pass, each saved when accepted, the running figures each screen
// shows, the limits of the base screen and what a cooperative's base
// writes into "CO".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "tax/other_data_menu.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;

class AdjustmentScreensTest : public OpenCompanyTest {
 protected:
  AdjustmentScreensTest() : OpenCompanyTest(kCompany, "SIETE S.L.", {{"ESTADO", "L "}}) {
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
    DrawMenuBackground(ctx());
  }

  // Option 8 of the menu followed by `keys`.
  Outcome Option8(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run("8" + keys, [](RunContext& c) { ENTRASOC(c); });
  }
  bool AtMenuPrompt() const { return ws_.Text(23, 4, 10) == "¿ OPCION ?"; }
  std::vector<DatosRow> Datos(const std::string& code) { return DatosRows(inst_, kCompany, code); }
  // Value n of the one row of section `code`.
  double Stored(const std::string& code, int n) {
    const std::vector<DatosRow> rows = Datos(code);
    EXPECT_EQ(rows.size(), 1u) << code;
    return rows.empty() ? -1 : rows[0].value(n);
  }
  void ExpectStored(const std::string& code, const std::vector<std::pair<int, double>>& values) {
    for (const auto& [n, v] : values) EXPECT_EQ(Stored(code, n), v) << code << " value " << n;
  }
  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
};

// "A1": the tax of line 2 (200 up), line 3 up 1,000; "A2": line 2 down
// 500; "A3" and "A4" as shown.
const std::string kCorrections =
    "+200{Enter}{Enter}1000{Enter}{PgDn}{Enter}" "+{Enter}500{Enter}{PgDn}{Enter}" "{Enter}{Enter}";

TEST_F(AdjustmentScreensTest, APassCarriesEachClosingFigureToTheNextScreen) {
  ctx().decl.A_DIST1[1] = 10000;
  AddDatosRow(ctx(), kCompany, "D5", {{1, 3000}, {2, 2000}, {29, 5000}});
  // "A1" after its edit: line 2 outside the totals, inside the subtotal.
  ASSERT_EQ(Option8("+200{Enter}{Enter}1000{Enter}{PgDn}"), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("CORRECCIONES AL RESULTADO CONTABLE (1/4)"), std::string::npos);
  EXPECT_EQ(Text(5, 66, 12), "   10,000.00") << ws_.Dump();
  EXPECT_EQ(Text(8, 66, 12), "   10,200.00");
  EXPECT_EQ(Text(21, 36, 12), "    1,000.00");
  EXPECT_EQ(Text(21, 49, 12), "        0.00");
  EXPECT_EQ(Text(21, 66, 12), "   11,200.00");
  // "A2" opens with the pass so far.
  ASSERT_EQ(Option8("+200{Enter}{Enter}1000{Enter}{PgDn}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("(2/4)"), std::string::npos);
  EXPECT_EQ(Text(5, 36, 12), "    1,000.00") << ws_.Dump();
  EXPECT_EQ(Text(5, 49, 12), "        0.00");
  EXPECT_EQ(Text(5, 66, 12), "   11,200.00");
  // The base screen: 10,700 before the compensation of the 5,000 pending.
  ASSERT_EQ(Option8(kCorrections), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("BASE IMPONIBLE (PAG. 13)"), std::string::npos) << ws_.Dump();
  EXPECT_EQ(Text(5, 36, 12), "    1,000.00");
  EXPECT_EQ(Text(5, 49, 12), "      500.00");
  EXPECT_EQ(Text(5, 66, 12), "   10,700.00");
  EXPECT_EQ(Text(10, 66, 12), "   10,700.00");
  EXPECT_EQ(Text(14, 49, 12), "    5,000.00");
  EXPECT_EQ(Text(14, 66, 12), "    5,000.00");
  EXPECT_EQ(Text(18, 66, 12), "    5,700.00");

  // Accepted as shown: every screen stored value by value.
  ASSERT_EQ(Option8(kCorrections + "{Enter}"), Outcome::kKeysRanOut);
  ExpectStored("A1", {{1, 10000}, {2, 200}, {3, 1000}, {22, 0}, {38, 1000}, {39, 0}, {40, 11200}});
  ExpectStored("A2", {{1, 11200}, {22, 500}, {38, 0}, {39, 500}, {40, 10700}});
  ExpectStored("A3", {{1, 10700}, {38, 0}, {39, 0}, {40, 10700}});
  ExpectStored("A4", {{1, 10700}, {40, 10700}});
  ExpectStored("A6", {{1, 10700}, {6, 100}, {17, 5000}, {21, 5000}, {25, 5000}, {38, 0},
                      {39, 0}, {40, 5700}});
  EXPECT_EQ(State(), "  |  |  ");
  EXPECT_TRUE(Datos("CO").empty()) << "not a cooperative";
}

TEST_F(AdjustmentScreensTest, EscapingTheThirdScreenKeepsTheFirstTwoAndStopsThePass) {
  ctx().decl.A_DIST1[1] = 10000;
  ASSERT_EQ(Option8("{Enter}{Enter}+{Esc}"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  ExpectStored("A1", {{1, 10000}, {40, 10000}});
  ExpectStored("A2", {{1, 10000}, {40, 10000}});
  for (const char* code : {"A3", "A4", "A6"}) EXPECT_TRUE(Datos(code).empty()) << code;
  // Discarding ("-") the base screen stores nothing of it either.
  ASSERT_EQ(Option8("{Enter}{Enter}{Enter}{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  EXPECT_EQ(Datos("A4").size(), 1u);
  EXPECT_TRUE(Datos("A6").empty());
}

// The base screen's fields of a declarant that is not a cooperative, in
// order: 15, 16, 18, 20, 3, 29, 5, 6, 17, 7, 8, 31, 32.
TEST_F(AdjustmentScreensTest, ALossClaimAbovePendingIsRefusedAndAnotherFieldPutsItBack) {
  ctx().decl.A_DIST1[1] = 100000;
  AddDatosRow(ctx(), kCompany, "D5", {{1, 5000}, {29, 5000}});
  const std::string to_claim = "{Enter*4}+{Enter*8}";
  ASSERT_EQ(Option8(to_claim + "6000{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(14, 49, 12), "    5,000.00") << ws_.Dump();
  EXPECT_EQ(ws_.Cursor().row, 14) << "the cursor stays in the claim";
  EXPECT_GE(ws_.Bells(), 1);
  // A smaller claim is taken; leaving the next field claims all again.
  ASSERT_EQ(Option8(to_claim + "3000{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(14, 66, 12), "    3,000.00") << ws_.Dump();
  EXPECT_EQ(Text(18, 66, 12), "   97,000.00");
  const std::string keys = to_claim + "3000{Enter}100{Enter}";
  ASSERT_EQ(Option8(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(14, 49, 12), "    5,000.00") << ws_.Dump();
  EXPECT_EQ(Text(14, 66, 12), "    5,000.00");
  ASSERT_EQ(Option8(keys + "{PgDn}{Enter}"), Outcome::kKeysRanOut);
  ExpectStored("A6", {{7, 100}, {9, 0}, {17, 5000}, {25, 5000}, {40, 95000}});
}

// Capitalisation reserve: 80,000 for the period and 50,000 pending on a
// base of 1,000,000 apply 80,000 and 20,000; the page flag rises.
TEST_F(AdjustmentScreensTest, CapitalisationReserveIsHeldToATenthOfTheBase) {
  ctx().decl.A_DIST1[1] = 1000000;
  ASSERT_EQ(Option8("{Enter*4}+{Enter*4}80000{Enter}50000{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(11, 66, 12), "   80,000.00") << ws_.Dump();
  EXPECT_EQ(Text(12, 66, 12), "   20,000.00");
  EXPECT_EQ(Text(15, 66, 12), "  900,000.00");
  ASSERT_EQ(Option8("{Enter*4}+{Enter*4}80000{Enter}50000{Enter}{PgDn}{Enter}"),
            Outcome::kKeysRanOut);
  ExpectStored("A6", {{3, 80000}, {4, 80000}, {29, 50000}, {30, 20000}, {40, 900000}});
  EXPECT_EQ(ctx().decl.M_REGDEDU6, "+");
}

// A cooperative: "A1" line 2 goes to M_POSISOC; the reduction follows half
// the base (5,600 of 11,200) and an entered 6,000 is held to it; "CO" gets
// values 23 to 27.
TEST_F(AdjustmentScreensTest, CooperativeReductionIsHalfTheBaseAndWritesTheCooperativeFigures) {
  ctx().decl.M_REGTRIBU = "4";
  ctx().decl.A_DIST1[1] = 10000;
  AddDatosRow(ctx(), kCompany, "CO", {{1, 7000}, {9, 7000}});
  const std::string corrections = "+200{Enter}{Enter}1000{Enter}{PgDn}{Enter}{Enter*3}";
  ASSERT_EQ(Option8(corrections), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 49, 12), "    5,600.00") << ws_.Dump();
  EXPECT_EQ(Text(8, 66, 12), "    5,600.00");
  const std::string keys = corrections + "+{Enter*4}6000{Enter}";
  ASSERT_EQ(Option8(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 66, 12), "    5,600.00") << ws_.Dump();
  EXPECT_EQ(Text(18, 66, 12), "    5,600.00");
  ASSERT_EQ(Option8(keys + "{PgDn}{Enter}"), Outcome::kKeysRanOut);
  ExpectStored("A6", {{19, 6000}, {27, 5600}, {40, 5600}});
  ExpectStored("CO", {{1, 7000}, {9, 7000}, {23, 1200}, {24, 0}, {25, 5600}, {26, 0}, {27, 0}});
}

}  // namespace
}  // namespace talvera::testing
