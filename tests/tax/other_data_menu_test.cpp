// The other-data menu ENTRASOC: its screen, the marks of the options that
// apply to the declarant, the lists of options 1, 2 and 7 (run with deleted
// rows visible, hidden again on every way out) and the options that depend
// on the regime.
#include "tax/other_data_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/windows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;

class OtherDataMenuTest : public OpenCompanyTest {
 protected:
  OtherDataMenuTest() : OpenCompanyTest(kCompany, "SIETE S.L.") {
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
    DrawMenuBackground(ctx());
  }

  // Types `keys` in the menu; true when ENTRASOC returned.
  Outcome Menu(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run(keys, [](RunContext& c) { ENTRASOC(c); });
  }

  bool AtMenuPrompt() {
    return Text(3, 23, 32) == " 1.5.- OTROS DATOS I.SOCIEDADES " && Text(23, 4, 10) == "¿ OPCION ?";
  }

  // The live rows of a section of the company.
  int LiveRows(const std::string& code) {
    DbfTable& t = ctx().db.CARAC;
    int live = 0;
    for (uint32_t r = 1; r <= t.RecCount(); ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (t.Text("APARTADO") == code && !t.Deleted()) ++live;
    }
    return live;
  }

  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
};

TEST_F(OtherDataMenuTest, ShowsTheCompanyTheTitleAndTheEightOptions) {
  ctx().g.MMENSAJE = "(+) Alta ";
  ctx().mem.MMEMLASER = "+";
  ASSERT_EQ(Menu(""), Outcome::kKeysRanOut);
  EXPECT_EQ(ctx().mem.MMEMLASER, "-");
  EXPECT_EQ(Text(1, 4, 23), "Empresa    :   7 SIETE ") << ws_.Dump();
  EXPECT_TRUE(AtMenuPrompt());
  EXPECT_EQ(Text(23, 4, 30), "¿ OPCION ?   [ ]  [-] Salir   ") << "the suffix is cleared";
  struct Line {
    int row, col;
    const char* text;
  };
  const Line lines[] = {
      {6, 16, "»[1] Participaciones             (Pág. 2 )"},
      {8, 16, "»[2] Oper.Paraísos Fiscales      (Pág. 19)"},
      {10, 16, "»[3] Compensaciones/Deducciones  (Pág. 15, 16 y 17)"},
      {12, 16, " [4] Agrup.Int.Econ./UTE         (Pág. 22)"},
      {14, 16, " [5] Cooperativas                (Pág. 20)"},
      {16, 16, " [6] Tributación Conjunta        (Pág. 24)"},
      {18, 16, "»[7] Operaciones Vinculadas      (Pág. 20)"},
      {20, 16, "»[8] Liquidación                 (Pág. 12, 13 y 14)"},
  };
  for (const Line& line : lines) {
    const std::string shown = Text(line.row, line.col, 52);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), line.text) << line.row;
  }
  EXPECT_EQ(ws_.Cursor(), (Pos{23, 18}));
}

TEST_F(OtherDataMenuTest, MarksTheOptionsOfTheDeclarantsRegimes) {
  struct Case {
    const char* regime;
    const char* joint;
    const char* marks;  // column 16 of rows 12, 14 and 16
  };
  const Case cases[] = {{"0", " ", "   "}, {"3", " ", "»  "}, {"4", " ", " » "},
                        {"0", "+", "  »"}, {"4", "+", " »»"}, {"1", "-", "   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.regime) + c.joint);
    ctx().decl.M_REGTRIBU = c.regime;
    ctx().decl.M_REGCONJU = c.joint;
    ASSERT_EQ(Menu(""), Outcome::kKeysRanOut);
    EXPECT_EQ(Text(12, 16, 1) + Text(14, 16, 1) + Text(16, 16, 1), c.marks);
  }
}

TEST_F(OtherDataMenuTest, RegimeOptionsOfAnotherRegimeOnlyRedrawTheMenu) {
  ctx().decl.M_REGTRIBU = "0";
  ASSERT_EQ(Menu("45"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
  EXPECT_EQ(ws_.Bells(), 3) << "the prompt, asked three times";
  ASSERT_EQ(Menu("9"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Bells(), 2) << "the prompt and the refused key";
  EXPECT_EQ(ws_.Cursor(), (Pos{23, 18}));
}

TEST_F(OtherDataMenuTest, MinusReturns) {
  ASSERT_EQ(Menu("-"), Outcome::kReturned);
  // Option 6's screen is shown first and discarded with "-".
  ASSERT_EQ(Menu("346--"), Outcome::kReturned) << "the screens of options 3, 4 and 6";
}

TEST_F(OtherDataMenuTest, ListOptionsShowDeletedRowsOnlyWhileTheyRun) {
  struct Case {
    const char* what;
    std::string keys;   // the option and what is typed in its lists
    const char* title;  // the page title seen at the end of the keys
  };
  const Case cases[] = {
      {"1, Esc in the shareholders", "1", "1.5.1.- SOCIOS O PARTICIPES (PAG. 2)"},
      {"1, Esc in the participations", "1-{Enter}{Enter}{Enter}",
       "1.5.1.- PARTICIPACIONES EN OTRAS ENTIDADES (PAG. 2)"},
      {"2, Esc in the persons", "2", "1.5.2.- PARAISOS FISCALES : PERSONAS Y ENTIDADES (PAG. 19)"},
      {"2, Esc in the investments", "2-{Enter}",
       "1.5.2.- PARAISOS FISCALES : INVERSIONES (PAG. 19)"},
      {"7, Esc", "7", "1.5.7.- OPERACIONES VINCULADAS (PAG. 20)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool visible_inside = false;
    std::string title;
    ws_.Type(c.keys);
    ws_.keys().Call([&] {
      visible_inside = ctx().db.dbf.deleted_visible;
      title = Text(3, 1, 78);
    });
    ASSERT_EQ(Menu("{Esc}"), Outcome::kKeysRanOut);
    EXPECT_TRUE(visible_inside);
    EXPECT_NE(title.find(c.title), std::string::npos) << title;
    EXPECT_TRUE(AtMenuPrompt()) << ws_.Dump();
    EXPECT_FALSE(ctx().db.dbf.deleted_visible);
    // The keys running out inside the list unwinds it: hidden again too.
    ASSERT_EQ(Menu(c.keys), Outcome::kKeysRanOut);
    EXPECT_FALSE(ctx().db.dbf.deleted_visible);
  }
}

TEST_F(OtherDataMenuTest, EachListOptionRunsItsListsInOrderAndReusesDeletedRows) {
  AddCaracRow(ctx(), kCompany, "P2", "B9");
  DeleteRow(ctx(), Area::kCarac, 1);
  // Option 1: a shareholder saved into the deleted row, the participations
  // saved empty; option 2: both lists saved empty; option 7 likewise.
  ASSERT_EQ(Menu("1B1{Enter}{Enter}FSOCIO{Enter}{Enter}{Enter}{Enter}-{Enter}{Enter}{Enter}"
                 "-{Enter}"
                 "2-{Enter}-{Enter}"
                 "7-{Enter}-"),
            Outcome::kReturned)
      << ws_.Dump();
  EXPECT_EQ(LiveRows("P2"), 1);
  EXPECT_EQ(ctx().db.CARAC.RecCount(), 1u) << "the deleted row was reused";
  EXPECT_FALSE(ctx().db.dbf.deleted_visible);
}

}  // namespace
}  // namespace talvera::testing
