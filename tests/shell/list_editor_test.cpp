// The list editor F_ENTRA driven through its screens: each list's round trip
// to the stored rows, deleting and reusing rows, the window's movements, the
// rules of the fields (accepted values, NIF, calculator, office window,
// members' percentages) and the results of a save.
#include "shell/list_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "shell/db.h"
#include "store/sections.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 7;

std::string Pad(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// A stored row of the list's section as the tests look at it.
struct StoredRow {
  uint32_t recno;
  bool deleted;
  std::string text;  // TEXTO, 80 characters
};

class ListEditorTest : public OpenCompanyTest {
 protected:
  ListEditorTest()
      : OpenCompanyTest(kCompany, "SIETE S.L.",
                        {{"ESTADO", "- "}, {"CUENTA", "+ "}, {"MEMORIA", "+ "}}) {
    // The callers of the editor make deleted rows visible.
    ctx().db.dbf.deleted_visible = true;
  }

  // Types `keys` and runs F_ENTRA on the list; `result` is what it returned.
  Outcome Edit(const std::string& code, const std::string& text_key, const std::string& keys,
               bool always_save = false) {
    returned_ = false;
    result_ = false;
    ws_.ResetBells();
    const Outcome outcome = ws_.Run(keys, [&](RunContext& c) {
      result_ = F_ENTRA(c, code, text_key, always_save);
      returned_ = true;
    });
    if (outcome == Outcome::kReturned) {
      EXPECT_EQ(ws_.KeysLeft(), 0u) << "keys left over";
    }
    return outcome;
  }
  // F_ENTRA returned `expected`.
  void ExpectReturned(bool expected) {
    EXPECT_TRUE(returned_) << ws_.Dump();
    EXPECT_EQ(result_, expected);
  }

  // Every row of the section in record order, deleted ones included.
  std::vector<StoredRow> Rows(const std::string& code) {
    DbfTable& t = ctx().db.CARAC;
    std::vector<StoredRow> rows;
    const uint32_t count = t.RecCount();
    for (uint32_t r = 1; r <= count; ++r) {
      EXPECT_TRUE(t.GoTo(r).ok());
      if (t.Number("EMPRESA") != kCompany || t.Text("APARTADO") != code) continue;
      rows.push_back({r, t.Deleted(), std::string(t.Text("TEXTO"))});
    }
    return rows;
  }
  // The texts of the rows not marked deleted, in record order.
  std::vector<std::string> LiveTexts(const std::string& code) {
    std::vector<std::string> out;
    for (const StoredRow& row : Rows(code)) {
      if (!row.deleted) out.push_back(row.text);
    }
    return out;
  }
  void AddRows(const std::string& code, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) AddCaracRow(ctx(), kCompany, code, text);
  }

  std::string Text(int row, int col, int len) { return ws_.Text(row, col, len); }
  std::string MessageLine() {
    std::string line = ws_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  bool returned_ = false;
  bool result_ = false;
};

// ---- Round trips ---------------------------------------------------------------

struct RoundTrip {
  const char* code;
  const char* text_key;
  const char* keys;               // one entry typed on the blank line of an empty list
  std::vector<std::string> rows;  // the rows stored, without trailing blanks
};

TEST_F(ListEditorTest, EachListStoresAnEntryByItsLayoutAndReadsItBack) {
  ctx().decl.M_BASETRAN = 1000;
  const RoundTrip cases[] = {
      {"I2", "I ", "COMERCIO{Enter}6521{Enter}", {Pad("COMERCIO", 50) + "6521"}},
      {"I4",
       "I ",
       "B12345678{Enter}GARCIA{Enter}F1{Enter}++P+",
       {"B12345678 " + Pad("GARCIA", 35) + "F1++P+", ""}},
      {"P1",
       "PA",
       "B11111111{Enter}FILIAL SA{Enter}281500.5{Enter}25{Enter}",
       {"B11111111 " + Pad("FILIAL SA", 35) + "28   1500.50 25.00"}},
      {"P3",
       "PF",
       "X123{Enter}PERSONA{Enter}FGIGIBRALTAR{Enter}99.99{Enter}",
       {Pad("X123", 17) + Pad("PERSONA", 21) + "FGI" + Pad("GIBRALTAR", 11) + "     99.99"}},
      {"P4",
       "PF",
       "AENTIDAD{Enter}ANDORRA{Enter}AD100{Enter}50{Enter}",
       {"A" + Pad("ENTIDAD", 23) + Pad("ANDORRA", 20) + "AD    100.00 50.00"}},
      {"T1",
       "T1",
       "B33333333{Enter}XJRMIEMBRO SA{Enter}2860{Enter}",
       {"B33333333 " + Pad("MIEMBRO SA", 29) + "28    600.00 60.0000JRX"}},
      {"VI",
       "VI",
       "A1{Enter}FVINCULADA{Enter}A2813I1A5000{Enter}",
       {Pad("A1", 15) + Pad("VINCULADA", 26) + "28   5000.00FA13I1A"}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.code);
    // An empty list opens in editing mode; "-" on the next line ends the
    // editing and Enter at "¿ CORRECTO ?" saves.
    ASSERT_EQ(Edit(c.code, c.text_key, std::string(c.keys) + "-{Enter}"), Outcome::kReturned)
        << ws_.Dump();
    ExpectReturned(true);
    EXPECT_EQ(MessageLine(), "GUARDANDO ...");
    std::vector<std::string> stored = LiveTexts(c.code);
    ASSERT_EQ(stored.size(), c.rows.size());
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], Pad(c.rows[i], 80)) << i;
    // Shown again and accepted as it is: nothing is written.
    const std::vector<StoredRow> before = Rows(c.code);
    ASSERT_EQ(Edit(c.code, c.text_key, "{Enter}"), Outcome::kReturned) << ws_.Dump();
    ExpectReturned(true);
    const std::vector<StoredRow> after = Rows(c.code);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].text, before[i].text);
    // Edited without changes and saved: the same bytes, on the same rows.
    ASSERT_EQ(Edit(c.code, c.text_key, "+-{Enter}"), Outcome::kReturned) << ws_.Dump();
    ExpectReturned(true);
    const std::vector<StoredRow> again = Rows(c.code);
    ASSERT_EQ(again.size(), before.size());
    for (size_t i = 0; i < again.size(); ++i) {
      EXPECT_EQ(again[i].recno, before[i].recno);
      EXPECT_EQ(again[i].text, before[i].text);
    }
  }
}

TEST_F(ListEditorTest, ShareholdersKeepTheListWidePercentagesInTheFirstRowWritten) {
  ASSERT_EQ(Edit("P2", "PA",
                 "B22222222{Enter}XJSOCIO SA{Enter}083000{Enter}60{Enter}-10{Enter}5{Enter}"
                 "{Enter}"),
            Outcome::kReturned)
      << ws_.Dump();
  ExpectReturned(true);
  const std::string socio = "B22222222 " + Pad("SOCIO SA", 29) + "08   3000.00 60.00JX";
  EXPECT_EQ(LiveTexts("P2"), std::vector<std::string>{Pad(socio + " 10.00  5.00", 80)});
  // A second shareholder, then the first one removed: the percentages of
  // the rest of the shareholders move to the row that is now first.
  ASSERT_EQ(Edit("P2", "PA",
                 "+{Down}B44444444{Enter}{Enter}FOTRO{Enter}{Enter}{Enter}{Enter}-"
                 "{Enter}{Enter}{Enter}"),
            Outcome::kReturned)
      << ws_.Dump();
  ASSERT_EQ(LiveTexts("P2").size(), 2u);
  EXPECT_EQ(LiveTexts("P2")[1].substr(59, 12), std::string(12, ' '));
  std::string rest_persons, rest_entities;
  ws_.Type("+{Del*10}{Enter}-{Enter}{Enter}");
  ws_.keys().Call([&] {
    rest_persons = Text(19, 72, 6);
    rest_entities = Text(20, 72, 6);
  });
  ASSERT_EQ(Edit("P2", "PA", "{Enter}"), Outcome::kReturned) << ws_.Dump();
  ExpectReturned(true);
  EXPECT_EQ(rest_persons, " 10.00");
  EXPECT_EQ(rest_entities, "  5.00");
  const std::vector<std::string> stored = LiveTexts("P2");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(
      stored[0],
      Pad("B44444444 " + Pad("OTRO", 29) + "  " + std::string(16, ' ') + "F  10.00  5.00", 80));
}

// ---- Deleting and reusing rows -----------------------------------------------------------

std::string Participation(const std::string& nif) {
  return Pad(nif, 10) + Pad("EMPRESA " + nif, 35) + "28    100.00 10.00";
}

TEST_F(ListEditorTest, AnEntryEmptiedInTheMiddleMovesTheRowsAfterItUp) {
  AddRows("P1", {Participation("B0000001"), Participation("B0000002"), Participation("B0000003")});
  ASSERT_EQ(Edit("P1", "PA", "+{Down}{Del*10}{Enter}-{Enter}"), Outcome::kReturned) << ws_.Dump();
  ExpectReturned(true);
  const std::vector<StoredRow> rows = Rows("P1");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].deleted);
  EXPECT_EQ(rows[0].text, Pad(Participation("B0000001"), 80));
  EXPECT_FALSE(rows[1].deleted);
  EXPECT_EQ(rows[1].text, Pad(Participation("B0000003"), 80));
  EXPECT_TRUE(rows[2].deleted) << "the last row of the section";
}

TEST_F(ListEditorTest, DeletedRowsAreReusedBeforeRowsAreAppended) {
  AddRows("P1", {Participation("B0000001"), Participation("B0000002"), Participation("B0000003")});
  DeleteRow(ctx(), Area::kCarac, 2);
  AddCaracRow(ctx(), kCompany + 1, "P1", Participation("B0000099"));  // another company: row 4
  // Loaded without the deleted row; two entries added after the two left.
  ASSERT_EQ(Edit("P1", "PA",
                 "+{Down}{Down}B0000004{Enter}{Enter}{Enter}{Enter}{Enter}"
                 "B0000005{Enter}{Enter}{Enter}{Enter}{Enter}-{Enter}"),
            Outcome::kReturned)
      << ws_.Dump();
  ExpectReturned(true);
  const std::vector<StoredRow> rows = Rows("P1");
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {1, "B0000001"}, {2, "B0000003"}, {3, "B0000004"}, {5, "B0000005"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].recno, expected[i].first) << i;
    EXPECT_FALSE(rows[i].deleted) << i;
    EXPECT_EQ(rows[i].text.substr(0, 8), expected[i].second) << i;
  }
}

TEST_F(ListEditorTest, LoadingSkipsDeletedAndBlankRowsAndPersonsKeepTheirTwoRows) {
  const std::string blank(78, ' ');
  const std::string ana = "B1        " + Pad("ANA", 35) + "F1++P+";
  const std::string luis = "B2        " + Pad("LUIS", 35) + "F2    ";
  AddRows("I4", {blank, "01-01-15 5", ana, "01-02-15 4", luis, "01-03-15 3"});
  // Removing Ana leaves Luis's two rows first and the last two deleted.
  ASSERT_EQ(Edit("I4", "I ", "+{Del*10}{Enter}-{Enter}"), Outcome::kReturned) << ws_.Dump();
  ExpectReturned(true);
  const std::vector<StoredRow> rows = Rows("I4");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].text, Pad(luis, 80));
  EXPECT_EQ(rows[1].text, Pad("01-03-15 3", 80));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].deleted, i >= 2) << i;
}

// ---- Leaving without saving ----------------------------------------------------------------

TEST_F(ListEditorTest, EscAndDiscardingWriteNothing) {
  AddRows("P1", {Participation("B0000001"), Participation("B0000002")});
  const std::vector<StoredRow> before = Rows("P1");
  struct Case {
    const char* what;
    const char* keys;
  };
  const Case cases[] = {
      {"Esc in the first field", "+{Del*10}B9{Esc}"},
      {"Esc in an amount", "+{Enter}{Enter}{Enter}555{Esc}"},
      {"Esc on a later line", "+{Down}{Down}B7{Enter}{Esc}"},
      {"\"-\" at the review question", "+{Del*10}B9{Enter}{Enter}{Enter}{Enter}{Enter}--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Edit("P1", "PA", c.keys), Outcome::kReturned) << ws_.Dump();
    ExpectReturned(false);
    const std::vector<StoredRow> after = Rows("P1");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].text, before[i].text);
      EXPECT_EQ(after[i].deleted, before[i].deleted);
    }
    EXPECT_EQ(Field("ESTADO"), "- ");
  }
  // An empty list left with Esc on its blank line writes nothing either.
  ASSERT_EQ(Edit("VI", "VI", "{Esc}"), Outcome::kReturned);
  ExpectReturned(false);
  EXPECT_TRUE(Rows("VI").empty());
  EXPECT_EQ(Field("ESTADO"), "- ");
}

// ---- The window ---------------------------------------------------------------------------------

TEST_F(ListEditorTest, AnEmptyListOpensInEditingModeOnOneBlankLine) {
  ASSERT_EQ(Edit("I2", "I ", ""), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 2})) << ws_.Dump();
  EXPECT_EQ(Text(21, 4, 67), "Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]");
  EXPECT_EQ(MessageLine(), "En blanco borra. [-] Salir");
  for (int row = 9; row <= 17; ++row) EXPECT_EQ(Text(row, 1, 78), std::string(78, ' ')) << row;
}

TEST_F(ListEditorTest, TheWindowScrollsAndPagesOverTenLines) {
  std::vector<std::string> activities;
  for (int i = 1; i <= 12; ++i) {
    activities.push_back(
        Pad("ACTIVIDAD " + std::string(i < 10 ? "0" : "") + std::to_string(i), 50));
  }
  AddRows("I2", activities);
  struct Case {
    const char* keys;
    int top;         // activity on the window's first line (0: blank)
    int cursor_row;  // the current entry's line
  };
  const Case cases[] = {
      {"", 1, 8},
      {"{Down*9}", 1, 17},
      {"{Down*10}", 2, 17},  // past line 10 the window scrolls up
      {"{Down*10}{Up*9}", 2, 8},
      {"{Down*10}{Up*10}", 1, 8},    // above line 1 it scrolls down
      {"{Up}", 1, 8},                // not before the first entry
      {"{Down*3}{PgDn}", 10, 8},     // forward by 10 - M_POS, redrawn from there
      {"{Down*10}{PgDn}", 11, 8},    // on line 10: the same entry, now on top
      {"{PgDn}{PgDn}", 12, 8},       // at most to the last entry
      {"{PgDn}{PgDn}{PgUp}", 3, 8},  // back by 8 + M_POS
      {"{Down*5}{PgUp}", 1, 8},      // at least to the first
      {"{Down*12}", 4, 17},          // past the last entry: a blank one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(Edit("I2", "I ", std::string("+") + c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(Text(8, 2, 12), activities[static_cast<size_t>(c.top - 1)].substr(0, 12))
        << ws_.Dump();
    EXPECT_EQ(ws_.Cursor(), (Pos{c.cursor_row, 2}));
  }
  // The blank entry appended past the last one is on the cursor's line.
  ASSERT_EQ(Edit("I2", "I ", "+{Down*12}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(16, 2, 12), "ACTIVIDAD 12");
  EXPECT_EQ(Text(17, 2, 50), std::string(50, ' '));
}

// ---- Field rules
// ------------------------------------------------------------------------------------

// Types `before`, then `keys` with the bells counted from there.
struct FieldCase {
  const char* keys;
  bool accepted;
};

TEST_F(ListEditorTest, TheKindOfOperationIsATwoCharacterPieceOfTheCodes) {
  const FieldCase cases[] = {
      {"13", true},       {"10", true},  {"1{Enter}", true},  // "1 ", a single digit
      {"9{Enter}", true}, {"14", false}, {" 1", false},       // right-aligned digits
      {"01", false},      {"21", false}, {"{Enter}", false},  // pieces across two codes
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.keys);
    ws_.Type("A1{Enter}FVINCULADA{Enter}A28");
    ws_.keys().Call([&] { ws_.ResetBells(); });
    ASSERT_EQ(Edit("VI", "VI", c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(ws_.Cursor(), (Pos{8, c.accepted ? 60 : 56})) << ws_.Dump();
    EXPECT_EQ(ws_.Bells(), c.accepted ? 0 : 1);
  }
}

TEST_F(ListEditorTest, AcceptedValuesOfFirstAndOtherFields) {
  struct Case {
    const char* code;
    const char* key;
    const char* before;  // keys up to the field
    const char* keys;
    bool accepted;
    Pos refused_at;
  };
  const Case cases[] = {
      {"P4", "PF", "", "D", false, {8, 3}},
      {"P4", "PF", "", "C", true, {8, 3}},
      {"P3", "PF", "X1{Enter}NOMBRE{Enter}", "N", false, {8, 44}},
      {"VI", "VI", "A1{Enter}FNOMBRE{Enter}", "M", false, {8, 50}},
      {"VI", "VI", "A1{Enter}FNOMBRE{Enter}A2813", "X", false, {8, 60}},
      {"I4", "I ", "B1{Enter}ANA{Enter}", "N", false, {8, 56}},
      {"I4", "I ", "B1{Enter}ANA{Enter}F", "X", false, {8, 60}},
      {"I4", "I ", "B1{Enter}ANA{Enter}F{Enter}{Enter}", "S", false, {8, 64}},
      {"I4", "I ", "B1{Enter}ANA{Enter}F{Enter}{Enter}{Enter}{Enter}", "X", false, {8, 72}},
      {"T1", "T1", "B1{Enter}", "R", false, {8, 13}},
      {"T1", "T1", "B1{Enter}{Enter}J", "N", false, {8, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.before + c.keys);
    ws_.Type(c.before);
    ws_.keys().Call([&] { ws_.ResetBells(); });
    ASSERT_EQ(Edit(c.code, c.key, c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(ws_.Bells(), c.accepted ? 0 : 1) << ws_.Dump();
    if (c.accepted) {
      EXPECT_NE(ws_.Cursor(), c.refused_at);
    } else {
      EXPECT_EQ(ws_.Cursor(), c.refused_at);
    }
  }
}

TEST_F(ListEditorTest, ARefusedFirstFieldIsNotLeftWithANavigationKeyEither) {
  ws_.Type("D");
  ws_.keys().Call([&] { ws_.ResetBells(); });
  ASSERT_EQ(Edit("P4", "PF", "{Down}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Bells(), 1);
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 3})) << ws_.Dump();
}

TEST_F(ListEditorTest, ANifInAFirstFieldIsCompletedAndAcceptedOnTheSecondEnter) {
  ASSERT_EQ(Edit("I4", "I ", "12345678{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 2, 10), " 12345678Z") << ws_.Dump();
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 2}));
  ASSERT_EQ(Edit("I4", "I ", "12345678{Enter}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 13})) << ws_.Dump();
  ASSERT_EQ(Edit("I4", "I ",
                 "12345678Z{Enter}ANA{Enter}F {Enter}{Enter}{Enter}{Enter}{Enter}"
                 "-{Enter}"),
            Outcome::kReturned)
      << ws_.Dump();
  EXPECT_EQ(LiveTexts("I4")[0].substr(0, 12), " 12345678ZAN");
}

TEST_F(ListEditorTest, TheCalculatorKeysWorkOnlyInTheirFields) {
  std::string in_name, in_amount, in_percentage;
  ws_.Type("B11111111{Enter}");
  ws_.keys().Call([&] { in_name = MessageLine(); });
  ws_.Type("FILIAL{Enter}28");
  ws_.keys().Call([&] { in_amount = MessageLine(); });
  ws_.Type("+100+20{Enter}{Enter}");  // the calculator: 100 + 20 into the amount
  ws_.keys().Call([&] { in_percentage = MessageLine(); });
  ws_.Type("+50{Enter}/");  // the calculator; "/" opens nothing here
  ASSERT_EQ(Edit("P1", "PA", ""), Outcome::kKeysRanOut);
  EXPECT_NE(Text(16, 4, 11), " CONVERSOR ") << ws_.Dump();
  EXPECT_EQ(in_name, "");
  EXPECT_EQ(in_amount, "[+] Calculadora; [/] Conversor Euros");
  EXPECT_EQ(in_percentage, "[+] Calculadora");
  EXPECT_EQ(Text(8, 59, 12), "      120.00");
  ASSERT_EQ(Edit("P1", "PA",
                 "B11111111{Enter}FILIAL{Enter}28+100+20{Enter}{Enter}+50{Enter}{Enter}-{Enter}"),
            Outcome::kReturned)
      << ws_.Dump();
  EXPECT_EQ(LiveTexts("P1")[0].substr(45, 18), "28    120.00 50.00");
}

TEST_F(ListEditorTest, AnAmountThatDoesNotFitItsPositionsIsRefused) {
  ws_.Type("B11111111{Enter}FILIAL{Enter}28");
  ws_.keys().Call([&] { ws_.ResetBells(); });
  ASSERT_EQ(Edit("P1", "PA", "12345678{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Bells(), 1);
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 70})) << "still in the amount\n" << ws_.Dump();
}

TEST_F(ListEditorTest, EachFieldShowsItsHelp) {
  const std::vector<std::string> expected = {
      "En blanco borra. [-] Salir",
      "Persona : [F]ísica / [J]urídica",
      "",
      "Tipo Vinculación : letras A-L art. 16.3 LIS",
      "Código Provincial/País",
      "Tipo Operación : s/Manual IS de 1 a 13",
      "[I] Ingreso /[P] Pago",
      "Método Valor : Número y letra art. 16.4 LIS",
      "[+] Calculadora; [/] Conversor Euros",
  };
  std::vector<std::string> shown;
  const char* steps[] = {"A1{Enter}", "F", "VINCULADA{Enter}", "A", "28", "13", "I", "1A", ""};
  for (const char* step : steps) {
    ws_.keys().Call([&] { shown.push_back(MessageLine()); });
    ws_.Type(step);
  }
  ASSERT_EQ(Edit("VI", "VI", ""), Outcome::kKeysRanOut);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(Text(21, 1, 78), std::string(78, ' ')) << "the movement help goes with the first field";
  ASSERT_EQ(Edit("P4", "PF", ""), Outcome::kKeysRanOut);
  EXPECT_EQ(MessageLine(), "En blanco borra.  [A] Capital/[B] I.Invers./[C] R.Fija [-] Salir");
}

// ---- Persons: the office window ---------------------------------------------------------------

class OfficeWindowTest : public ListEditorTest {
 protected:
  OfficeWindowTest() {
    AddRows("I4", {ana_, OfficeRow("01-02-15", "05", "NOTARIO UNO", "28", "CALLE MAYOR")});
  }

  // A second row: the fields the window edits around positions 26-36 and
  // 54-78, which it keeps.
  static std::string OfficeRow(const std::string& date, const std::string& duration,
                               const std::string& notary, const std::string& province,
                               const std::string& address) {
    return date + duration + Pad(notary, 15) + "T0001F0002H" + province + Pad(address, 15) +
           "CONSERVADO HASTA EL FINAL";
  }

  // "+", then the first three fields of Ana left as they are: the cursor is
  // in the office field.
  static constexpr const char* kToOffice = "+{Enter}{Enter}{Enter}";
  // The rest of Ana's line, the end of the editing and the save.
  static constexpr const char* kFinish = "{Enter}{Enter}{Enter}{Enter}-{Enter}";

  const std::string ana_ = "B1        " + Pad("ANA", 35) + "F2++P+";
};

TEST_F(OfficeWindowTest, TheTableOfOfficesIsShownWhileTheOfficeIsEntered) {
  ASSERT_EQ(Edit("I4", "I ", kToOffice), Outcome::kKeysRanOut);
  EXPECT_EQ(MessageLine(), "Cargo s/ Tabla");
  EXPECT_EQ(Text(6, 63, 15), "TABLA DE CARGOS") << ws_.Dump();
  EXPECT_EQ(Text(8, 63, 16), "1 ADMIN.UNICO   ");
  EXPECT_EQ(Text(17, 63, 16), "0 AUDITOR       ");
  EXPECT_EQ(Text(18, 63, 16), "  SOLO SOCIO    ");
  EXPECT_EQ(Text(19, 63, 16), "R REPRESENTANTE ");
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 60}));
  // Going back to the name closes it.
  ASSERT_EQ(Edit("I4", "I ", std::string(kToOffice) + "{Up}"), Outcome::kKeysRanOut);
  EXPECT_NE(Text(6, 63, 15), "TABLA DE CARGOS") << ws_.Dump();
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 56}));
}

TEST_F(OfficeWindowTest, AnOfficeCodeOpensItsDataWhichAreFirstShown) {
  ASSERT_EQ(Edit("I4", "I ", std::string(kToOffice) + "3"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 55, 17), " DATOS DEL CARGO ") << ws_.Dump();
  EXPECT_EQ(Text(11, 49, 24), "Cargo   : ADMIN.MANCOMU.");
  EXPECT_EQ(Text(12, 49, 18), "Fecha     01-02-15");
  EXPECT_EQ(Text(13, 49, 12), "Duración  05");
  EXPECT_EQ(Text(14, 49, 25), "Notaría   NOTARIO UNO    ");
  EXPECT_EQ(Text(15, 49, 25), "Domicilio CALLE MAYOR    ");
  EXPECT_EQ(Text(16, 49, 12), "Provincia 28");
  EXPECT_EQ(Text(21, 50, 27), "¿VALE?  [ ] [+] Rev./[-] No");
  EXPECT_EQ(ws_.Cursor(), (Pos{21, 59}));
}

TEST_F(OfficeWindowTest, EditedDataAreComposedKeepingTheOtherPositions) {
  const std::string edit =
      "+150316"
      "10"
      "NOTARIO DOS{Enter}"
      "CALLE NUEVA{Enter}"
      "08";
  struct Case {
    const char* what;
    std::string window_keys;  // after the office code
    std::string row2;         // the second row stored
  };
  const std::string old_row = OfficeRow("01-02-15", "05", "NOTARIO UNO", "28", "CALLE MAYOR");
  const std::string new_row = OfficeRow("15-03-16", "10", "NOTARIO DOS", "08", "CALLE NUEVA");
  const Case cases[] = {
      {"accepted as shown", "{Enter}", old_row},
      {"edited and accepted", edit + "{Enter}", new_row},
      {"edited, reviewed and accepted", edit + "+{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
       new_row},
      {"edited and refused", edit + "-", old_row},
      {"Esc while editing", "+15{Esc}", old_row},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Edit("I4", "I ", kToOffice + std::string("3") + c.window_keys + kFinish),
              Outcome::kReturned)
        << ws_.Dump();
    ExpectReturned(true);
    const std::vector<std::string> stored = LiveTexts("I4");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], Pad("B1        " + Pad("ANA", 35) + "F3++P+", 80));
    EXPECT_EQ(stored[1], Pad(c.row2, 80));
    // Back to the first state for the next case.
    ASSERT_EQ(Edit("I4", "I ",
                   kToOffice + std::string("2+") +
                       "010215"
                       "05"
                       "NOTARIO UNO{Enter}"
                       "CALLE MAYOR{Enter}"
                       "28{Enter}" +
                       kFinish),
              Outcome::kReturned);
    ASSERT_EQ(LiveTexts("I4")[1], Pad(old_row, 80));
  }
}

// ---- Members of a transparent entity ---------------------------------------------------------

class MembersTest : public ListEditorTest {
 protected:
  MembersTest() { ctx().decl.M_BASETRAN = 1000; }

  // A member typed on an empty line: NIF, representative, person type,
  // residence, name, province, percentage.
  static std::string Member(const std::string& nif, char residence, const std::string& percentage) {
    return nif + "{Enter}{Enter}J" + std::string(1, residence) + "SOCIO " + nif + "{Enter}{Enter}" +
           percentage + "{Enter}";
  }
};

TEST_F(MembersTest, PercentagesGiveTheSharesOfResidentsNonResidentsAndUnidentified) {
  struct Case {
    const char* what;
    std::string keys;
    double resitran, noretran, noidtran;
    const char* unidentified_amount;
    const char* unidentified_percentage;
  };
  const Case cases[] = {
      {"60% R and 40% X", Member("B1", 'R', "60") + Member("B2", 'X', "40"), 60, 40, 0,
       "        0.00", "  0.0000"},
      {"60% R and 30% X", Member("B1", 'R', "60") + Member("B2", 'X', "30"), 60, 30, 10,
       "      100.00", " 10.0000"},
      {"fractions", Member("B1", 'R', "33.3333") + Member("B2", 'R', "33.3333"), 66.6666, 0,
       33.3334, "      333.34", " 33.3334"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string amount, percentage;
    ws_.Type(c.keys);
    ws_.keys().Call([&] {
      amount = Text(19, 57, 12);
      percentage = Text(19, 70, 8);
    });
    ASSERT_EQ(Edit("T1", "T1", "-{Enter}"), Outcome::kReturned) << ws_.Dump();
    ExpectReturned(true);
    EXPECT_EQ(Text(19, 24, 23), "SOCIOS NO IDENTIFICADOS");
    EXPECT_EQ(ws_.AttrAt(19, 24), ctx().con.colours(Scheme::kTitle).normal);
    EXPECT_EQ(amount, c.unidentified_amount);
    EXPECT_EQ(percentage, c.unidentified_percentage);
    EXPECT_DOUBLE_EQ(ctx().decl.M_RESITRAN, c.resitran);
    EXPECT_DOUBLE_EQ(ctx().decl.M_NORETRAN, c.noretran);
    EXPECT_DOUBLE_EQ(ctx().decl.M_NOIDTRAN, c.noidtran);
    // Emptied again for the next case.
    ASSERT_EQ(Edit("T1", "T1", "+{Del*10}{Enter}{Del*10}{Enter}-{Enter}"), Outcome::kReturned);
    ASSERT_TRUE(LiveTexts("T1").empty());
  }
}

TEST_F(MembersTest, ATotalAbove100IsRefused) {
  const FieldCase cases[] = {
      {"40.0001", false},  // total 100.0001 (the field typed full is left at once)
      {"40{Enter}", true},
      {"100.5{Enter}", false},
      {"-1{Enter}", false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.keys);
    ws_.Type(Member("B1", 'R', "60") + "B2{Enter}{Enter}JXOTRO{Enter}{Enter}");
    ws_.keys().Call([&] { ws_.ResetBells(); });
    ASSERT_EQ(Edit("T1", "T1", c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(ws_.Bells(), c.accepted ? 0 : 1) << ws_.Dump();
    EXPECT_EQ(ws_.Cursor().row, c.accepted ? 10 : 9);
  }
}

TEST_F(MembersTest, SharesFollowTheBaseWhenTheListIsOpened) {
  AddRows("T1", {"B1        " + Pad("UNO", 29) + "28    999.99 25.0000JRX"});
  ctx().decl.M_BASETRAN = 2000;
  ASSERT_EQ(Edit("T1", "T1", "{Enter}", /*always_save=*/true), Outcome::kReturned);
  ExpectReturned(true);
  EXPECT_EQ(Text(8, 57, 12), "      500.00") << ws_.Dump();
  EXPECT_EQ(LiveTexts("T1")[0].substr(39, 20), "28    500.00 25.0000");
  EXPECT_EQ(Field("ESTADO"), "  ") << "always saved";
  EXPECT_DOUBLE_EQ(ctx().decl.M_NOIDTRAN, 75);
}

// ---- Results of a save
// ---------------------------------------------------------------------------

TEST_F(ListEditorTest, ASaveBlanksTheStateFieldsOfItsList) {
  struct Case {
    const char* code;
    const char* key;
    bool accounts;     // CUENTA and MEMORIA blanked too
    const char* save;  // keys that edit without changes and save
  };
  const Case cases[] = {
      {"I2", "I ", true, "+-{Enter}"},  {"I4", "I ", true, "+-{Enter}"},
      {"P1", "PA", true, "+-{Enter}"},  {"P2", "PA", false, "+-{Enter}{Enter}{Enter}"},
      {"P3", "PF", false, "+-{Enter}"}, {"P4", "PF", false, "+-{Enter}"},
      {"T1", "T1", false, "+-{Enter}"}, {"VI", "VI", false, "+-{Enter}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetDeclarationState(Db(ctx()), kEstado, "- ");
    SetDeclarationState(Db(ctx()), kCuenta | kMemoria, "+ ");
    // Accepted as shown: nothing changes.
    AddRows(c.code, {"A"});
    ASSERT_EQ(Edit(c.code, c.key, "{Enter}"), Outcome::kReturned) << ws_.Dump();
    EXPECT_EQ(Field("ESTADO"), "- ");
    // Edited and accepted.
    ASSERT_EQ(Edit(c.code, c.key, c.save), Outcome::kReturned) << ws_.Dump();
    ExpectReturned(true);
    EXPECT_EQ(Field("ESTADO"), "  ");
    EXPECT_EQ(Field("CUENTA"), c.accounts ? "  " : "+ ");
    EXPECT_EQ(Field("MEMORIA"), c.accounts ? "  " : "+ ");
  }
}

TEST_F(ListEditorTest, SavingTaxHavensAndRelatedPartiesSetsTheirPageFlags) {
  Declaration& d = ctx().decl;
  ASSERT_EQ(d.M_REGPARAI, " ");
  ASSERT_EQ(Edit("P4", "PF", "AENTIDAD{Enter}{Enter}{Enter}{Enter}{Enter}-{Enter}"),
            Outcome::kReturned);
  EXPECT_EQ(d.M_REGPARAI, "+");
  // An empty "P3" saved does not hide the investments of "P4".
  ASSERT_EQ(Edit("P3", "PF", "-{Enter}"), Outcome::kReturned);
  EXPECT_EQ(d.M_REGPARAI, "+");
  ASSERT_EQ(Edit("P4", "PF", "+ -{Enter}"), Outcome::kReturned);
  EXPECT_EQ(d.M_REGPARAI, " ") << "no operations with tax havens are left";
  ASSERT_EQ(d.M_REGVINCU, " ");
  ASSERT_EQ(Edit("VI", "VI", "A1{Enter}FNOMBRE{Enter}A2813I1A5{Enter}-{Enter}"), Outcome::kReturned)
      << ws_.Dump();
  EXPECT_EQ(d.M_REGVINCU, "+");
  EXPECT_EQ(d.M_REGPARAI, " ");
}

TEST_F(ListEditorTest, ReviewingStartsAgainAtTheFirstEntry) {
  std::vector<std::string> activities;
  for (int i = 1; i <= 12; ++i)
    activities.push_back(Pad("ACTIVIDAD " + std::to_string(100 + i), 50));
  AddRows("I2", activities);
  ASSERT_EQ(Edit("I2", "I ", "+{Down*11}-+"), Outcome::kKeysRanOut);
  EXPECT_EQ(Text(8, 2, 13), "ACTIVIDAD 101") << ws_.Dump();
  EXPECT_EQ(ws_.Cursor(), (Pos{8, 2}));
}

}  // namespace
}  // namespace talvera::testing
