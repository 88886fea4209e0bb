// The deduction and loss screens of option 3 of the other-data menu, driven
// through the menu with keys: the eleven screens in their order with their
// texts, what an accepted screen stores (only its own values, the values
// kept beyond its length untouched), the summary of the deductions and the
// page flags a save raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/deductions.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "tax/other_data_menu.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;

class DeductionScreensTest : public OpenCompanyTest {
 protected:
  DeductionScreensTest() : OpenCompanyTest(kCompany, "SIETE S.L.", {{"ESTADO", "L "}}) {
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
    DrawMenuBackground(ctx());
  }

  // Option 3 of the menu followed by `keys`.
  Outcome Option3(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run("3" + keys, [](RunContext& c) { ENTRASOC(c); });
  }
  // Keys that accept `n` screens as shown.
  static std::string Accept(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "{Enter}";
    return keys;
  }
  bool AtMenuPrompt() const { return ws_.Text(23, 4, 10) == "¿ OPCION ?"; }
  std::vector<DatosRow> Datos(const std::string& code) { return DatosRows(inst_, kCompany, code); }
  std::string Flags() {
    const Declaration& d = ctx().decl;
    return d.M_REGDEDU1 + d.M_REGDEDU2 + d.M_REGDEDU3 + d.M_REGDEDU4 + d.M_REGDEDU5 +
           d.M_REGDEDU6 + d.M_REGDEDU7;
  }
  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
};

TEST_F(DeductionScreensTest, TheElevenScreensShowTheirBlocksInOrder) {
  const char* titles[] = {
      "COMPENSACION DE BASES IMPONIBLES NEGATIVAS (PAG. 15)",
      "DEDUCCIONES POR DOBLE IMPOSICION PENDIENTES (PAG. 16)",
      "INCENTIVOS A LA INVERSION (1/3) (PAG. 16)",
      "INCENTIVOS A LA INVERSION (2/3) (PAG. 16)",
      "INCENTIVOS A LA INVERSION (3/3) (PAG. 16)",
      "DEDUCCIONES PENDIENTES REDUCIDAS (D.T. 24ª) (PAG. 16)",
      "REINVERSION E INVERSIONES EN CANARIAS (PAG. 16)",
      "DEDUCCIONES POR DONATIVOS (PAG. 17)",
      "OTRAS DEDUCCIONES PENDIENTES (PAG. 17)",
      "DEDUCCIONES CON LIMITE INCREMENTADO (PAG. 17)",
      "DOBLE IMPOSICION INTERNACIONAL PENDIENTE (PAG. 17)",
  };
  for (int k = 0; k < 11; ++k) {
    ASSERT_EQ(Option3(Accept(k)), Outcome::kKeysRanOut);
    EXPECT_NE(ws_.Row(3).find(titles[k]), std::string::npos) << k << "\n" << ws_.Dump();
    EXPECT_EQ(Text(23, 4, 12), "¿ CORRECTO ?") << k;
  }
  // The last one accepted: back at the menu, nothing stored, no flag raised.
  ASSERT_EQ(Option3(Accept(11)), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  for (const char* code : {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}) {
    EXPECT_TRUE(Datos(code).empty()) << code;
  }
  EXPECT_EQ(Flags(), "       ");
  EXPECT_EQ(State(), "L |  |  ") << "nothing saved, the settlement stays confirmed";
}

TEST_F(DeductionScreensTest, ACooperativeGetsTheNegativeQuotasScreen) {
  ctx().decl.M_REGTRIBU = "4";
  // Values 1 to 16 in pairs, then value 17 alone on row 14.
  std::string keys = "+100{Enter}";
  for (int n = 2; n <= 16; ++n) keys += "{Enter}";
  keys += "50{Enter}";
  ASSERT_EQ(Option3(keys), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("COOPERATIVAS : COMPENSACION DE CUOTAS NEGATIVAS"), std::string::npos);
  EXPECT_EQ(Text(15, 66, 12), "      150.00") << ws_.Dump();
  EXPECT_EQ(Text(14, 66, 12), "       50.00");
  // Again, to the end: accepted.
  ASSERT_EQ(Option3(keys + "{PgDn}{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D5");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(1), 100);
  EXPECT_EQ(rows[0].value(17), 50);
  EXPECT_EQ(rows[0].value(30), 150);
  EXPECT_EQ(rows[0].value(29), 0);
  EXPECT_EQ(Flags(), "      +") << "a cooperative's negative quotas raise page 22, not page 15";
}

TEST_F(DeductionScreensTest, LossesAreTotalledAndRaiseTheirPage) {
  const std::string keys = "+1000.5{Enter}2000{Enter}{PgDn}";
  ASSERT_EQ(Option3(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(16, 66, 12), "    3,000.50") << ws_.Dump();
  ASSERT_EQ(Option3(keys + "{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D5");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(29), 3000.5);
  EXPECT_EQ(Flags(), "+      ");
  EXPECT_EQ(State(), "  |  |  ") << "a save asks for the settlement again";
}

TEST_F(DeductionScreensTest, ASaveWritesOnlyTheScreensValuesAndRefreshesTheSummary) {
  // The applied totals the last settlement wrote beyond the screen's 32 values.
  AddDatosRow(ctx(), kCompany, "D1", {{3, 40}, {33, 11}, {34, 22}, {35, 33}});
  ctx().decl.A_DEDUC[sum::kFirstFamily] = 40;
  // D5 accepted as shown; D1 page 1: values 2 and 8 edited (typing both
  // decimals fills the last field, which ends the form); page 2 discarded.
  const std::string keys = "{Enter}+500{Enter*6}250.25";
  ASSERT_EQ(Option3(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(10, 66, 12), "      790.25") << ws_.Dump();
  ASSERT_EQ(Option3(keys + "{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  EXPECT_TRUE(Datos("D5").empty());
  const std::vector<DatosRow> rows = Datos("D1");
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::pair<int, double>> expected = {
      {1, 0}, {2, 500}, {3, 40}, {8, 250.25}, {9, 0}, {32, 0}, {33, 11}, {34, 22}, {35, 33}};
  for (const auto& [n, v] : expected) EXPECT_EQ(rows[0].value(n), v) << "value " << n;
  EXPECT_EQ(ctx().decl.A_DEDUC[sum::kFirstFamily], 790.25);
  EXPECT_EQ(Flags(), " +     ") << "page 16 only; D5 was not saved";
}

TEST_F(DeductionScreensTest, SecondPageOfD2RaisesItsFlagEvenWhenAllZero) {
  // D5, D1 pages 1 and 2 and D2 page 1 as shown; D2 page 2 edited with its
  // three groups left as they are; D2 page 3 discarded.
  ASSERT_EQ(Option3(Accept(4) + "+{PgDn}{PgDn}{PgDn}{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D2");
  ASSERT_EQ(rows.size(), 1u);
  for (int n = 1; n <= 70; ++n) EXPECT_EQ(rows[0].value(n), 0) << n;
  EXPECT_EQ(Flags(), " +     ");
}

TEST_F(DeductionScreensTest, SecondFamilyAndItsRaisingAmountAndTheThirdFamilysEightyPercent) {
  AddDatosRow(ctx(), kCompany, "D1", {{9, 300}});
  ctx().decl.A_DEDUC[sum::kSecondFamilyD1] = 300;
  // D2 page 1: the raising amount at the top, then line 1; the second group
  // (lines 13-24) left.
  const std::string page1 = Accept(3) + "+12000{Enter}100{Enter}{PgDn}{PgDn}";
  ASSERT_EQ(Option3(page1), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(5, 66, 12), "      300.00") << ws_.Dump();
  EXPECT_EQ(Text(20, 66, 12), "      100.00");
  EXPECT_EQ(Text(21, 66, 12), "      400.00");
  // Accepted; page 2 as shown; page 3: 1,234.57 on its first line.
  const std::string page3 = page1 + "{Enter}{Enter}+1234.57{Enter}{PgDn}";
  ASSERT_EQ(Option3(page3), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 66, 12), "      987.66") << ws_.Dump();
  EXPECT_EQ(Text(16, 40, 12), "    1,234.57");
  EXPECT_EQ(Text(16, 66, 12), "      987.66");
  ASSERT_EQ(Option3(page3 + "{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(53), 12000);
  EXPECT_EQ(rows[0].value(60), 0) << "the field at the top is value 53";
  EXPECT_EQ(rows[0].value(1), 100);
  EXPECT_EQ(rows[0].value(54), 1234.57);
  EXPECT_EQ(rows[0].value(63), 987.66);
  const Declaration& d = ctx().decl;
  EXPECT_EQ(d.A_DEDUC[sum::kSecondRaising], 12000);
  EXPECT_EQ(d.A_DEDUC[sum::kSecondFamilyD2], 100);
  EXPECT_EQ(d.A_DEDUC[sum::kThirdFamily], 987.66);
  EXPECT_EQ(Flags(), " + ++  ") << "the second family's lines raise pages 17 and 18 too";
}

TEST_F(DeductionScreensTest, SixthFamilyKeepsTheAppliedAmountsAndGroupsLineSevenOnItsOwn) {
  AddDatosRow(ctx(), kCompany, "D4",
              {{25, 1}, {26, 2}, {27, 3}, {28, 4}, {29, 5}, {30, 6}, {31, 7}, {32, 8}});
  // Nine screens as shown; D4: value 24, line 8, then lines 1 and 7.
  const std::string keys = Accept(9) + "+5000{Enter}1000{Enter}{PgDn}" +
                           "200{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}300{Enter}";
  ASSERT_EQ(Option3(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(21, 66, 12), "    1,500.00") << ws_.Dump();
  ASSERT_EQ(Option3(keys + "{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D4");
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::pair<int, double>> expected = {{1, 200},  {7, 300},  {8, 1000}, {22, 0},
                                                        {24, 5000}, {25, 1}, {31, 7},    {32, 8}};
  for (const auto& [n, v] : expected) EXPECT_EQ(rows[0].value(n), v) << "value " << n;
  const Declaration& d = ctx().decl;
  EXPECT_EQ(d.A_DEDUC[sum::kSixthRaising], 5000);
  EXPECT_EQ(d.A_DEDUC[sum::kSixthIndividual], 200);
  EXPECT_EQ(d.A_DEDUC[sum::kSixthRaisedLine], 300);
  EXPECT_EQ(d.A_DEDUC[sum::kSixthGroup], 1000);
  EXPECT_EQ(Flags(), "  +    ");
}

TEST_F(DeductionScreensTest, LastScreenShowsWhatEachLineLeaves) {
  // Ten screens as shown; D6: line 15 with its two reductions.
  const std::string keys = Accept(10) + "+1000{Enter}250.5{Enter}100{Enter}";
  ASSERT_EQ(Option3(keys), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 67, 12), "      649.50") << ws_.Dump();
  ASSERT_EQ(Option3(keys + "{PgDn}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  const std::vector<DatosRow> rows = Datos("D6");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(15), 1000);
  EXPECT_EQ(rows[0].value(20), 250.5);
  EXPECT_EQ(rows[0].value(25), 100);
  EXPECT_EQ(Flags(), "      +");
}

}  // namespace
}  // namespace talvera::testing
