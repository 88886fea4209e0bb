// The screens of the special regimes and the small data screens: the
// cooperative split "CO", the transparency screen "T2" with its members
// list, the joint-taxation volume "TR", the restructuring "FU" and the
// group data "GR", driven with keys and checked on what they store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/db.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "tax/cooperatives.h"
#include "tax/group_data.h"
#include "tax/joint_taxation.h"
#include "tax/restructuring.h"
#include "tax/transparency.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;

class RegimeScreensTest : public OpenCompanyTest {
 protected:
  RegimeScreensTest() : OpenCompanyTest(kCompany, "SIETE S.L.", {{"ESTADO", "L "}, {"CUENTA", "- "}}) {}

  // Runs `screen` with `keys`; the outcome and, when it returned, its result.
  template <typename F>
  Outcome Run(const std::string& keys, F screen) {
    returned_ = false;
    ws_.ResetBells();
    return ws_.Run(keys, [this, screen](RunContext& c) { result_ = screen(c); });
  }
  std::vector<DatosRow> Datos(const std::string& code) { return DatosRows(inst_, kCompany, code); }
  // The texts of the live rows of a text section, in record order.
  std::vector<std::string> Texts(const std::string& code) {
    DbfTable& t = ctx().db.CARAC;
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (t.Number("EMPRESA") == kCompany && t.Text("APARTADO") == code && !t.Deleted()) {
        std::string text(t.Text("TEXTO"));
        out.push_back(text.erase(text.find_last_not_of(' ') + 1));
      }
    }
    return out;
  }
  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
  void SetEstado(const char* estado) {
    ASSERT_TRUE(LocateCompany(Db(ctx(), kCompany)));
    UpdateCompanyRow(Db(ctx()), [estado](DbfTable& t) { ASSERT_TRUE(t.SetField("ESTADO", estado).ok()); });
  }

  bool returned_ = false;
  bool result_ = false;
};

// ---- Joint taxation "TR" -------------------------------------------------------

TEST_F(RegimeScreensTest, JointTaxationPercentagesAreShownAndStoredTimesAHundred) {
  ASSERT_EQ(Run("+110000{Enter}10000{Enter}25000{Enter}15000{Enter}{PgDn}{Enter}", F_SOCCONJU),
            Outcome::kReturned)
      << ws_.Dump();
  EXPECT_TRUE(result_);
  const std::vector<DatosRow> rows = Datos("TR");
  ASSERT_EQ(rows.size(), 1u);
  const double expected[] = {110000, 10000, 100000, 25000, 15000, 0, 0, 60000, 2500, 1500, 0, 0, 6000};
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(rows[0].value(n), expected[n - 1]) << "value " << n;
  EXPECT_EQ(State(), "  |- |  ") << "a save unconfirms the settlement only";

  // Opened again: the percentages as percentages.
  ASSERT_EQ(Run("", F_SOCCONJU), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 49, 12), "  100,000.00");
  EXPECT_EQ(Text(10, 63, 6), " 25.00");
  EXPECT_EQ(Text(11, 63, 6), " 15.00");
  EXPECT_EQ(Text(14, 49, 12), "   60,000.00");
  EXPECT_EQ(Text(14, 63, 6), " 60.00");
}

TEST_F(RegimeScreensTest, JointTaxationWithoutVolumeLeavesAHundredPercentHere) {
  ASSERT_EQ(Run("", F_SOCCONJU), Outcome::kKeysRanOut);
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(Text(row, 63, 6), "  0.00") << row;
  EXPECT_EQ(Text(14, 63, 6), "100.00");
  // Escaped: nothing stored, false.
  ASSERT_EQ(Run("+5000{Esc}", F_SOCCONJU), Outcome::kReturned);
  EXPECT_FALSE(result_);
  EXPECT_TRUE(Datos("TR").empty());
  EXPECT_EQ(State(), "L |- |  ");
}

// ---- Cooperatives "CO" -----------------------------------------------------------

TEST_F(RegimeScreensTest, CooperativeResultNotExplainedGoesToTheExtraCooperativeColumn) {
  ctx().decl.A_DIST1[1] = 10000;
  // Rows 6-9 in pairs (cooperative, extra-cooperative), then the parts.
  ASSERT_EQ(Run("+8000{Enter}1000{Enter}{PgDn}{PgDn}{Enter}", F_SOCCOOPE), Outcome::kReturned)
      << ws_.Dump();
  EXPECT_TRUE(result_);
  const std::vector<DatosRow> rows = Datos("CO");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(1), 8000);
  EXPECT_EQ(rows[0].value(5), 1000);
  EXPECT_EQ(rows[0].value(8), 1000);
  EXPECT_EQ(rows[0].value(9), 8000);
  EXPECT_EQ(rows[0].value(15), 2000);
  EXPECT_EQ(rows[0].value(21), 8000);
  EXPECT_EQ(rows[0].value(22), 2000);
  EXPECT_EQ(State(), "  |- |  ");
}

TEST_F(RegimeScreensTest, CooperativePartsOfTheAdjustmentTotals) {
  // The totals written by the tax base screen: increases 1,000, free
  // adjustments 50.
  AddDatosRow(ctx(), kCompany, "CO", {{23, 1000}, {26, 50}});
  ASSERT_EQ(Run("", F_SOCCOOPE), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(12, 66, 12), "    1,000.00") << ws_.Dump();
  EXPECT_EQ(Text(15, 53, 12), "       50.00");
  ws_.Type("+{PgDn}300{Enter}");
  ASSERT_EQ(Run("", F_SOCCOOPE), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(12, 66, 12), "      700.00") << ws_.Dump();
  EXPECT_EQ(Text(17, 53, 12), "      350.00");
  EXPECT_EQ(Text(17, 66, 12), "      700.00");
}

TEST_F(RegimeScreensTest, AnUnsettledCooperativeIsRewrittenEvenUnedited) {
  AddDatosRow(ctx(), kCompany, "CO", {{23, 1000}, {10, 300}});
  // The settlement is confirmed and the split matches the result: accepting
  // as shown writes nothing.
  ASSERT_EQ(Run("{Enter}", F_SOCCOOPE), Outcome::kReturned);
  EXPECT_TRUE(result_);
  EXPECT_EQ(Datos("CO")[0].value(16), 0) << "not rewritten";
  EXPECT_EQ(State(), "L |- |  ");
  // Unsettled: the same answer rewrites the section with its derived values.
  SetEstado("  ");
  ASSERT_EQ(Run("{Enter}", F_SOCCOOPE), Outcome::kReturned);
  EXPECT_EQ(Datos("CO")[0].value(16), 700);
  // A result that no longer matches the split is rewritten too.
  SetEstado("L ");
  ctx().decl.A_DIST1[1] = 500;
  ASSERT_EQ(Run("{Enter}", F_SOCCOOPE), Outcome::kReturned);
  EXPECT_EQ(Datos("CO")[0].value(8), 500);
  EXPECT_EQ(Datos("CO")[0].value(15), 500);
  // Discarded: false.
  ASSERT_EQ(Run("-", F_SOCCOOPE), Outcome::kReturned);
  EXPECT_FALSE(result_);
}

// ---- Transparency "T2" and the members list ------------------------------------

TEST_F(RegimeScreensTest, TransparencyScreenInThreeStepsThenTheMembers) {
  ctx().decl.M_TIPOTRAN = "3";
  AddDatosRow(ctx(), kCompany, "A6", {{40, -1200}});
  std::string members_title;
  ws_.Type("+1000{Enter}50{Enter}{PgDn}");  // line 1, then the first step ends
  ws_.Type("2000{Enter}25{Enter}{PgDn}");   // line 5
  ws_.Type("300{Enter}400{Enter}");         // rows 20 and 21
  ws_.Type("{Enter}");                      // accepted
  ws_.keys().Call([&] { members_title = Text(3, 1, 78); });
  ASSERT_EQ(Run("", F_SOCTRANS), Outcome::kKeysRanOut) << ws_.Dump();
  EXPECT_NE(members_title.find("SOCIOS (PAG. 22)"), std::string::npos) << members_title;
  EXPECT_EQ(ctx().decl.M_BASETRAN, -1200) << "type 3 shares out a negative base";
  const std::vector<DatosRow> rows = Datos("T2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value(1), 50);
  EXPECT_EQ(rows[0].value(9), 1000);
  EXPECT_EQ(rows[0].value(5), 25);
  EXPECT_EQ(rows[0].value(13), 2000);
  EXPECT_EQ(rows[0].value(17), 300);
  EXPECT_EQ(rows[0].value(18), 400);
  EXPECT_EQ(State(), "  |- |  ");
}

TEST_F(RegimeScreensTest, EscapingTheTransparencyScreenSkipsTheMembers) {
  ctx().decl.M_TIPOTRAN = "1";
  AddDatosRow(ctx(), kCompany, "A6", {{40, -1200}});
  ASSERT_EQ(Run("+7{Esc}", F_SOCTRANS), Outcome::kReturned);
  EXPECT_TRUE(result_);
  EXPECT_TRUE(Datos("T2").empty());
  EXPECT_EQ(ctx().decl.M_BASETRAN, 0) << "type 1 shares out 0 of a negative base";
}

TEST(TransparencyBase, NegativeBasesAreSharedOutOnlyByTypesThreeAndFour) {
  Declaration d;
  for (const char* type : {"1", "2", "3", "4", "5"}) {
    d.M_TIPOTRAN = type;
    const bool kept = std::string(type) == "3" || std::string(type) == "4";
    EXPECT_EQ(TransparencyBase(d, -100.004), kept ? -100 : 0) << type;
    EXPECT_EQ(TransparencyBase(d, 250.456), 250.46) << type;
  }
}

// ---- Restructuring "FU" -----------------------------------------------------------

TEST_F(RegimeScreensTest, RestructuringKindIsOneOfThreeAndNamed) {
  DeletedRowsVisible visible(ctx().db);
  // Each one-character answer, and each identifier, fills its field and
  // leaves it.
  std::string help, after_d, name;
  ws_.Type("+");
  ws_.keys().Call([&] { help = Text(23, 4, 46); });
  ws_.Type("D");
  ws_.keys().Call([&] { after_d = Text(6, 48, 1); });
  ws_.Type("A");
  ws_.keys().Call([&] { name = Text(6, 50, 16); });
  ws_.Type("A12345678ALFA{Enter}B87654321BETA{Enter}300616");
  ws_.Type("1000{Enter}2000{Enter}3000{Enter}{Enter}");
  ASSERT_EQ(Run("", F_SOCFUSIO), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(result_);
  EXPECT_EQ(help, "[A] Fusión /[B] Escesión /[C] Canje de valores");
  EXPECT_EQ(after_d, "D") << "refused, the cursor stays";
  EXPECT_EQ(name, "Fusión          ");
  const std::vector<std::string> rows = Texts("FU");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 14), "AA12345678ALFA");
  EXPECT_EQ(rows[0].substr(55, 20), "30-06-16     1000.00");
  EXPECT_EQ(rows[1].substr(0, 14), "AB87654321BETA");
  EXPECT_EQ(rows[1].substr(55), "     2000.00     3000.00");
  EXPECT_EQ(State(), "  |- |  ");
}

// ---- Group "GR" ----------------------------------------------------------------------

TEST_F(RegimeScreensTest, GroupScreenStepsAndStoredRows) {
  DeletedRowsVisible visible(ctx().db);
  ws_.Type("+1234567.89");                           // first amount: full, it leaves
  ws_.Type("A1{Enter}A2{Enter}A3{Enter}A4{Enter}A5{Enter}");  // identifiers 1-5
  ws_.Type("A6{Enter}{PgDn}");                       // identifiers 6-9
  ws_.Type("77{Enter}3{Enter}");                     // second amount, number
  ws_.Type("A10{Enter}{PgDn}{Enter}");               // identifiers 10-14
  ASSERT_EQ(Run("", F_SOCGRUPO), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(result_);
  const std::vector<std::string> rows = Texts("GR");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "A1       A2       A3       A4       A5       A6       " + std::string(9, ' ') +
                         "      1234567.89");
  EXPECT_EQ(rows[1].substr(0, 18), std::string(18, ' ')) << "identifiers 8 and 9";
  EXPECT_EQ(rows[1].substr(18, 9), "A10      ");
  EXPECT_EQ(rows[1].substr(63), "  3        77.00");
  // Read back: the amounts on screen.
  ASSERT_EQ(Run("", F_SOCGRUPO), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(6, 64, 14), "  1,234,567.89") << ws_.Dump();
}

}  // namespace
}  // namespace talvera::testing
