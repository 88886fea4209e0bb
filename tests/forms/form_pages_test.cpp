// The form pages of the viewer: every drawer walks exactly its run of
// SOCTEXTO, End at a break ends the page, absent sections leave captions
// without values, the printed balance sheet byte for byte, and the amounts
// a printed page shares with the filing file.
#include "forms/form_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/form_viewer.h"
#include "model/deductions.h"
#include "output/filing_pages.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "shell/db.h"
#include "shell/page_text.h"
#include "shell/print_session.h"
#include "shell/run_context.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

// A general regime company with a balance sheet, an account, corrections,
// a tax base and a settlement (amounts worked out by hand below).
void CraftGeneralCompany(RunContext& c) {
  AddDatosRow(c, 7, "B ", {{1, 1000.5}, {3, 250}, {12, 300}, {13, 45.25}, {21, 1500}});
  AddDatosRow(c, 7, "B ", {{1, 3000}, {10, 95.75}});
  AddDatosRow(c, 7, "B ");
  AddDatosRow(c, 7, "B ");
  AddDatosRow(c, 7, "PE", {{1, 500}, {20, -300}, {50, -104.25}, {51, 95.75}, {57, 95.75}});
  AddDatosRow(c, 7, "PE");
  AddDatosRow(c, 7, "A1", {{1, 95.75}, {2, 104.25}, {3, 50}, {24, 20}, {38, 50}, {39, 20}, {40, 230}});
  AddDatosRow(c, 7, "A6", {{1, 230}, {25, 150}, {40, 230}});
  AddDatosRow(c, 7, "L1", {{1, 230}, {7, 25}, {8, 57.5}, {10, 57.5}, {20, 57.5}});
  AddDatosRow(c, 7, "L4", {{1, 57.5}, {25, 57.5}});
  AddDatosRow(c, 7, "L5", {{1, 57.5}, {3, 57.5}, {4, 1000}, {5, 10}, {11, 47.5}, {19, 47.5}});
}

// Losses of earlier periods, a percentage deduction, the Canary Islands
// reserve and the group rows.
void CraftOptionalSections(RunContext& c) {
  AddDatosRow(c, 7, "D5", {{1, 100}, {2, -20}, {3, 300}});
  AddDatosRow(c, 7, "D7", {{1, 1000}, {12, 200}, {23, 20}, {39, 120}});
  AddDatosRow(c, 7, "D6", {{15, 80}, {20, 30}, {25, 10}});
  AddCaracRow(c, 7, "GR", "B11111111B22222222B33333333B44444444B55555555B66666666B77777777"
                          "   " "     1234.56");
  AddCaracRow(c, 7, "GR", "B88888888B99999999C11111111C22222222C33333333C44444444C55555555"
                          "  3" "       10.00");
  AddCaracRow(c, 7, "FU", "FB12345678" + std::string("ABSORBIDA S.L.").append(31, ' ') + "15-03-16" +
                              "     2500.50");
  AddCaracRow(c, 7, "FU", " A87654321" + std::string("ABSORBENTE S.A.").append(30, ' ') +
                              "      100.00" "       20.25");
  // Joint taxation: half, a quarter and a quarter of the provincial quota
  // L5:4 to the first three territories.
  AddDatosRow(c, 7, "TR", {{1, 10000}, {4, 5000}, {5, 2500}, {6, 2500}, {9, 5000}, {10, 2500},
                           {11, 2500}});
}

class FormPagesTest : public OpenCompanyTest {
 protected:
  FormPagesTest() : OpenCompanyTest(7, "SIETE S.L.") {}

  void Craft() {
    CraftGeneralCompany(ctx());
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');  // NOMBRE is 35 characters
    F_DATOSINI(ctx(), 7);
  }

  std::string ReadFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
    return bytes;
  }

  // The lines of the print file.
  std::vector<std::string> PrintedLines() { return PrintFileLines(inst_.File("VISSOCIE.TXT")); }
};

using Drawer = bool (*)(PrintSession&, const CompanySnapshot&);

struct DrawerCase {
  const char* name;
  Drawer drawer;
  const char* run;
  size_t records;
  int breaks;
};

const DrawerCase kDrawers[] = {
    {"VISSO3", VISSO3, "b ", 80, 5},
    {"VISSO7", VISSO7, "pe", 97, 8},
    {"VISSO12", VISSO12, "12", 85, 5},
    {"VISSO14", VISSO14, "14", 47, 3},
};
// The pages with sections passed over, drawn with every section present.
const DrawerCase kOptionalDrawers[] = {
    {"VISSO15", VISSO15, "15", 58, 5},
    {"VISSO16", VISSO16, "16", 51, 4},
    {"VISSO21", VISSO21, "21", 20, 1},
    {"VISSO22", VISSO22, "22", 45, 3},
    {"VISSO23", VISSO23, "23", 12, 1},
    {"VISSO26", VISSO26, "26", 23, 2},
};
// The pages of the declaration's texts, lists and further deduction
// families (one sheet each here).
const DrawerCase kListDrawers[] = {
    {"VISSO1", VISSO1, " 1", 45, 3},
    {"VISSO2", VISSO2, " 2", 27, 2},
    {"VISSO17", VISSO17, "17", 115, 9},
    {"VISSO24", VISSO24, "24", 35, 4},
};

// Every drawer advances through exactly the records of its run: it ends on
// the run's last record, so a caption step past the end (or into the next
// run) fails; on the screen it stops at each of its breaks.
TEST_F(FormPagesTest, EveryDrawerWalksItsWholeRunInEveryMode) {
  CraftOptionalSections(ctx());
  Craft();
  ctx().decl.M_REGGRUPO = "+";
  ctx().decl.M_REGFUSIO = "+";
  UseFakePrinter(ctx());
  ctx().mem.MMEMIMPWIN = "-";
  std::vector<DrawerCase> drawers(std::begin(kDrawers), std::end(kDrawers));
  drawers.insert(drawers.end(), std::begin(kOptionalDrawers), std::end(kOptionalDrawers));
  drawers.insert(drawers.end(), std::begin(kListDrawers), std::end(kListDrawers));
  for (const DrawerCase& k : drawers) {
    EXPECT_EQ(ReadTextRun(ctx(), k.run).size(), k.records) << k.name;
    for (const bool printing : {false, true}) {
      std::string last, next_key;
      bool went_on = false;
      ws_.Run(std::string(printing ? 0 : k.breaks, 'x'), [&](RunContext& c) {
        const CompanySnapshot s = LoadCompanySnapshot(c, 7);
        PrintSession ps(c);
        ps.SetScreenMode();
        ps.MLIN = 2;
        if (printing) {
          ps.SetPrinterMode();
          ps.BeginPrinting();
        }
        went_on = k.drawer(ps, s);
        last = std::string(TrimRight(c.db.TEXTO.Text("TEXTO")));
        const bool at_key = std::string(c.db.TEXTO.Text("CLAVE")) == k.run;
        EXPECT_TRUE(at_key) << k.name << ": TEXTO left its run";
        EXPECT_TRUE(c.db.TEXTO.Skip(1).ok());
        next_key = c.db.TEXTO.Eof() ? "" : std::string(c.db.TEXTO.Text("CLAVE"));
        if (printing) ps.EndPrinting();
      });
      const std::string where = std::string(k.name) + (printing ? " printing" : " screen");
      EXPECT_TRUE(went_on) << where;
      EXPECT_EQ(last, std::string(TrimRight(ReadTextRun(ctx(), k.run).back()))) << where;
      EXPECT_NE(next_key, k.run) << where << ": records of the run left unwalked";
      EXPECT_EQ(ws_.KeysLeft(), 0u) << where << ": breaks";
    }
  }
}

TEST_F(FormPagesTest, EndAtTheFirstBreakOfTheBalanceLeavesOnlyTheNonCurrentAssets) {
  Craft();
  // The viewer waits at the first break: the title, the non-current assets.
  EXPECT_EQ(ws_.Run("3 ", VISUASOC), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(3, 1, 16), "BALANCE DE PYMES");
  EXPECT_EQ(ws_.Text(6, 1, 22), "A) ACTIVO NO CORRIENTE");
  EXPECT_EQ(ws_.Text(6, 52, 13), "     1,250.50");
  EXPECT_EQ(ws_.Text(7, 52, 13), "     1,000.50");
  EXPECT_EQ(ws_.Text(8, 49, 13), "     1,000.50");
  EXPECT_EQ(ws_.Text(10, 52, 13), "       250.00");
  EXPECT_EQ(ws_.Text(19, 1, 30), "  VII. Deudores comerciales no");
  EXPECT_EQ(ws_.Text(21, 1, 78), std::string(78, ' ')) << "nothing of the current assets";
  // End: the page ends and the viewer asks for the next page.
  EXPECT_EQ(ws_.Run("3 {End}", VISUASOC), Outcome::kKeysRanOut);
  EXPECT_NE(ws_.Row(23).find("PAGINA ?"), std::string::npos) << ws_.Dump();
  EXPECT_EQ(ws_.Text(5, 17, 9), "[1 ] Cará") << "the menu again";
}

TEST_F(FormPagesTest, TheNextPartOfAPageIsWrittenFromTheTopAfterABreak) {
  Craft();
  EXPECT_EQ(ws_.Run("3 x", VISUASOC), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(3, 1, 19), "B) ACTIVO CORRIENTE");
  EXPECT_EQ(ws_.Text(3, 52, 13), "     1,845.25");
  EXPECT_EQ(ws_.Text(19, 1, 20), "TOTAL ACTIVO (A + B)");
  EXPECT_EQ(ws_.Text(19, 52, 13), "     3,095.75");
}

// With every section absent a page shows its captions and no amount.
TEST_F(FormPagesTest, APageWithItsSectionsAbsentShowsOnlyItsCaptions) {
  ctx().mem.MMEMIMPWIN = "+";
  OutsideProgram editor(inst_, ctx());
  for (const DrawerCase& k : kDrawers) {
    ws_.Run([&](RunContext& c) {
      const CompanySnapshot s = LoadCompanySnapshot(c, 7);
      PrintSession ps(c);
      ps.SetPrinterMode();
      ps.BeginPrinting();
      k.drawer(ps, s);
      ps.EndPrinting();
    });
    const std::vector<std::string> lines = PrintedLines();
    const std::vector<std::string> captions = ReadTextRun(ctx(), k.run);
    ASSERT_EQ(lines.size(), captions.size() + 2) << k.name;  // the first row, the dashes
    int zeros = 0;
    for (size_t i = 0; i < captions.size(); ++i) {
      const std::string& line = lines[i + 1];
      const std::string caption = F_ALFAMIN(captions[i]);
      const std::string shown = " " + caption;
      EXPECT_EQ(line.substr(0, shown.size()), shown) << k.name << " record " << i + 1;
      if (line.size() > shown.size()) {
        // Only the corrections page writes its results of 0 as a text.
        EXPECT_EQ(line.substr(66), std::string(form::kZeroAmountText)) << k.name << " record " << i + 1;
        ++zeros;
      }
    }
    EXPECT_EQ(zeros, std::string(k.name) == "VISSO12" ? 4 : 0) << k.name;
  }
}

TEST_F(FormPagesTest, ThePrintedBalanceSheetIsTheGoldenFile) {
  Craft();
  ctx().mem.MMEMIMPWIN = "+";
  OutsideProgram editor(inst_, ctx());
  EXPECT_EQ(ws_.Run("+3 ", VISUASOC), Outcome::kKeysRanOut);
  const std::string golden =
      ReadFile(std::string(TALVERA_FIXTURES_DIR) + "/forms/VISSOCIE_balance.TXT");
  const std::string printed = ReadFile(inst_.File("VISSOCIE.TXT"));
  EXPECT_EQ(printed, golden);
  EXPECT_EQ(editor.Calls(), (std::vector<std::string>{inst_.File("VISSOCIE.TXT")}));
}

// The amount at the end of the printed line that starts with `caption`.
double PrintedAmount(const std::vector<std::string>& lines, const std::string& caption, int column) {
  for (const std::string& line : lines) {
    if (line.rfind(" " + caption, 0) != 0) continue;
    std::string text = line.size() > static_cast<size_t>(column) ? line.substr(column, 13) : "";
    std::string digits;
    for (char ch : text) {
      if (ch != ',' && ch != ' ') digits += ch;
    }
    return digits.empty() ? 0 : std::stod(digits);
  }
  ADD_FAILURE() << "no printed line " << caption;
  return -1;
}

// Amount k (from 1) of a filing page's data.
double FiledAmount(FilingPage (*page)(const FilingOptions&, int), const CompanySnapshot& s, int k) {
  const std::string data = WriteFields(page({}, 1), s);
  const std::string field = data.substr(17 * (k - 1), 17);
  const bool negative = field[0] == 'N';
  return (negative ? -1 : 1) * std::stod(field.substr(negative ? 1 : 0)) / 100;
}

TEST_F(FormPagesTest, AnAmountPrintedAndFiledIsTheSameNumber) {
  Craft();
  ctx().mem.MMEMIMPWIN = "+";
  OutsideProgram editor(inst_, ctx());
  EXPECT_EQ(ws_.Run("+00", VISUASOC), Outcome::kKeysRanOut);
  const std::vector<std::string> lines = PrintedLines();
  // "00" prints every marked page in the order of the menu, each under its
  // heading, a line of 79 "-" after each.
  std::vector<std::string> headings;
  int dashes = 0;
  for (const std::string& line : lines) {
    if (line.rfind(" Empresa :   7 SIETE S.L.", 0) == 0) headings.push_back(line.substr(52));
    if (line == std::string(79, '-')) ++dashes;
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"PAGINA 1", "PAGINA 2", "PAGINA 3", "PAGINA 7",
                                                "PAGINA 10", "PAGINA 12"}));
  EXPECT_EQ(dashes, 6);
  EXPECT_EQ(lines.back(), std::string(79, '-'));
  CompanySnapshot s;
  ws_.Run([&](RunContext& c) { s = LoadCompanySnapshot(c, 7); });
  struct Case {
    const char* caption;
    int column;
    FilingPage (*page)(const FilingOptions&, int);
    int amount;
    double by_hand;
  };
  for (const Case& k : {
           Case{"A) ACTIVO NO CORRIENTE", 52, IMPSO3, 1, 1250.5},
           Case{"TOTAL ACTIVO (A + B)", 52, IMPSO4, 32, 3095.75},
           Case{"TOTAL PATRIMONIO NETO Y PASIVO", 51, IMPSO6, 27, 3095.75},
           Case{"C) RESULTADO ANTES DE IMPUESTOS", 52, IMPSO8, 33, 200},
           Case{"D) RESULTADO DEL EJERCICIO", 52, IMPSO8, 35, 95.75},
           Case{"   Total base de reparto", 52, IMPSO19, 32, 95.75},
           Case{"Resultado de la cuenta de p", 66, IMPSO12, 1, 95.75},
           Case{"Resultado antes del Impuesto", 66, IMPSO12, 4, 200},
           Case{"Base imponible ....", 66, IMPSO13, 54, 230},
           Case{"Total correcciones al resultado", 53, IMPSO13, 41, 50},
           Case{"Total correcciones al resultado", 66, IMPSO13, 42, 20},
           Case{"Cuota \xEDntegra ajustada", 66, IMPSO14, 1, 57.5},
           Case{"Cuota l\xEDquida positiva", 66, IMPSO14, 30, 57.5},
           Case{"L\xEDquido a ingresar", 53, IMPSO14, 58, 47.5},
       }) {
    EXPECT_EQ(PrintedAmount(lines, k.caption, k.column), k.by_hand) << k.caption;
    EXPECT_EQ(FiledAmount(k.page, s, k.amount), k.by_hand) << k.caption;
  }
}


// ---- Pages 15, 21 and 22: sections passed over --------------------------------

class OptionalPagesTest : public FormPagesTest {
 protected:
  // A company with the optional sections (or without them).
  void Open(bool with_sections) {
    if (with_sections) {
      CraftGeneralCompany(ctx());
      CraftOptionalSections(ctx());
    }
    F_DATOSINI(ctx(), 7);
    ctx().decl.M_REGGRUPO = "+";
    ctx().decl.M_REGFUSIO = "+";
    ctx().g.MNOMBRE = "SIETE S.L." + std::string(25, ' ');
  }

  // Draws a page on the screen up to its first break (keys run out there).
  void Show(Drawer drawer) {
    ws_.Run([&](RunContext& c) {
      const CompanySnapshot s = LoadCompanySnapshot(c, 7);
      PrintSession ps(c);
      ps.SetScreenMode();
      ps.MLIN = 2;
      drawer(ps, s);
    });
  }

  // Prints a page into VISSOCIE.TXT; its lines after the heading row.
  std::vector<std::string> Print(Drawer drawer) {
    ctx().mem.MMEMIMPWIN = "+";
    OutsideProgram editor(inst_, ctx());
    ws_.Run([&](RunContext& c) {
      const CompanySnapshot s = LoadCompanySnapshot(c, 7);
      PrintSession ps(c);
      ps.SetPrinterMode();
      ps.BeginPrinting();
      drawer(ps, s);
      ps.EndPrinting();
    });
    std::vector<std::string> lines = PrintedLines();
    lines.erase(lines.begin());  // row 0
    return lines;
  }
};

TEST_F(OptionalPagesTest, TheLossesAreAppliedInOrderAgainstTheCompensationOfTheBase) {
  Open(true);
  Show(VISSO15);
  EXPECT_EQ(ws_.Text(5, 1, 30), " Base negativa pendiente nº  1");
  const std::vector<std::pair<int, std::string>> rows = {
      {5, "       100.00       100.00             "},  // the limit 150 serves item 1
      {6, "                                       "},  // a negative item: nothing
      {7, "       300.00        50.00       250.00"},  // what is left of it, the rest pending
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(ws_.Text(row, 40, 39), text) << row;
}

TEST_F(OptionalPagesTest, WithoutLossesPageFifteenPassesOverTheirTwentyOneRecords) {
  Open(false);
  Show(VISSO15);
  EXPECT_EQ(ws_.Text(4, 44, 9), "Pendiente");
  EXPECT_EQ(ws_.Text(5, 1, 19), "DEDUCCIONES GRUPO A") << "the screen closes up";
  // Printing keeps their 21 rows, blank.
  const std::vector<std::string> lines = Print(VISSO15);
  EXPECT_EQ(lines[0].substr(0, 12), " COMPENSACIO");
  for (int i = 2; i <= 22; ++i) EXPECT_EQ(lines[i], "") << "row " << i + 1;
  EXPECT_EQ(lines[23].substr(0, 20), " DEDUCCIONES GRUPO A");
}

TEST_F(OptionalPagesTest, WithoutAGroupPageTwentyOnePassesOverNineteenRecords) {
  Open(false);
  Show(VISSO21);
  EXPECT_EQ(ws_.Text(3, 1, 25), "GRUPOS FISCALES (PAG. 21)");
  EXPECT_EQ(ws_.Text(4, 1, 78), std::string(78, ' '));
  const std::vector<std::string> lines = Print(VISSO21);
  ASSERT_EQ(lines.size(), 21u);  // the title, 19 blank rows, the dashes
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(lines[i], "") << "row " << i + 1;
  EXPECT_EQ(lines[20], std::string(79, '-'));
}

TEST_F(OptionalPagesTest, TheGroupPiecesStandBesideTheirCaptions) {
  Open(true);
  Show(VISSO21);
  EXPECT_EQ(ws_.Text(5, 1, 30), " N.I.F. entidad del grupo (1) ");
  EXPECT_EQ(ws_.Text(5, 47, 9), "B11111111");
  EXPECT_EQ(ws_.Text(5, 64, 9), "B66666666");  // piece 6 beside piece 1
  EXPECT_EQ(ws_.Text(8, 64, 9), "B99999999");  // piece 9 (row 2, piece 2) beside piece 4
  EXPECT_EQ(ws_.Text(9, 47, 9), "B55555555");
  EXPECT_EQ(ws_.Text(10, 64, 13), "     1,234.56");
  EXPECT_EQ(ws_.Text(11, 64, 13), "        10.00");
  EXPECT_EQ(ws_.Text(12, 60, 3), "  3");
  EXPECT_EQ(ws_.Text(13, 47, 9), "C11111111");  // piece 10
  // Printing writes the parts of the captions at their own columns.
  const std::vector<std::string> lines = Print(VISSO21);
  EXPECT_EQ(lines[2], "  N.I.F. entidad del grupo (1)" + std::string(17, ' ') + "B11111111" +
                          std::string(5, ' ') + "6:" + " B66666666");
}

TEST_F(OptionalPagesTest, WithoutTheReservePageTwentyTwoPassesOverTenRecords) {
  Open(false);
  Show(VISSO22);
  EXPECT_EQ(ws_.Text(4, 1, 24), "COOPERATIVAS: RESULTADOS");
  Open(true);
  Show(VISSO22);
  EXPECT_EQ(ws_.Text(5, 1, 15), " Ejercicio 2012");
  EXPECT_EQ(ws_.Text(5, 27, 39), "        80.00        30.00        10.00");
}

TEST_F(OptionalPagesTest, TheLossesShownAreTheLossesFiled) {
  Open(true);
  CompanySnapshot s;
  ws_.Run([&](RunContext& c) { s = LoadCompanySnapshot(c, 7); });
  const std::vector<std::string> lines = Print(VISSO15);
  // Item 3 (line 5 after the title and the heading) and the totals.
  EXPECT_EQ(lines[4].substr(53, 13), "        50.00");
  EXPECT_EQ(FiledAmount(IMPSO15, s, 8), 50);
  EXPECT_EQ(lines[22].substr(40, 39), "       400.00       150.00       250.00");
  EXPECT_EQ(FiledAmount(IMPSO15, s, 61), 400);
  EXPECT_EQ(FiledAmount(IMPSO15, s, 62), 150);
  EXPECT_EQ(FiledAmount(IMPSO15, s, 63), 250);
}


TEST_F(OptionalPagesTest, TheRestructuringShowsItsFieldsAndItsDate) {
  Open(true);
  Show(VISSO23);
  EXPECT_EQ(ws_.Text(5, 52, 1), "F");
  EXPECT_EQ(ws_.Text(6, 52, 9), "B12345678");
  EXPECT_EQ(ws_.Text(7, 34, 14), "ABSORBIDA S.L.");
  EXPECT_EQ(ws_.Text(8, 52, 9), "A87654321");
  EXPECT_EQ(ws_.Text(9, 34, 15), "ABSORBENTE S.A.");
  EXPECT_EQ(ws_.Text(10, 52, 8), "15-03-16");
  EXPECT_EQ(ws_.Text(11, 66, 13), "     2,500.50");
  EXPECT_EQ(ws_.Text(12, 66, 13), "       100.00");
  EXPECT_EQ(ws_.Text(13, 66, 13), "        20.25");
}

// Amount k of the joint-taxation table on page 26 of the file (after its
// seven amounts and five percentages).
double FiledTableAmount(const CompanySnapshot& s, int k) {
  const std::string data = WriteFields(IMPSO26({}, 1), s);
  const std::string field = data.substr(7 * 17 + 5 * 5 + 17 * (k - 1), 17);
  const bool negative = field[0] == 'N';
  return (negative ? -1 : 1) * std::stod(field.substr(negative ? 1 : 0)) / 100;
}

TEST_F(OptionalPagesTest, TheJointTaxationTableIsTheOneFiled) {
  Open(true);
  CompanySnapshot s;
  ws_.Run([&](RunContext& c) { s = LoadCompanySnapshot(c, 7); });
  ws_.Run("x", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetScreenMode();
    ps.MLIN = 2;
    VISSO26(ps, s);
  });
  // Row 1, the quota: L5:4 shared by the percentages 50, 25, 25; the
  // fourth territory keeps what is left (0); the total.
  EXPECT_EQ(ws_.Text(4, 1, 5), "Cuota");
  const std::vector<std::string> quota = {"       500.00", "       250.00", "       250.00",
                                          "             ", "     1,000.00"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(ws_.Text(4, 14 + 13 * k, 13), quota[static_cast<size_t>(k)]) << k;
  }
  const double filed[] = {500, 250, 250, 0, 1000};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(FiledTableAmount(s, k + 1), filed[k]) << k;
}


TEST_F(OptionalPagesTest, TheDeductionsShownAreTheDeductionsFiled) {
  Open(true);
  // The first family: 100, 200 and 300 against 250 applied; the investment
  // deductions: item 1 entered with 40 applied, item 8 against a group of 0.
  AddDatosRow(ctx(), 7, "D1", {{2, 100}, {3, 200}, {4, 300}, {d1::kAppliedFirstFamily, 250}});
  AddDatosRow(ctx(), 7, "D4", {{1, 90}, {d4::Applied(1), 40}, {8, 75}});
  F_DATOSINI(ctx(), 7);
  CompanySnapshot s;
  ws_.Run([&](RunContext& c) { s = LoadCompanySnapshot(c, 7); });
  ws_.Run("x", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetScreenMode();
    ps.MLIN = 2;
    VISSO16(ps, s);
  });
  // Second part: the first family from row 4 (row 3 its heading).
  const std::vector<std::pair<int, std::string>> rows = {
      {4, "       100.00       100.00             "},  // item 2: no remainder shown
      {5, "       200.00       150.00        50.00"},
      {6, "       300.00                    300.00"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(ws_.Text(row, 40, 39), text) << row;
  // The same amounts in page 16 of the file (amounts from position 1252).
  const std::string data = WriteFields(IMPSO16({}, 1), s);
  const auto filed = [&data](int k) {
    return std::stod(data.substr(1252 - 13 + 17 * (k - 1), 17)) / 100;
  };
  EXPECT_EQ(filed(1), 100);
  EXPECT_EQ(filed(2), 100);
  EXPECT_EQ(filed(4), 150);
  EXPECT_EQ(filed(5), 50);
  EXPECT_EQ(filed(7), 0);
  EXPECT_EQ(filed(8), 300);
  // Page 6B: item 1 entered and applied, its remainder; item 8 all pending.
  EXPECT_EQ(FiledAmount(IMPSO6B, s, 1), 90);
  EXPECT_EQ(FiledAmount(IMPSO6B, s, 3), 50);
  EXPECT_EQ(FiledAmount(IMPSO6B, s, 33), 75);
  EXPECT_EQ(FiledAmount(IMPSO6B, s, 35), 75);
}

}  // namespace
}  // namespace talvera::testing
