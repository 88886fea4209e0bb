// The statement of changes in equity as a form page: both halves of a block
// on the screen at the rows of the entry pages, the totals column of block
// 4, the accounts viewer's printed form, and the walk over the text block.
#include "shell/equity_changes_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "entry/equity_changes.h"
#include "platform/file_system.h"
#include "shell/print_session.h"
#include "shell/run_context.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

class EquityChangesPageTest : public OpenCompanyTest {
 protected:
  EquityChangesPageTest() : OpenCompanyTest(7, "SIETE S.L.") {
    // Half 1: component 1 rows 1, 2, 5, 7, 10; component 3 row 4.
    // Half 2: component 1 row 1 (the carried balance), component 10 row 4,
    // component 11 row 6.
    std::map<int, double> row1 = {{CambiIndex(1, 1, 1), 1000}, {CambiIndex(1, 1, 2), -100},
                                  {CambiIndex(1, 1, 5), 50},   {CambiIndex(1, 1, 7), -30},
                                  {CambiIndex(1, 1, 10), 5.25}, {CambiIndex(1, 3, 4), 7}};
    AddDatosRow(ctx(), 7, "EC", row1);
    AddDatosRow(ctx(), 7, "EC", {{CambiIndex(1, 11, 1) - 60, 0}});
    AddDatosRow(ctx(), 7, "EC", {{CambiIndex(2, 1, 1) - 110, 925.25}});
    AddDatosRow(ctx(), 7, "EC",
                {{CambiIndex(2, 10, 4) - 170, 40}, {CambiIndex(2, 11, 6) - 170, -2.5}});
  }
};

TEST_F(EquityChangesPageTest, ShouldDrawBothHalvesOfABlockAtTheRowsOfTheEntryPages) {
  ChangesInEquity a;
  LoadChanges(ctx(), a);
  EXPECT_EQ(ws_.Run("x", [&](RunContext& c) {
    PrintSession ps(c);
    ps.M_CTAS = true;
    ps.MLIN = 2;
    PositionBeforeBlock(ps, "ec");
    F_VISCAMB(ps, a, 1, 1);
    F_VISCAMB(ps, a, 1, 2);
  }), Outcome::kKeysRanOut);
  // The second half on screen: heading rows 3-6, movement rows from 7.
  EXPECT_EQ(ws_.Text(3, 1, 46), "ESTADO TOTAL DE CAMBIOS EN EL PATRIMONIO NETO ");
  EXPECT_EQ(ws_.Text(7, 1, 28), "C. SALDO, FINAL DEL AÑO 2015");
  EXPECT_EQ(ws_.Text(7, 36, 13), "       925.25");
  EXPECT_EQ(ws_.Text(10, 36, 13), "       925.25");  // D = rows 1-3
  EXPECT_EQ(ws_.Text(20, 1, 28), "E. SALDO, FINAL DEL AÑO 2016");
  EXPECT_EQ(ws_.Text(20, 36, 13), "       925.25");
  EXPECT_EQ(ws_.Text(21, 3, 20), "(Las disminuciones d");
}

TEST_F(EquityChangesPageTest, ShouldShowTheFirstHalfWithItsSumsBeforeTheFirstBreak) {
  ChangesInEquity a;
  LoadChanges(ctx(), a);
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.M_CTAS = true;
    ps.MLIN = 2;
    PositionBeforeBlock(ps, "ec");
    F_VISCAMB(ps, a, 1, 1);
  });
  const std::map<int, std::string> column36 = {
      {7, "     1,000.00"}, {8, "      -100.00"}, {9, "             "},
      {10, "       900.00"},                          // B = rows 1-3
      {12, "        50.00"}, {13, "        50.00"},  // II = rows 5-6, row 5
      {15, "       -30.00"}, {16, "       -30.00"},  // III = rows 7-9, row 7
      {19, "         5.25"}, {20, "       925.25"},  // row 10, C = rows 1-10
  };
  for (const auto& [row, text] : column36) EXPECT_EQ(ws_.Text(row, 36, 13), text) << row;
  EXPECT_EQ(ws_.Text(11, 66, 13), "         7.00");  // component 3, row 4
  EXPECT_EQ(ws_.Text(7, 1, 28), "A. SALDO, FINAL DEL AÑO 2014");
  EXPECT_EQ(ws_.Text(20, 1, 28), "C. SALDO, FINAL DEL AÑO 2015");
}

TEST_F(EquityChangesPageTest, ShouldShowTheRowTotalsOverEveryComponentInBlockFour) {
  ws_.Run(std::string(7, 'x'), [&](RunContext& c) {
    PrintSession ps(c);
    ps.M_CTAS = true;
    ps.MLIN = 2;
    VISSO10(ps, "3");  // seven breaks passed: block 4, second half
  });
  EXPECT_EQ(ws_.Text(4, 66, 13), "        TOTAL");
  EXPECT_EQ(ws_.Text(7, 66, 13), "       925.25");
  EXPECT_EQ(ws_.Text(11, 36, 13), "        40.00");  // component 10, row 4
  EXPECT_EQ(ws_.Text(11, 66, 13), "        40.00");
  EXPECT_EQ(ws_.Text(14, 51, 13), "        -2.50");  // component 11, row 6
  EXPECT_EQ(ws_.Text(12, 66, 13), "        -2.50");  // rows 5-6 of the totals
  EXPECT_EQ(ws_.Text(20, 66, 13), "       962.75");
}

// Where TEXTO stands after a drawer: the text of its record and whether the
// next record still belongs to "ec".
struct WalkEnd {
  std::string text;
  bool next_in_block;
};
WalkEnd EndOfWalk(RunContext& c) {
  WalkEnd end{std::string(c.db.TEXTO.Text("TEXTO")), false};
  EXPECT_TRUE(c.db.TEXTO.Skip(1).ok());
  end.next_in_block = !c.db.TEXTO.Eof() && c.db.TEXTO.Text("CLAVE") == "ec";
  return end;
}

TEST_F(EquityChangesPageTest, ShouldWalkTheWholeTextBlockInEveryMode) {
  FakePrinter* port = UseFakePrinter(ctx());
  ctx().mem.MMEMIMPWIN = "-";
  struct Case {
    const char* name;
    bool printing;
    bool accounts;
    const char* code;
    int breaks;
  };
  for (const Case& k : {Case{"form viewer, screen", false, false, "10", 4},
                        Case{"accounts viewer, screen", false, true, "3", 8},
                        Case{"form viewer, printing", true, false, "10", 0},
                        Case{"accounts viewer, printing", true, true, "3", 0}}) {
    WalkEnd end;
    ws_.Run(std::string(k.breaks, 'x'), [&](RunContext& c) {
      PrintSession ps(c);
      ps.M_CTAS = k.accounts;
      if (k.printing) {
        ps.SetPrinterMode();
        ps.BeginPrinting();
      }
      VISSO10(ps, k.code);
      end = EndOfWalk(c);
      if (k.printing) ps.EndPrinting();
    });
    EXPECT_EQ(end.text.substr(0, 20), "  (Las disminuciones") << k.name;
    EXPECT_FALSE(end.next_in_block) << k.name;
    EXPECT_EQ(ws_.KeysLeft(), 0u) << k.name;
  }
  EXPECT_EQ(port->jobs().size(), 2u);
}

TEST_F(EquityChangesPageTest, ShouldPrintTheFirstHalfWithoutItsClosingLineForTheAccounts) {
  ctx().mem.MMEMIMPWIN = "+";
  ChangesInEquity a;
  LoadChanges(ctx(), a);
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.M_CTAS = true;
    ps.SetPrinterMode();
    ASSERT_TRUE(ps.BeginFile(".\\ECPN.TXT"));
    PositionBeforeBlock(ps, "ec");
    F_VISCAMB(ps, a, 1, 1);
    F_VISCAMB(ps, a, 1, 2);
    ps.EndFile();
  });
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(inst_.File("ECPN.TXT"), &bytes).ok());
  // Heading (4) and first half (13) once, then the second half from its
  // opening line C (13), its closing E and the note: 32 lines, each after
  // a line break (the first line is row 1).
  size_t breaks = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 1)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 32u);
  EXPECT_EQ(bytes.find("A. SALDO, FINAL DEL A\xD1O 2014"), bytes.rfind("A. SALDO"));
  EXPECT_NE(bytes.find("C. SALDO, FINAL DEL A\xD1O 2015" + std::string(14, ' ') + "925.25"),
            std::string::npos);
}

}  // namespace
}  // namespace talvera::testing
