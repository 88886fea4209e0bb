// The settlement chain driven through its screens: the balance checks that
// refuse it, the four screens from the tax base to the amount to pay or
// refund for each regime (with the cooperative screen and the members list
// first where they apply), the ceilings refused with the value put back,
// the writes into the deduction sections, the state left by each way out
// and the split by territory under joint taxation.
#include "tax/settlement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "tax/other_data_menu.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;
constexpr char kCurrentUnbalanced[] = "¡ BALANCE EJERCICIO ACTUAL CON DESCUADRE ! ... ";
constexpr char kPreviousUnbalanced[] = "¡ BALANCE EJERCICIO ANTERIOR CON DESCUADRE ! ... ";

// The keys of the five adjustment screens that option 8 runs before the
// settlement, each accepted as shown.
const std::string kAdjustmentScreens = "{Enter*5}";

class SettlementTest : public OpenCompanyTest {
 protected:
  SettlementTest() : OpenCompanyTest(kCompany, "SIETE S.L.", {{"ESTADO", "+ "}, {"CUENTA", "- "}}) {
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
    ctx().g.MPERINI = Date::FromYmd(2016, 1, 1);
    ctx().g.MPERFIN = Date::FromYmd(2016, 12, 31);
    DrawMenuBackground(ctx());
  }

  // The tax base the adjustments left ("A6" value 40).
  void Base(double base) { AddDatosRow(ctx(), kCompany, "A6", {{40, base}}); }

  // Runs the chain with `keys`.
  Outcome Settle(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run(keys, [](RunContext& c) { F_SOCLIQUI(c); });
  }
  // Runs the other-data menu with the keys typed so far, then "-" leaves it.
  Outcome Menu() {
    ws_.ResetBells();
    return ws_.Run("-", [](RunContext& c) { ENTRASOC(c); });
  }
  // Counts the warnings sounded by `keys` alone (prompts sound their own).
  void CountBells(const std::string& keys, int* into) {
    ws_.keys().Call([this] { ws_.ResetBells(); });
    ws_.Type(keys);
    ws_.keys().Call([this, into] { *into = ws_.Bells(); });
  }
  // Looks at the screen when the keys typed so far have been read.
  void Look(std::string* into, int row, int col, int len) {
    ws_.keys().Call([this, into, row, col, len] { *into = Text(row, col, len); });
  }

  std::vector<DatosRow> Datos(const std::string& code) { return DatosRows(inst_, kCompany, code); }
  // Value n of the only row of a section (the test fails without one).
  double Stored(const std::string& code, int n) {
    const std::vector<DatosRow> rows = Datos(code);
    EXPECT_EQ(rows.size(), 1u) << code;
    return rows.empty() ? -999999 : rows[0].value(n);
  }
  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
  // ESTADO of another company.
  std::string CompanyState(int number) { return CompanyField(inst_, number, "ESTADO"); }

  struct StoredValue {
    const char* code;
    int n;
    double value;
  };
  void ExpectStored(const std::vector<StoredValue>& expected) {
    for (const StoredValue& v : expected) {
      EXPECT_EQ(Stored(v.code, v.n), v.value) << v.code << " value " << v.n;
    }
  }
};

// ---- The balance checks -------------------------------------------------------------

TEST_F(SettlementTest, AnUnbalancedSheetStopsTheSettlementBeforeAnyScreen) {
  struct Case {
    const char* what;
    double assets1, liabilities1, assets2;
    const char* message;
  };
  const Case cases[] = {
      {"this year", 1000, 999.99, 0, kCurrentUnbalanced},
      {"last year", 1000, 1000, 0.01, kPreviousUnbalanced},
      {"both years: this year's message", 5, 0, 5, kCurrentUnbalanced},
  };
  Base(100000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctx().decl.A_ACTI1 = {};
    ctx().decl.A_PASI1 = {};
    ctx().decl.A_ACTI2 = {};
    ctx().decl.A_ACTI1[1] = c.assets1;
    ctx().decl.A_PASI1[1] = c.liabilities1;
    ctx().decl.A_ACTI2[3] = c.assets2;
    std::string message;
    Look(&message, 23, 4, 60);
    ASSERT_EQ(Settle("x"), Outcome::kReturned) << ws_.Dump();
    EXPECT_EQ(message.substr(0, message.find_last_not_of(' ') + 1) + " ", c.message);
    EXPECT_EQ(ws_.Bells(), 1);
    EXPECT_EQ(State(), "+ |- |  ") << "the state is not touched";
    EXPECT_TRUE(Datos("L1").empty());
  }
  // Balanced to the cent (each term rounded): the chain starts.
  ctx().decl.A_ACTI1 = {};
  ctx().decl.A_ACTI2 = {};
  ctx().decl.A_ACTI1[1] = 0.1;
  ctx().decl.A_ACTI1[2] = 0.2;
  ctx().decl.A_PASI1 = {};
  ctx().decl.A_PASI1[1] = 0.3;
  ASSERT_EQ(Settle(""), Outcome::kKeysRanOut);
  EXPECT_NE(Text(3, 1, 78).find("CUOTA INTEGRA"), std::string::npos) << ws_.Dump();
  EXPECT_EQ(State(), "  |- |  ") << "unconfirmed as soon as the chain starts";
}

// ---- The general regime, from the menu -----------------------------------------------

TEST_F(SettlementTest, GeneralRegimeFromTheBaseToTheAmountToPay) {
  ctx().decl.A_DIST1[1] = 100000;  // the result, which the adjustments take as the base
  std::string quota, rate, result;
  ws_.Type("8" + kAdjustmentScreens);
  // "L1" as shown, then looked at.
  Look(&quota, 13, 63, 12);
  Look(&rate, 12, 59, 4);
  ws_.Type("{Enter}");
  // "L2": a reduction of 1,000 on line 3.
  ws_.Type("+1000{PgDn}{Enter}");
  // "L4" as shown.
  ws_.Type("{Enter}");
  // "L5": nothing subtracted (first form), payments 5,000 and 2,000, an
  // addition of 100.
  ws_.Type("+{PgDn}5000{Enter}2000{Enter}{Enter}100{PgDn}");
  Look(&result, 18, 48, 12);
  ws_.Type("{Enter}");
  ASSERT_EQ(Menu(), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(quota, "   25,000.00");
  EXPECT_EQ(rate, "25.0");
  EXPECT_EQ(result, "   17,100.00");
  ExpectStored({{"L1", 1, 100000},
                      {"L1", 7, 25},
                      {"L1", 8, 25000},
                      {"L1", 20, 25000},
                      {"L1", 10, 25000},
                      {"L2", 1, 25000},
                      {"L2", 3, 1000},
                      {"L2", 23, 1000},
                      {"L2", 40, 24000},
                      {"L4", 1, 24000},
                      {"L4", 25, 24000},
                      {"L5", 1, 24000},
                      {"L5", 3, 24000},
                      {"L5", 4, 0},
                      {"L5", 5, 5000},
                      {"L5", 6, 2000},
                      {"L5", 11, 17000},
                      {"L5", 13, 100},
                      {"L5", 19, 17100},
                      {"L5", 20, 0}});
  EXPECT_EQ(State(), "L |- |  ") << "settled by the last screen";
  EXPECT_TRUE(Datos("L6").empty()) << "no joint taxation";
}

TEST_F(SettlementTest, TheRateFollowsTheRegimeAndTheReducedRate) {
  struct Case {
    const char* regime;
    const char* reduced;
    double base;
    const char* rate;
    double quota;
  };
  const Case cases[] = {
      {"0", "0", 100000, "25.0", 25000},
      {"0", "4", 100000, "15.0", 15000},
      {"0", "5", 400000, "15.0", 65000},  // 300,000 at 15% and the rest at 20%
      {"1", "5", 100000, "10.0", 10000},
      {"5", "4", 100000, " 1.0", 1000},
      {"0", "0", -5000, " 0.0", 0},  // a loss: no rate, no quota
  };
  int company = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.regime) + "/" + c.reduced + " " + std::to_string(c.base));
    AddCompany(ctx(), company, "OTRA");
    ctx().g.MNUMERO = company;
    AddDatosRow(ctx(), company, "A6", {{40, c.base}});
    ctx().decl.M_REGTRIBU = c.regime;
    ctx().decl.M_REDUDIME = c.reduced;
    std::string rate, quota;
    Look(&rate, 12, 59, 4);
    Look(&quota, 13, 63, 12);
    ASSERT_EQ(Settle("{Enter}-"), Outcome::kReturned) << ws_.Dump();
    EXPECT_EQ(rate, c.rate);
    const std::vector<DatosRow> rows = DatosRows(inst_, company, "L1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(8), c.quota);
    EXPECT_EQ(rows[0].value(10), c.quota);
    ++company;
  }
}

// ---- Ways out ----------------------------------------------------------------------------

TEST_F(SettlementTest, LeavingAScreenKeepsTheScreensBeforeItAndLeavesTheDeclarationUnsettled) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<const char*> saved;
  };
  const Case cases[] = {
      {"Esc on L2", "{Enter}+{Esc}", {"L1"}},
      {"\"-\" on L2", "{Enter}-", {"L1"}},
      {"Esc on L5", "{Enter}{Enter}{Enter}+5{Esc}", {"L1", "L2", "L4"}},
      {"Esc on L1", "+{Esc}", {}},
  };
  int company = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddCompany(ctx(), company, "OTRA", {{"ESTADO", "L "}});
    ctx().g.MNUMERO = company;
    AddDatosRow(ctx(), company, "A6", {{40, 1000}});
    ASSERT_EQ(Settle(c.keys), Outcome::kReturned) << ws_.Dump();
    for (const char* code : {"L1", "L2", "L4", "L5"}) {
      bool expected = false;
      for (const char* saved : c.saved) expected = expected || std::string(saved) == code;
      EXPECT_EQ(DatosRows(inst_, company, code).size(), expected ? 1u : 0u) << code;
    }
    EXPECT_EQ(CompanyState(company), "  ");
    ++company;
  }
}

// ---- Reductions "L2" ---------------------------------------------------------------------

TEST_F(SettlementTest, ReductionsAreServedInLineOrderUpToTheQuota) {
  Base(4000);  // quota 1,000
  std::string applied3, applied4, closing;
  ws_.Type("{Enter}+600{Enter}700{PgDn}");
  Look(&applied3, 6, 66, 12);
  Look(&applied4, 7, 66, 12);
  Look(&closing, 21, 63, 12);
  ws_.Type("{Enter}-");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(applied3, "      600.00");
  EXPECT_EQ(applied4, "      400.00");
  EXPECT_EQ(closing, "        0.00");
  ExpectStored({{"L2", 23, 600}, {"L2", 24, 400}, {"L2", 40, 0}});
}

TEST_F(SettlementTest, DoubleTaxationLinesComeFromTheDeductionsAndAreCappedByThem) {
  Base(100000);  // quota 25,000
  ctx().decl.A_DEDUC[28] = 500;  // "D7" group A: line 9
  ctx().decl.A_DEDUC[29] = 300;  // "D8" lines 1-10: line 12
  AddDatosRow(ctx(), kCompany, "D7", {{1, 500}});
  AddDatosRow(ctx(), kCompany, "D8", {{1, 300}});
  std::string line9, line9_after, line12_after;
  ws_.Type("{Enter}");
  Look(&line9, 12, 48, 12);
  // Lines 3-8, then 800 on line 9: refused, put back to 500.
  int bells = -1;
  ws_.Type("+{Enter*6}");
  CountBells("800{Enter}", &bells);
  Look(&line9_after, 12, 48, 12);
  // Line 12 lowered to 200 is accepted.
  ws_.Type("{Enter}{Enter}{Enter}200{Enter}");
  Look(&line12_after, 15, 48, 12);
  ws_.Type("{PgDn}{Enter}-");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(line9, "      500.00");
  EXPECT_EQ(line9_after, "      500.00");
  EXPECT_EQ(line12_after, "      200.00");
  EXPECT_EQ(bells, 1) << "the refusal sounds the warning";
  ExpectStored({{"L2", 9, 500},
                      {"L2", 29, 500},
                      {"L2", 12, 200},
                      {"L2", 32, 200},
                      {"L2", 40, 24300},
                      // The applied amounts go back to their sections.
                      {"D7", 39, 500},
                      {"D7", 55, 0},
                      {"D8", 39, 200},
                      {"D8", 1, 300}});
  EXPECT_EQ(Stored("D7", 1), 500) << "the rest of the row is kept";
}

// ---- Limited deductions "L4" -------------------------------------------------------------

TEST_F(SettlementTest, LimitedDeductionsAreCappedAndSpreadOverTheirSections) {
  Base(100000);  // quota 25,000
  ctx().decl.M_REGDEDU1 = "+";
  ctx().decl.A_DEDUC[2] = 1000;  // the first family
  AddDatosRow(ctx(), kCompany, "D1", {{2, 1000}});
  std::string line3, applied3, closing;
  ws_.Type("{Enter}{Enter}");
  // Rows 6 and 7, then 1,500 on the first family (row 8): refused.
  int bells = -1;
  ws_.Type("+{Enter}{Enter}");
  CountBells("1500{Enter}", &bells);
  Look(&line3, 8, 48, 12);
  ws_.Type("{PgDn}");
  Look(&applied3, 8, 66, 12);
  Look(&closing, 14, 63, 12);
  ws_.Type("{Enter}-");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(line3, "    1,000.00");
  EXPECT_EQ(applied3, "    1,000.00");
  EXPECT_EQ(closing, "   24,000.00");
  EXPECT_EQ(bells, 1);
  ExpectStored({{"L4", 1, 25000}, {"L4", 3, 1000}, {"L4", 13, 1000}, {"L4", 25, 24000},
                      // the distribution after the save
                      {"D1", 34, 1000}});
  EXPECT_EQ(State(), "  |- |  ");
}

TEST_F(SettlementTest, DeductionsWithoutTheirPageFlagsAreNotTaken) {
  Base(100000);
  ctx().decl.A_DEDUC[2] = 1000;  // no M_REGDEDU1-3
  ASSERT_EQ(Settle("{Enter}{Enter}{Enter}-"), Outcome::kReturned) << ws_.Dump();
  ExpectStored({{"L4", 3, 0}, {"L4", 13, 0}, {"L4", 25, 25000}});
}

// ---- Cooperatives --------------------------------------------------------------------------

TEST_F(SettlementTest, ACooperativeSplitsItsResultFirstAndCompensatesNegativeQuotas) {
  Declaration& d = ctx().decl;
  d.M_REGTRIBU = "4";
  d.M_TIPOCOOP = 20;
  d.A_DIST1[1] = 10000;
  Base(10000);
  AddDatosRow(ctx(), kCompany, "D5", {{30, 300}});
  // The cooperative screen: 8,000 cooperative and 1,000 extra-cooperative
  // results, the rest to the extra-cooperative column.
  ws_.Type("+8000{Enter}1000{Enter}{PgDn}{PgDn}{Enter}");
  std::string title, quota, compensated;
  Look(&title, 3, 1, 78);
  Look(&quota, 13, 63, 12);
  // "L1": 400 to compensate is refused (300 pending), then 300 accepted.
  int bells = -1;
  ws_.Type("+{Enter}{Enter}{Enter}{Enter}{Enter}");
  CountBells("400{Enter}", &bells);
  Look(&compensated, 16, 49, 12);
  ws_.Type("{PgDn}{Enter}");
  ws_.Type("{Enter}{Enter}{Enter}");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_NE(title.find("CUOTA INTEGRA"), std::string::npos) << title;
  // 8,000 at 20% + 2,000 at 25%.
  EXPECT_EQ(quota, "    2,100.00");
  EXPECT_EQ(compensated, "      300.00") << "put back to the quotas pending";
  EXPECT_EQ(bells, 1);
  ExpectStored({{"CO", 21, 8000},
                      {"CO", 22, 2000},
                      {"L1", 2, 8000},
                      {"L1", 3, 2000},
                      {"L1", 7, 20},
                      {"L1", 8, 2100},
                      {"L1", 9, 300},
                      {"L1", 11, 300},
                      {"L1", 12, 300},
                      {"L1", 20, 1800},
                      {"L1", 10, 1800},
                      {"L5", 19, 1800}});
  EXPECT_EQ(State(), "L |- |  ");
}

TEST_F(SettlementTest, DiscardingTheCooperativeScreenStopsTheChain) {
  ctx().decl.M_REGTRIBU = "4";
  Base(10000);
  ASSERT_EQ(Settle("-"), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(Datos("L1").empty());
  EXPECT_EQ(State(), "  |- |  ");
}

// ---- Transparency --------------------------------------------------------------------------

std::string Member(const std::string& nif, const std::string& percentage, char residence) {
  std::string name = "SOCIO " + nif;
  name.resize(29, ' ');
  std::string id = nif;
  id.resize(10, ' ');
  return id + name + "28" + "      0.00" + percentage + "J" + std::string(1, residence) + " ";
}

TEST_F(SettlementTest, ATransparentEntitySharesItsBaseOutAmongItsMembersFirst) {
  Declaration& d = ctx().decl;
  d.M_REGTRIBU = "3";
  d.M_TIPOTRAN = "1";
  Base(100000);
  AddCaracRow(ctx(), kCompany, "T1", Member("B1", " 60.0000", 'R'));
  AddCaracRow(ctx(), kCompany, "T1", Member("B2", " 30.0000", 'X'));
  std::string members_title, members_share, title, unidentified, quota;
  Look(&members_title, 3, 1, 78);
  Look(&members_share, 8, 57, 12);
  ws_.Type("{Enter}");  // the members list as shown: saved all the same
  Look(&title, 3, 1, 78);
  Look(&unidentified, 10, 48, 12);
  Look(&quota, 13, 63, 12);
  ws_.Type("{Enter}{Enter}{Enter}{Enter}");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_NE(members_title.find("SOCIOS"), std::string::npos) << members_title;
  EXPECT_EQ(members_share, "   60,000.00") << "the base of the adjustments";
  EXPECT_NE(title.find("CUOTA INTEGRA"), std::string::npos) << title;
  EXPECT_EQ(unidentified, "   10,000.00");
  // Type 1: the identified members at 0%, the unidentified at 25%.
  EXPECT_EQ(quota, "    2,500.00");
  EXPECT_EQ(d.M_BASETRAN, 100000);
  ExpectStored({{"L1", 4, 60000}, {"L1", 5, 30000}, {"L1", 6, 10000}, {"L1", 7, 0},
                      {"L1", 8, 2500}, {"L5", 19, 2500}});
  EXPECT_EQ(State(), "L |- |  ");
}

TEST_F(SettlementTest, EscapingTheMembersListStopsTheChain) {
  ctx().decl.M_REGTRIBU = "3";
  Base(100000);
  ASSERT_EQ(Settle("{Esc}"), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(Datos("L1").empty());
  EXPECT_EQ(State(), "  |- |  ");
}

TEST_F(SettlementTest, TypeThreeBearsOnlyTheNonResidentShareOfTheSubtractedAmounts) {
  Declaration& d = ctx().decl;
  d.M_REGTRIBU = "3";
  d.M_TIPOTRAN = "3";
  Base(100000);
  AddCaracRow(ctx(), kCompany, "T1", Member("B1", " 60.0000", 'R'));
  AddCaracRow(ctx(), kCompany, "T1", Member("B2", " 40.0000", 'X'));
  std::string label, percentage, times_f;
  ws_.Type("{Enter}{Enter}{Enter}{Enter}");
  Look(&label, 13, 32, 4);
  Look(&percentage, 13, 36, 6);
  // A withholding of 1,000 is borne at 40%.
  ws_.Type("+1000{PgDn}");
  Look(&times_f, 6, 66, 12);
  ws_.Type("{PgDn}{Enter}");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(label, "Ded.");
  EXPECT_EQ(percentage, " 40.00");
  EXPECT_EQ(times_f, "      400.00");
  // The non-residents' 40,000 at 25%, less 400.
  ExpectStored({{"L1", 8, 10000}, {"L5", 2, 1000}, {"L5", 3, 9600}, {"L5", 19, 9600}});
}

// ---- Joint taxation -------------------------------------------------------------------------

TEST_F(SettlementTest, UnderJointTaxationTheOtherAdministrationsShareIsSplitByTerritory) {
  Declaration& d = ctx().decl;
  d.M_REGCONJU = "+";
  Base(40000);  // quota 10,000
  // State 60%, Álava 25%, Gipuzkoa 15% (stored times 100).
  AddDatosRow(ctx(), kCompany, "TR", {{9, 2500}, {10, 1500}, {13, 6000}});
  std::string state, other, percentages, share1, share2, share4, row13, row13_fourth;
  ws_.Type("{Enter}{Enter}{Enter}");
  Look(&state, 10, 48, 12);
  Look(&other, 10, 66, 12);
  Look(&percentages, 21, 32, 46);
  // A first payment of 100 to the other administrations.
  ws_.Type("+{PgDn}{Enter}100{PgDn}{Enter}");
  Look(&share1, 9, 14, 12);
  Look(&share2, 9, 27, 12);
  Look(&share4, 9, 53, 12);
  // That payment was made in Álava.
  ws_.Type("+100{PgDn}");
  Look(&row13, 13, 14, 12);
  Look(&row13_fourth, 13, 53, 12);
  ws_.Type("{PgDn}{Enter}");
  ASSERT_EQ(Settle(""), Outcome::kReturned) << ws_.Dump();
  EXPECT_EQ(state, "    6,000.00");
  EXPECT_EQ(other, "    4,000.00");
  EXPECT_EQ(percentages, " 60.00     25.00     15.00      0.00      0.00");
  EXPECT_EQ(share1, "    2,500.00");
  EXPECT_EQ(share2, "    1,500.00");
  EXPECT_EQ(share4, "        0.00") << "the remainder";
  EXPECT_EQ(row13, "    2,400.00");
  EXPECT_EQ(row13_fourth, "        0.00");
  ExpectStored({{"L5", 3, 6000}, {"L5", 4, 4000}, {"L5", 8, 100}, {"L5", 12, 3900}, {"L5", 20, 3900},
                      {"L6", 1, 2500}, {"L6", 2, 100}, {"L6", 11, 1500}, {"L6", 21, 0}});
  EXPECT_EQ(State(), "L |- |  ") << "the split leaves the settlement confirmed";
}

}  // namespace
}  // namespace talvera::testing
