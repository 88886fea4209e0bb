// Identification page 3 on screen (F_DATOS3): the section "I3" read and
// written through the page, the regime field with its table, the
// transparency and cooperative windows, the rows a save reuses, recalls
// and deletes, and the reduced-rate code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/identification.h"
#include "shell/db.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 5;

std::string Row1(const std::string& flags14, const std::string& coop_type,
                 const std::string& flags15_23, const std::string& date) {
  return flags14 + "    12    11     3     2" + "5A  " + coop_type + flags15_23 + "   " + "  1.50" +
         " 12.25" + date;
}
std::string Row2() { return "     1    20    21    22    23     4    30    31    32    33"; }
std::string Padded(const std::string& text, size_t width = 80) {
  return text + std::string(width - text.size(), ' ');
}

// Page 3 of company 5 on a workstation, its rows crafted directly.
class Page3Test : public OpenCompanyTest {
 protected:
  Page3Test() : OpenCompanyTest(kCompany, "CINCO SA", {{"ESTADO", "+ "}}) {}

  // The company open now (a case may move on to a company of its own).
  int open_company() { return ws_.ctx().g.MNUMERO; }
  void AddRow(const std::string& text) { AddCaracRow(ws_.ctx(), open_company(), "I3", text); }

  // Runs the page (the texts table standing after page 2's block) with
  // `keys`; `result` gets its result when it returns.
  Outcome Page3(const std::string& keys, bool* result = nullptr) {
    ws_.ResetBells();
    return ws_.Run(keys, [result](RunContext& c) {
      F_TITULO(c, "I ");
      F_TITULO(c, "NO");
      const bool r = F_DATOS3(c);
      if (result != nullptr) *result = r;
    });
  }

  // The section's rows as stored, deleted ones included.
  std::vector<TextRow> Rows() {
    DeletedRowsScope visible(ws_.ctx().db, true);
    return ReadTextSection(Db(ws_.ctx(), open_company()), "I3");
  }

  std::vector<std::string> LiveTexts() {
    std::vector<std::string> texts;
    for (const TextRow& r : Rows()) {
      if (!r.deleted) texts.push_back(r.text);
    }
    return texts;
  }

  // Character `first` (1-based) and on of the first live row.
  std::string Row1At(int first, int length) {
    return LiveTexts().at(0).substr(static_cast<size_t>(first - 1), static_cast<size_t>(length));
  }

  std::string Estado() {
    LocateCompany(Db(ws_.ctx(), kCompany));
    return std::string(ws_.ctx().db.EMPRE.Text("ESTADO"));
  }
};

// "+" at "¿ CORRECTO ?", the four forms ended with PgDn, Enter accepts.
constexpr char kEditAndSave[] = "+{PgDn}{PgDn}{PgDn}{PgDn}{Enter}";

TEST_F(Page3Test, ShowsTheStoredPage) {
  AddRow(Row1("3+ +X6 ++ + + ", "254", "+ + +  2+", "15-04-17"));
  AddRow(Row2());
  AddRow("PRIMERA CAUSA");
  ASSERT_EQ(Page3(""), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(3).find("REGIMEN Y PERSONAL (3/4)"), std::string::npos) << ws_.Dump();
  EXPECT_EQ(ws_.Text(6, 24, 1), "3");
  EXPECT_EQ(ws_.Text(6, 26, 21), "AGRUP.I.E./UTE/TRANS.");
  EXPECT_EQ(ws_.Text(6, 47, 18), "AGRUP.EUROPEA I.E.");
  EXPECT_EQ(ws_.Text(7, 76, 1), "+") << "AREGIM 2";
  EXPECT_EQ(ws_.Text(16, 10, 6), "    11") << "APERSO 2";
  EXPECT_EQ(ws_.Text(17, 10, 6), "    12") << "APERSO 1";
  EXPECT_EQ(ws_.Text(17, 56, 6), "    33") << "APERSO 14";
  EXPECT_EQ(ws_.Text(16, 70, 8), "15-04-17");
  EXPECT_EQ(ws_.Text(17, 77, 1), "+") << "AREGIM 19";
  EXPECT_EQ(ws_.Text(20, 2, 13), "PRIMERA CAUSA");
  EXPECT_EQ(ws_.Text(23, 4, 12), "¿ CORRECTO ?");
}

TEST_F(Page3Test, ACooperativeShowsOnlyTheRegimeNameWhenThePageIsDrawn) {
  AddRow(Row1("4             ", "202", "         ", "15-04-17"));
  ASSERT_EQ(Page3(""), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(6, 26, 53), "SOCIEDAD COOPERATIVA" + std::string(33, ' ')) << ws_.Dump();
}

TEST_F(Page3Test, ShownAndPassedWritesNothing) {
  AddRow(Row1("1+ +X6 ++ + + ", "254", "+ + +  2+", "15-04-17"));
  bool result = false;
  ASSERT_EQ(Page3("{Enter}", &result), Outcome::kReturned);
  EXPECT_TRUE(result);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Estado(), "+ ");
}

TEST_F(Page3Test, SavingAnUnchangedPageWritesEveryCharacterBack) {
  const std::vector<std::string> crafted = {
      Row1("1+ +X6 ++ + + ", "254", "+ + +  2+", "15-04-17"), Row2(),
      std::string("PRIMERA CAUSA") + std::string(51, ' '), std::string(60, '#') + "FIN."};
  for (const std::string& row : crafted) AddRow(row);
  bool result = false;
  ASSERT_EQ(Page3(kEditAndSave, &result), Outcome::kReturned) << ws_.Dump();
  EXPECT_TRUE(result);
  std::vector<std::string> expected;
  for (const std::string& row : crafted) expected.push_back(Padded(row));
  EXPECT_EQ(LiveTexts(), expected);
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(Estado(), "  ");
}

TEST_F(Page3Test, EditsEveryKindOfField) {
  // Regime 0, flags 7 "+", 16 blank, 4 "+", 22 "1", 3 "+", 8 blank, then the
  // rest of form 1 passed; staff; date and flag 19; the first cause text.
  const std::string keys =
      "+0+ +1+ {PgDn}"
      "000012{PgDn}"
      "150417+"
      "CAUSA UNO{Enter}{Enter}"
      "{Enter}";
  ASSERT_EQ(Page3(keys), Outcome::kReturned) << ws_.Dump();
  const std::vector<std::string> rows = LiveTexts();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 8), "0 ++  + ") << "AREGIM 1-8";
  EXPECT_EQ(rows[0].substr(20, 6), "000012") << "APERSO 2";
  EXPECT_EQ(rows[0].substr(38, 4), "8   ") << "default of a new section";
  EXPECT_EQ(rows[0].substr(46, 1), " ") << "AREGIM 16";
  EXPECT_EQ(rows[0].substr(49, 1), "+") << "AREGIM 19";
  EXPECT_EQ(rows[0].substr(52, 1), "1") << "AREGIM 22";
  EXPECT_EQ(rows[0].substr(69, 8), "15-04-17");
  EXPECT_EQ(rows[2], Padded("CAUSA UNO"));
  const Declaration& d = ws_.ctx().decl;
  EXPECT_EQ(d.M_REGTRIBU, "0");
  EXPECT_EQ(d.M_REGCONJU, "+");
  EXPECT_EQ(d.M_REDUDIME, "0") << "element 7 wins over 22 and 4";
}

TEST_F(Page3Test, ShowsLastYearsDateAsThisYearsDefault) {
  AddRow(Row1("1             ", " 0 ", "         ", "30-03-16"));
  ASSERT_EQ(Page3(""), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(16, 70, 8), "30-03-17");
  ASSERT_EQ(Page3(kEditAndSave), Outcome::kReturned);
  EXPECT_EQ(Row1At(39, 4), "8   ");
  EXPECT_EQ(Row1At(70, 8), "30-03-17");
}

TEST_F(Page3Test, ABlankCauseWritesOneTextRowAndDeletesTheOlderOnes) {
  const std::string row1 = Row1("1             ", " 0 ", "         ", "15-04-17");
  AddRow(row1);
  AddRow(Row2());
  AddRow(std::string(64, ' '));  // first cause blank
  AddRow("SEGUNDA CAUSA");
  AddRow("UNA FILA DE MAS");
  AddCaracRow(ws_.ctx(), kCompany, "I4", "PERSONA");
  ASSERT_EQ(Page3(kEditAndSave), Outcome::kReturned);
  const std::vector<TextRow> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2].text, Padded("SEGUNDA CAUSA"));
  EXPECT_FALSE(rows[2].deleted);
  EXPECT_TRUE(rows[3].deleted);
  EXPECT_TRUE(rows[4].deleted);
  EXPECT_EQ(ReadTextSection(Db(ws_.ctx(), kCompany), "I4").size(), 1u)
      << "the next section untouched";
}

TEST_F(Page3Test, DeletedRowsReadBlankAndAreRecalledOnSaving) {
  AddRow(Row1("2             ", " 0 ", "         ", "15-04-17"));
  AddRow(Row2());
  AddRow("VIEJA CAUSA");
  for (const TextRow& r : Rows()) DeleteRow(ws_.ctx(), Area::kCarac, r.recno);
  const uint32_t count = ws_.ctx().db.CARAC.RecCount();
  ASSERT_EQ(Page3(""), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(6, 24, 1), "0") << "a deleted section is a missing one";
  EXPECT_EQ(ws_.Text(20, 2, 11), std::string(11, ' '));
  EXPECT_EQ(ws_.Text(16, 70, 8), "30-03-17");
  ASSERT_EQ(Page3(kEditAndSave), Outcome::kReturned);
  const std::vector<TextRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].deleted) << "the first row recalled";
  EXPECT_FALSE(rows[1].deleted);
  EXPECT_TRUE(rows[2].deleted) << "no cause text";
  EXPECT_EQ(ws_.ctx().db.CARAC.RecCount(), count) << "nothing appended";
}

TEST_F(Page3Test, AppendsTheRowsOfAMissingSection) {
  AddCaracRow(ws_.ctx(), kCompany, "I4", "PERSONA");
  AddCaracRow(ws_.ctx(), kCompany + 1, "I3", "OTRA EMPRESA");
  ASSERT_EQ(Page3(kEditAndSave), Outcome::kReturned);
  const std::vector<std::string> rows = LiveTexts();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 1), "0");
  EXPECT_EQ(ReadTextSection(Db(ws_.ctx(), kCompany + 1), "I3").at(0).text, Padded("OTRA EMPRESA"));
}

TEST_F(Page3Test, TheRegimeTableStaysOpenWhileTheCodeIsTyped) {
  ASSERT_EQ(Page3("+"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(7, 49, 20), " TABLA DE REGIMENES ") << ws_.Dump();
  EXPECT_EQ(ws_.Text(9, 42, 19), "0 : REGIMEN GENERAL");
  EXPECT_EQ(ws_.Text(18, 42, 30), "9 : ESTABLECIMIENTO PERMANENTE");
  EXPECT_EQ(ws_.Text(23, 4, 16), "Régimen s/ Tabla");
  ASSERT_EQ(Page3("++"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Cursor(), (Pos{6, 24})) << "not a digit";
  EXPECT_EQ(ws_.Bells(), 1 + 1) << "¿ CORRECTO ? and the refusal";
  EXPECT_EQ(ws_.Text(9, 42, 19), "0 : REGIMEN GENERAL") << "the table still open";
  ASSERT_EQ(Page3("+7"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Cursor(), (Pos{7, 24}));
  EXPECT_EQ(ws_.Text(6, 26, 33), "COMUNIDAD TITULAR MONTES VECINAL.");
  EXPECT_EQ(ws_.Text(9, 53, 4), "Res.") << "the table closed: the page's captions back";
}

TEST_F(Page3Test, EscClosesTheRegimeTableAndAbandonsThePage) {
  bool result = true;
  ASSERT_EQ(Page3("+{Esc}", &result), Outcome::kReturned);
  EXPECT_FALSE(result);
  EXPECT_TRUE(ws_.ctx().con.A_VENTANA.empty());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(Page3Test, TheTransparencyWindow) {
  const struct {
    const char* what;
    const char* keys;  // in the window, after "3" at the regime field
    bool accepted;
    const char* stored_type;
  } cases[] = {
      {"a type accepted", "4{Enter}", true, "4"},
      {"Esc at the type", "{Esc}", false, "5"},
      {"\"-\" at ¿VALE?", "4-", false, "5"},
      {"type 2 refused, then 1", "21{Enter}", true, "1"},
      {"\"+\" revises the type", "4+3{Enter}", true, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ws_.ctx().g.MNUMERO += 1;  // a company of its own for each case
    AddRow(Row1("0             ", " 05", "         ", "15-04-17"));
    ASSERT_EQ(Page3(std::string("+3") + c.keys), Outcome::kKeysRanOut);
    EXPECT_TRUE(ws_.ctx().con.A_VENTANA.empty()) << "the windows closed";
    if (c.accepted) {
      EXPECT_EQ(ws_.Cursor(), (Pos{7, 24})) << ws_.Dump();
    } else {
      EXPECT_EQ(ws_.Cursor(), (Pos{6, 24})) << ws_.Dump();
      EXPECT_EQ(ws_.Text(6, 24, 1), "3");
      EXPECT_EQ(ws_.ctx().g.MOPCION, " ");
    }
    // Finish the page the way the cursor is: a refused window leaves the
    // regime to be typed again.
    const std::string finish =
        c.accepted ? "{PgDn}{PgDn}{PgDn}{PgDn}{Enter}" : "0{PgDn}{PgDn}{PgDn}{PgDn}{Enter}";
    ASSERT_EQ(Page3(std::string("+3") + c.keys + finish), Outcome::kReturned) << ws_.Dump();
    EXPECT_EQ(Row1At(1, 1), c.accepted ? "3" : "0");
    EXPECT_EQ(Row1At(45, 1), c.stored_type);
  }
}

TEST_F(Page3Test, TheTransparencyWindowShowsTheTypesWhileTheTypeIsTyped) {
  AddRow(Row1("0             ", " 05", "         ", "15-04-17"));
  ASSERT_EQ(Page3("+3"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(7, 48, 32).find("CARACTER DE TRANSPARENCIA") != std::string::npos, true)
      << ws_.Dump();
  EXPECT_EQ(ws_.Text(9, 49, 7), "Tipo  5");
  EXPECT_EQ(ws_.Text(6, 23, 3), "[3]") << "the code typed is shown";
  EXPECT_EQ(ws_.Text(11, 55, 24).find("TABLA DE TIPOS") != std::string::npos, true);
  EXPECT_EQ(ws_.Text(13, 55, 24), "1 : SOC.VALORES EXTRA.  ");
  EXPECT_EQ(ws_.Text(17, 55, 24), "5 : ENTIDAD ZEC         ");
  ASSERT_EQ(Page3("+34"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(9, 57, 18), "AGRUP.EUROPEA I.E.");
  EXPECT_EQ(ws_.Text(21, 50, 27), "¿VALE?  [ ] [+] Rev./[-] No");
  EXPECT_EQ(ws_.Cursor(), (Pos{21, 59}));
  ASSERT_EQ(Page3("+34{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(6, 47, 18), "AGRUP.EUROPEA I.E.");
}

TEST_F(Page3Test, TheCooperativeWindowTakesOnlyTheFourRates) {
  std::vector<int> bells;
  std::vector<Pos> cursors;
  std::string caption;
  ws_.ResetBells();
  auto note = [&] {
    caption = ws_.Text(12, 49, 17) + "|" + ws_.Text(13, 49, 17) + "|" + ws_.Text(21, 49, 20);
    bells.push_back(ws_.Bells());
    cursors.push_back(ws_.Cursor());
  };
  ws_.Type("+41");
  ws_.keys().Call(note);
  ws_.Type("28");
  ws_.keys().Call(note);
  ws_.Type("25{Enter}{PgDn}{PgDn}{PgDn}{PgDn}{Enter}");
  ASSERT_EQ(ws_.Run([](RunContext& c) {
    F_TITULO(c, "I ");
    F_TITULO(c, "NO");
    F_DATOS3(c);
  }),
            Outcome::kReturned)
      << ws_.Dump();
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(cursors[0], (Pos{13, 68})) << "the rate asked after the kind";
  EXPECT_EQ(cursors[1], (Pos{13, 68})) << "28 refused";
  EXPECT_EQ(caption, "Tipo de Gravamen |Rdos.Cooperativos| 20%, 25%, 30% ó 35%");
  EXPECT_EQ(bells[1] - bells[0], 1);
  EXPECT_EQ(Row1At(1, 1), "4");
  EXPECT_EQ(Row1At(43, 3), "251");
  EXPECT_EQ(ws_.ctx().decl.M_TIPOCOOP, 25);
  EXPECT_EQ(ws_.ctx().decl.M_TIPOTRAN, "1");
}

TEST_F(Page3Test, TheReducedRateCodeAfterSavingAndAfterOpeningAgain) {
  const struct {
    const char* flags;  // elements 7, 16, 4 and 22 as typed
    const char* code;
  } cases[] = {
      {"    ", "0"}, {"  + ", "1"}, {"+ + ", "0"}, {" ++ ", "0"}, {"   1", "4"},
      {"   2", "5"}, {"  +2", "5"}, {"  +1", "4"}, {"+  2", "0"}, {" + 1", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("flags 7, 16, 4, 22: [") + c.flags + "]");
    ASSERT_EQ(Page3(std::string("+0") + c.flags + "{PgDn}{PgDn}{PgDn}{PgDn}{Enter}"),
              Outcome::kReturned)
        << ws_.Dump();
    EXPECT_EQ(ws_.ctx().decl.M_REDUDIME, c.code) << "after saving";
    ws_.ctx().decl = Declaration();
    F_DATOSINI(ws_.ctx(), kCompany);
    EXPECT_EQ(ws_.ctx().decl.M_REDUDIME, c.code) << "after opening again";
  }
}

}  // namespace
}  // namespace talvera::testing
