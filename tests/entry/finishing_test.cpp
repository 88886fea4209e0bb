// Finishing a declaration: the refusal of an unsettled one, both summary
// pages, the answers and the states they leave, and the bank screen with
// the lines its results ask for and the "BA" row it writes, changes and
// deletes.
#include "entry/finishing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;
// "+" at the list of what is missing, before the tax summary.
const std::string kPastTheCheck = "+";

class FinishingTest : public OpenCompanyTest {
 protected:
  explicit FinishingTest(const char* estado = "L ")
      : OpenCompanyTest(kCompany, "SIETE S.L.", {{"ESTADO", estado}}) {
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
    DrawMenuBackground(ctx());
  }
  // A settled company of these tests has no NIF and no signer: the check's
  // list comes before the summary, and "+" goes on (kPastTheCheck).
  Outcome Finish(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run(keys, [this](RunContext& c) { result_ = ACABAR(c); });
  }
  Outcome Bank(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run(keys, [](RunContext& c) { F_PREPABAN(c); });
  }
  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
  // The live "BA" rows of the company.
  std::vector<std::string> BankRows() {
    DbfTable& t = ctx().db.CARAC;
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (t.Number("EMPRESA") == kCompany && t.Text("APARTADO") == "BA" && !t.Deleted()) {
        out.emplace_back(t.Text("TEXTO").substr(0, kBankRowWidth));
      }
    }
    return out;
  }
  bool result_ = false;
};

class UnsettledTest : public FinishingTest {
 protected:
  UnsettledTest() : FinishingTest("  ") {}
};

TEST_F(UnsettledTest, AnUnsettledDeclarationCannotBeFinished) {
  ASSERT_EQ(Finish(""), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(23, 4, 58), "¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ...");
  EXPECT_EQ(ws_.Bells(), 1);
  ASSERT_EQ(Finish("x"), Outcome::kReturned);
  EXPECT_FALSE(result_);
  EXPECT_EQ(State(), "  |  |  ");
}

TEST_F(FinishingTest, TheTaxSummaryShowsTheStoredSettlement) {
  ctx().decl.M_REGTRIBU = "3";
  ctx().decl.M_TIPOTRAN = "3";
  AddDatosRow(ctx(), kCompany, "A1", {{1, 1500}});
  AddDatosRow(ctx(), kCompany, "L1", {{1, 100000}, {7, 25}, {20, 25000}});
  AddDatosRow(ctx(), kCompany, "L4", {{1, 24000}, {25, 23000}});
  AddDatosRow(ctx(), kCompany, "L5", {{2, 100}, {3, 13740}, {4, 9160}, {5, 1}, {6, 2}, {7, 3},
                                      {8, 4}, {9, 5}, {10, 6}, {19, 13734}, {20, -15}});
  ASSERT_EQ(Finish(kPastTheCheck), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(6, 26, 21), "AGRUP.I.E./UTE/TRANS.") << ws_.Dump();
  EXPECT_EQ(Text(6, 48, 18), "AGRUP.INT.ECO./UTE");
  EXPECT_EQ(Text(8, 48, 12), "    1,500.00");
  EXPECT_EQ(Text(9, 48, 12), "  100,000.00");
  EXPECT_EQ(Text(10, 58, 2), "25");
  EXPECT_EQ(Text(11, 48, 12), "   25,000.00");
  EXPECT_EQ(Text(12, 48, 12), "   24,000.00");
  EXPECT_EQ(Text(13, 48, 12), "   23,000.00");
  EXPECT_EQ(Text(14, 48, 12), "      100.00");
  EXPECT_EQ(Text(16, 48, 27), "   13,740.00       9,160.00");
  EXPECT_EQ(Text(17, 48, 27), "        1.00           4.00");
  EXPECT_EQ(Text(19, 48, 27), "        3.00           6.00");
  EXPECT_EQ(Text(20, 48, 27), "   13,734.00         -15.00");
  EXPECT_EQ(Text(23, 4, 34), "¿ ACABAR ?    [ ]  [+] Si / [-] No");
  EXPECT_EQ(ws_.Cursor(), (Pos{23, 19}));
}

TEST_F(FinishingTest, MinusAtTheFirstQuestionUnsettles) {
  ASSERT_EQ(Finish(kPastTheCheck + "-"), Outcome::kReturned);
  EXPECT_FALSE(result_);
  EXPECT_EQ(State(), "  |  |  ");
}

TEST_F(FinishingTest, BothHalvesAnsweredSetTheThreeStates) {
  struct Case {
    const char* keys;  // tax, printed, (bank screen accepted as shown), accounts, printed x2
    const char* state;
    bool result;
  };
  const Case cases[] = {
      {"++{Enter}++-", "+ |+ |- ", true},
      {"+-{Enter}+-+", "- |- |+ ", true},
      {"++{Enter}-", "+ |  |  ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_TRUE(LocateCompany(Db(ctx(), kCompany)));
    UpdateCompanyRow(Db(ctx()), [](DbfTable& t) { ASSERT_TRUE(t.SetField("ESTADO", "L ").ok()); });
    std::string accounts_title;
    ASSERT_EQ(Finish(kPastTheCheck + c.keys), Outcome::kReturned) << ws_.Dump();
    EXPECT_EQ(result_, c.result);
    EXPECT_EQ(State(), c.state);
    EXPECT_TRUE(BankRows().empty()) << "the bank screen accepted as shown writes nothing";
  }
}

TEST_F(FinishingTest, TheAccountsSummary) {
  ctx().decl.A_ACTI1[1] = 700;
  ctx().decl.A_ACTI1[5] = 300;
  ctx().decl.A_ACTI2[2] = 50;
  ctx().decl.A_PASI1[10] = 120;
  ctx().decl.A_PASI2[10] = -30;
  AddDatosRow(ctx(), kCompany, "M3", {{1, 1}});
  AddCaracRow(ctx(), kCompany, "CJ", "CERTIFICADO");
  ASSERT_EQ(Finish(kPastTheCheck + "+-{Enter}"), Outcome::kKeysRanOut);
  EXPECT_NE(Text(3, 1, 78).find("ACABAR CUENTAS ANUALES"), std::string::npos) << ws_.Dump();
  EXPECT_EQ(Text(6, 48, 12), "    1,000.00");
  EXPECT_EQ(Text(7, 48, 12), "       50.00");
  EXPECT_EQ(Text(9, 48, 12), "      120.00");
  EXPECT_EQ(Text(10, 48, 12), "      -30.00");
  EXPECT_EQ(Text(12, 48, 2), "SI");
  EXPECT_EQ(Text(13, 48, 2), "NO");
  EXPECT_EQ(Text(14, 48, 2), "SI");
  EXPECT_EQ(Text(15, 48, 2), "NO");
  EXPECT_EQ(State(), "- |  |  ");
}

// ---- The bank screen ----------------------------------------------------------------

TEST_F(FinishingTest, TheLinesShownFollowTheResultsAndTheComplementaryFlag) {
  struct Case {
    double state, other;
    bool complementary;
    std::vector<std::pair<int, const char*>> lines;
  };
  const Case cases[] = {
      {0, 0, false, {}},
      {500, 0, false, {{13, "Ingreso en Efectivo   :"}}},
      {0, -10, false, {{13, "Renuncia a Devolución :"}}},
      {500, -10, true,
       {{13, "Ingreso en Efectivo   :"}, {15, "Renuncia a Devolución :"}, {17, "Decla. Complementaria :"}}},
      {0, 0, true, {{13, "Decla. Complementaria :"}}},
  };
  int company = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(company);
    AddCompany(ctx(), company, "OTRA");
    ctx().g.MNUMERO = company;
    AddDatosRow(ctx(), company, "L5", {{19, c.state}, {20, c.other}});
    if (c.complementary) AddCaracRow(ctx(), company, "I3", "0      +");
    ASSERT_EQ(Bank(""), Outcome::kKeysRanOut);
    EXPECT_EQ(Text(3, 18, 43), " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ") << ws_.Dump();
    EXPECT_EQ(Text(10, 34, 33), "En Internet es para Domiciliación");
    EXPECT_EQ(Text(11, 10, 26), "Código bancario IBAN  : ES");
    for (int row = 13; row <= 19; row += 2) {
      std::string expected(23, ' ');
      for (const auto& [r, text] : c.lines) {
        if (r == row) expected = text;
      }
      EXPECT_EQ(Text(row, 10, 23), expected) << "row " << row;
    }
    const bool cash = c.state > 0 || c.other > 0;
    EXPECT_EQ(Text(13, 36, 24) == "En Internet pago con NRC", cash);
    ++company;
  }
}

TEST_F(FinishingTest, TheBankRowIsWrittenChangedAndDeleted) {
  AddDatosRow(ctx(), kCompany, "L5", {{19, 500}});
  // IBAN check digits, the five groups, then the cash flag.
  ASSERT_EQ(Bank("+12" "0049" "1500" "0512" "3456" "7890" "+{Enter}"), Outcome::kReturned)
      << ws_.Dump();
  ASSERT_EQ(BankRows().size(), 1u);
  EXPECT_EQ(BankRows()[0], "1200491500051234567890" + std::string(13, ' ') + "+ ");
  EXPECT_EQ(State(), "L |  |  ") << "the states are not changed";
  // Shown again: the stored data; the cash flag changed to blank.
  ASSERT_EQ(Bank(""), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(11, 36, 27), "12 0049 1500 0512 3456 7890");
  EXPECT_EQ(Text(13, 34, 1), "+");
  ASSERT_EQ(Bank("+{Enter}{Enter}{Enter}{Enter}{Enter}{Enter} {Enter}"), Outcome::kReturned);
  ASSERT_EQ(BankRows().size(), 1u);
  EXPECT_EQ(BankRows()[0], "1200491500051234567890" + std::string(15, ' '));
  // A flag other than blank or "+" is refused.
  ASSERT_EQ(Bank("+{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}x"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Cursor(), (Pos{13, 34}));
  // Everything blanked: the row is deleted.
  ASSERT_EQ(Bank("+  " "    " "    " "    " "    " "    " " {Enter}"), Outcome::kReturned);
  EXPECT_TRUE(BankRows().empty());
}

TEST_F(FinishingTest, EscOrMinusLeaveTheBankRowAsItWas) {
  AddCaracRow(ctx(), kCompany, "BA", "99" + std::string(35, ' '));
  ASSERT_EQ(Bank("+11{Esc}"), Outcome::kReturned);
  ASSERT_EQ(Bank("+11{PgDn}-"), Outcome::kReturned);
  ASSERT_EQ(BankRows().size(), 1u);
  EXPECT_EQ(BankRows()[0].substr(0, 2), "99");
}

}  // namespace
}  // namespace talvera::testing
