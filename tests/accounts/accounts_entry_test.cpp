// Accounts data entry through the program's own menus: main menu 1, the
// company, option 6 of the declaration menu, then the accounts data menu:
// the memoria tables with their pages and stored subtotals, the management
// report, the certificate of the general meeting and the presenter.
#include "accounts/accounts_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/sections.h"
#include "support/amount_text.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/driver.h"
#include "support/installation.h"

namespace talvera::testing {
namespace {

constexpr int kCompany = 4;

std::string Pad(const std::string& s, size_t width = 80) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The characters of a UTF-8 text.
int Characters(const std::string& s) {
  int n = 0;
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

class AccountsEntryTest : public ::testing::Test {
 protected:
  AccountsEntryTest() {
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    // These keys leave a field typed full by itself: confirm mode off, as
    // Configuraciones sets it for fast typists (the delivered settings have it on).
    d_.ctx().mem.MMEMCONFIR = "-";
    RestoreConfirm(d_.ctx());
    AddCompany(d_.ctx(), kCompany, "DELTA SA",
               {{"MUNIC", "VILLANUEVA DE LA SERENA"}, {"ESTADO", "+ "}, {"CUENTA", "+ "},
                {"MEMORIA", "+ "}});
  }

  // The result of the year 2016 ("B " row 2 value 10) and the 2016 turnover
  // lines and result to distribute ("PE" row 1 values 1, 2 and 51).
  void Accounts(double result, std::map<int, double> pe = {}) {
    AddDatosRow(d_.ctx(), kCompany, "B ");
    AddDatosRow(d_.ctx(), kCompany, "B ", {{10, result}});
    if (!pe.empty()) AddDatosRow(d_.ctx(), kCompany, "PE", pe);
  }

  // Main menu "1", the company, option 6, then `keys`.
  Outcome Road(const std::string& keys) {
    return d_.Run("14{Enter}6" + keys, [](RunContext& c) { MainMenu(c); });
  }
  // Queues a look at the screen before the next key.
  void Look(std::string* out, int row, int col, int len) {
    d_.keys().Call([this, out, row, col, len] { *out = d_.Text(row, col, len); });
  }

  std::vector<std::string> Carac(std::string_view code) {
    std::vector<std::string> out;
    for (const TextRow& r : ReadTextSection(Db(d_.ctx(), kCompany), code)) {
      out.push_back(r.text);
    }
    return out;
  }
  std::string Memoria() const { return CompanyField(inst_, kCompany, "MEMORIA"); }

  Installation inst_;
  Driver d_;
};

// ---- The menu ----------------------------------------------------------------------

TEST_F(AccountsEntryTest, ShouldShowTheMenuAndReturnToTheDeclarationMenuOnMinus) {
  std::string title, o1, o2, o3, o4;
  d_.Type("14{Enter}6");
  d_.keys().Call([&] {
    title = d_.Row(3);
    o1 = d_.Text(8, 17, 40);
    o2 = d_.Text(10, 17, 22);
    o3 = d_.Text(12, 17, 23);
    o4 = d_.Text(14, 17, 47);
  });
  d_.Type("-");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(title.find(" 1.6.- OTROS DATOS CUENTAS ANUALES "), std::string::npos) << title;
  EXPECT_EQ(o1, "[1] Memoria Anual : Cuadros normalizados");
  EXPECT_EQ(o2, "[2] Informe de Gestión");
  EXPECT_EQ(o3, "[3] Certificación Junta");
  EXPECT_EQ(o4, "[4] Datos Presentante para Instancia de Cuentas");
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << d_.Dump();
  EXPECT_EQ(Memoria(), "+ ") << "nothing saved, the accounts stay finished";
}

// ---- Memoria tables ------------------------------------------------------------------

TEST_F(AccountsEntryTest, ShouldEditANewTableAtOnceShowLaterPagesFirstAndStoreTheLeaseSum) {
  std::string title1, key_row, cursor_row, subtotal, title2, row5_page2, row6_page2, lease_sum;
  Pos cursor{};
  d_.Type("14{Enter}61");
  d_.keys().Call([&] {
    title1 = d_.Row(3);
    key_row = d_.Text(5, 1, 40);
    cursor = d_.Cursor();
  });
  d_.Type("100{Enter}40{Enter}25{Enter}");
  Look(&subtotal, 10, 49, 13);
  d_.Type("{PgDn}{Enter}");  // page 1 accepted
  d_.keys().Call([&] {
    title2 = d_.Row(3);
    row5_page2 = d_.Text(5, 1, 40);
    row6_page2 = d_.Text(6, 1, 30);
    cursor_row = std::to_string(d_.Cursor().row);
  });
  d_.Type("{Enter}{Enter}");  // pages 2 and 3 accepted as shown
  d_.Type("+1000{Enter}300{Enter}200{Enter}");
  Look(&lease_sum, 8, 49, 13);
  d_.Type("{PgDn}{Enter}");  // page 4 accepted
  d_.Type("{Esc}");          // MP6 (new, edited at once) abandoned
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(title1.find(" 1.6.1.- MEMORIA ANUAL MP5 (Pantalla 1/4) "), std::string::npos) << title1;
  EXPECT_EQ(key_row, "MP5 INMOVILIZADO MATERIAL, INTANGIBLE E ");
  EXPECT_EQ(cursor, (Pos{7, 61})) << "a new table is edited at once, from its 2016 field of index 1";
  EXPECT_EQ(subtotal, "       125.00");
  EXPECT_NE(title2.find(" 1.6.1.- MEMORIA ANUAL MP5 (Pantalla 2/4) "), std::string::npos) << title2;
  EXPECT_EQ(row5_page2, key_row) << "row 5 keeps the table's heading";
  EXPECT_EQ(row6_page2, "B) INMOVILIZADO MATERIAL      ");
  EXPECT_EQ(cursor_row, "23") << "a later page is shown first";
  EXPECT_EQ(lease_sum, "       500.00");
  EXPECT_NE(d_.Row(3).find("MEMORIA ANUAL MP7 (Pantalla 1/6)"), std::string::npos) << d_.Dump();

  const std::vector<DatosRow> m1 = DatosRows(inst_, kCompany, "M1");
  ASSERT_EQ(m1.size(), 2u);
  EXPECT_EQ(m1[0].value(1), 100);
  EXPECT_EQ(m1[0].value(2), 25);
  EXPECT_EQ(m1[0].value(34), 1000);
  EXPECT_EQ(m1[0].value(35), 500) << "the instalments paid are stored";
  EXPECT_EQ(m1[0].value(36), 300);
  EXPECT_EQ(m1[0].value(37), 200);
  EXPECT_EQ(m1[1].value(1), 40);
  EXPECT_EQ(m1[1].value(35), 0);
  EXPECT_TRUE(DatosRows(inst_, kCompany, "M2").empty()) << "the abandoned table is not written";
  EXPECT_EQ(Memoria(), "  ");
  EXPECT_EQ(CompanyField(inst_, kCompany, "ESTADO") + CompanyField(inst_, kCompany, "CUENTA"),
            "+ + ")
      << "only the accounts texts' state is blanked";
}

// Every page of the six tables, shown first (every table exists) and passed
// with Enter: its title, the first label where it belongs, and fields and
// subtotals where the layout puts them.  Index n holds n in 2016 and 100 + n
// in 2015, so a cell shows which index or which sum it is.
TEST_F(AccountsEntryTest, ShouldWalkEveryPageOfTheSixTablesWithTheirLabelsFieldsAndSubtotals) {
  for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6"}) {
    std::map<int, double> y1, y2;
    for (int n = 1; n <= 40; ++n) {
      y1[n] = n;
      y2[n] = 100 + n;
    }
    AddDatosRow(d_.ctx(), kCompany, code, y1);
    AddDatosRow(d_.ctx(), kCompany, code, y2);
  }
  struct Cell {
    int row, col;
    std::string text;
  };
  struct Page {
    std::string title;
    std::vector<Cell> cells;
  };
  const auto euros = [](int e) { return Shown(Cents{e} * 100); };
  const std::vector<Page> pages = {
      {"MP5 (Pantalla 1/4)",
       {{5, 1, "MP5 INMOVILIZADO"}, {6, 1, "A) INMOVILIZADO INTANGIBLE"},
        {7, 49, euros(1)}, {7, 65, euros(101)}, {10, 49, euros(6)}, {19, 49, euros(11)},
        {20, 49, euros(38)}, {20, 65, euros(438)}}},
      {"MP5 (Pantalla 2/4)",
       {{5, 1, "MP5 INMOVILIZADO"}, {6, 1, "B) INMOVILIZADO MATERIAL"}, {7, 49, euros(12)},
        {10, 49, euros(39)}, {20, 1, "  DETERIORO DE VALOR FINAL"}}},
      {"MP5 (Pantalla 3/4)",
       {{6, 1, "C) INVERSIONES INMOBILIARIAS"}, {19, 65, euros(133)}, {15, 49, euros(110)}}},
      {"MP5 (Pantalla 4/4)",
       {{6, 1, "D) ARRENDAMIENTOS FINANCIEROS"}, {7, 49, euros(34)}, {8, 49, euros(73)},
        {9, 49, euros(36)}, {12, 49, euros(39)}, {12, 65, std::string(13, ' ')},
        {12, 1, "  Valor de la opción de compra"}, {13, 1, std::string(30, ' ')}}},
      {"MP6 (Pantalla 1/5)",
       {{5, 1, "MP6 ACTIVOS FINANCIEROS"}, {6, 1, "A) Instrumentos de patrimonio"},
        {8, 49, euros(1)}, {11, 49, euros(6)}, {17, 49, euros(6)}, {18, 49, euros(15)}}},
      {"MP6 (Pantalla 2/5)",
       {{6, 1, "B) Valores representativos"}, {17, 49, euros(12)}, {18, 65, euros(333)}}},
      {"MP6 (Pantalla 3/5)",
       {{6, 1, "C) Créditos, derivados y otros"}, {15, 49, euros(16)}}},
      {"MP6 (Pantalla 4/5)",
       {{5, 1, "D) CORRECCIONES POR DETERIORO"}, {8, 49, euros(19)}, {13, 49, euros(24)},
        {17, 49, euros(28)}, {18, 49, euros(130)}, {18, 65, euros(630)}}},
      {"MP6 (Pantalla 5/5)",
       {{6, 1, "   Clases de activos financieros a corto"}, {8, 49, euros(30)},
        {17, 49, euros(39)}, {18, 49, euros(185)}, {18, 65, euros(685)}}},
      {"MP7 (Pantalla 1/6)",
       {{5, 1, "MP7 PASIVOS FINANCIEROS"}, {8, 49, euros(1)}, {10, 49, euros(3)},
        {16, 49, euros(7)}}},
      {"MP7 (Pantalla 2/6)", {{6, 1, "B) Obligaciones"}, {8, 49, euros(5)}}},
      {"MP7 (Pantalla 3/6)", {{6, 1, "C) Derivados y otros"}, {15, 49, euros(12)}}},
      {"MP7 (Pantalla 4/6)",
       {{5, 1, "D) VENCIMIENTOS: deudas con entidades"}, {7, 49, euros(13)},
        {12, 49, euros(37)}, {16, 49, euros(132)}}},
      {"MP7 (Pantalla 5/6)", {{5, 1, "E) VENCIMIENTOS: acreedores"}, {15, 49, euros(28)}}},
      {"MP7 (Pantalla 6/6)",
       {{5, 1, "F) VENCIMIENTOS: otras deudas"}, {15, 49, euros(36)}, {16, 49, euros(260)}}},
      {"MP10/11 (Pantalla 1/2)",
       {{5, 1, "MP10 SITUACION FISCAL"}, {6, 49, euros(10)}, {7, 49, euros(6)},
        {8, 49, euros(1)}, {12, 49, euros(26)}, {13, 49, euros(18)}, {18, 49, euros(19)},
        {21, 49, euros(11)}}},
      {"MP10/11 (Pantalla 2/2)",
       {{5, 1, "MP11 SUBVENCIONES"}, {7, 49, euros(13)}, {8, 49, euros(14)},
        {11, 49, euros(15)}, {13, 49, euros(17)}, {14, 49, euros(48)}}},
      {"MP12/13 (Pantalla 1/3)",
       {{5, 1, "MP12 INGRESOS Y GASTOS"}, {7, 49, euros(1)}, {8, 49, euros(5)},
        {12, 49, euros(11)}, {14, 49, euros(6)}}},
      {"MP12/13 (Pantalla 2/3)",
       {{6, 1, "B) Gastos en empresas del grupo"}, {7, 49, euros(7)}, {12, 49, euros(23)}}},
      {"MP12/13 (Pantalla 3/3)",
       {{5, 1, "MP13 OPERACIONES CON PARTES"}, {13, 49, euros(19)}, {14, 49, euros(112)}}},
      {"MP15 (Pantalla 1/1)",
       {{5, 1, "MP15 OTRA INFORMACION"}, {6, 1, "OTRA INFORMACION"},
        {7, 1, "Número medio de personas"}, {7, 49, euros(1)}, {7, 65, euros(101)},
        {10, 1, " expresado en número medio"}, {11, 1, std::string(40, ' ')}}},
  };
  std::vector<std::vector<std::string>> seen(pages.size());
  d_.Type("14{Enter}61");
  for (size_t p = 0; p < pages.size(); ++p) {
    d_.keys().Call([&, p] {
      seen[p].push_back(d_.Row(3));
      for (const Cell& c : pages[p].cells) {
        seen[p].push_back(d_.Text(c.row, c.col, Characters(c.text)));
      }
    });
    d_.Type("{Enter}");
  }
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(seen[p].size(), pages[p].cells.size() + 1) << "page " << p << " not reached";
    EXPECT_NE(seen[p][0].find(" 1.6.1.- MEMORIA ANUAL " + pages[p].title + " "),
              std::string::npos)
        << seen[p][0];
    for (size_t c = 0; c < pages[p].cells.size(); ++c) {
      EXPECT_EQ(seen[p][c + 1], pages[p].cells[c].text)
          << pages[p].title << " row " << pages[p].cells[c].row << " col "
          << pages[p].cells[c].col;
    }
  }
  EXPECT_EQ(d_.Text(8, 17, 40), "[1] Memoria Anual : Cuadros normalizados")
      << "back in the menu after the last table";
  EXPECT_EQ(Memoria(), "+ ") << "pages accepted as shown save nothing";
}

TEST_F(AccountsEntryTest, ShouldSaveThePagesAcceptedBeforeAnEscAndGoOnWithTheNextTable) {
  AddDatosRow(d_.ctx(), kCompany, "M1");
  AddDatosRow(d_.ctx(), kCompany, "M2", {{13, 3}});
  AddDatosRow(d_.ctx(), kCompany, "M2");
  std::string next;
  d_.Type("14{Enter}61{Enter*4}");       // MP5 shown and passed
  d_.Type("+5{Enter}{PgDn}{Enter}");     // MP6 page 1: index 1
  d_.Type("+7{Enter}{PgDn}{Enter}");     // page 2: index 7
  d_.Type("+9{Enter}{Esc}");             // page 3: index 13, abandoned
  d_.keys().Call([&] { next = d_.Row(3); });
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(next.find("MEMORIA ANUAL MP7 (Pantalla 1/6)"), std::string::npos)
      << "pages 4 and 5 skipped: " << next;
  const std::vector<DatosRow> m2 = DatosRows(inst_, kCompany, "M2");
  ASSERT_EQ(m2.size(), 2u);
  EXPECT_EQ(m2[0].value(1), 5);
  EXPECT_EQ(m2[0].value(7), 7);
  EXPECT_EQ(m2[0].value(13), 3) << "the abandoned page's change is dropped";
  EXPECT_EQ(Memoria(), "  ");
}

TEST_F(AccountsEntryTest, ShouldDiscardAPageOnMinusAndSaveNothingWhenNoPageWasAcceptedEdited) {
  AddDatosRow(d_.ctx(), kCompany, "M4", {{1, 8}});
  AddDatosRow(d_.ctx(), kCompany, "M4");
  // MP5, MP6, MP7 new: each abandoned at once; MP10/11 page 1 edited and
  // discarded.
  d_.Type("14{Enter}61{Esc}{Esc}{Esc}+9{Enter}{PgDn}-");
  std::string next;
  d_.keys().Call([&] { next = d_.Row(3); });
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(next.find("MP12/13 (Pantalla 1/3)"), std::string::npos) << next;
  EXPECT_EQ(DatosRows(inst_, kCompany, "M4").at(0).value(1), 8);
  EXPECT_TRUE(DatosRows(inst_, kCompany, "M1").empty());
  EXPECT_EQ(Memoria(), "+ ");
}

// Page 4 of MP6: leaving a 2016 move recomputes the impairment at the end
// (index 24, its own field on row 13) and the fair value at the end (29,
// row 18); a value typed over 24 afterwards is kept and stored.
TEST_F(AccountsEntryTest, ShouldRecomputeTheImpairmentFromItsMovesAndKeepAValueTypedOverIt) {
  AddDatosRow(d_.ctx(), kCompany, "M2",
              {{19, 1}, {20, 2}, {21, 3}, {22, 4}, {23, 5}, {24, 15}, {25, 1}, {26, 1},
               {27, 1}, {28, 1}, {29, 19}});
  AddDatosRow(d_.ctx(), kCompany, "M2", {{19, 20}, {24, 50}});
  std::string field24, sum29, field24_2015, typed29;
  d_.Type("14{Enter}6");
  d_.Type("1{Esc}");                // MP5, new: page 1 edited at once, abandoned
  d_.Type("{Enter*3}");             // MP6 pages 1-3 shown
  d_.Type("+{Enter*2}10{Enter}");   // page 4: 2016 index 20 becomes 10
  d_.keys().Call([&] {
    field24 = d_.Text(13, 49, 13);
    sum29 = d_.Text(18, 49, 13);
    field24_2015 = d_.Text(13, 65, 13);
  });
  d_.Type("{Enter*7}999{Enter}");   // over index 24 of 2016
  Look(&typed29, 18, 49, 13);
  d_.Type("{PgDn}{Enter}{Enter}");  // page 4 accepted, page 5 shown
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(field24, Shown(2300)) << "1 + 10 + 3 + 4 + 5";
  EXPECT_EQ(sum29, Shown(2700)) << "23 + 1 + 1 + 1 + 1";
  EXPECT_EQ(field24_2015, Shown(2000))
      << "leaving the 2015 move 19, even unchanged, recomputed the 2015 impairment";
  EXPECT_EQ(typed29, Shown(100300));
  const std::vector<DatosRow> m2 = DatosRows(inst_, kCompany, "M2");
  ASSERT_EQ(m2.size(), 2u);
  EXPECT_EQ(m2[0].value(20), 10);
  EXPECT_EQ(m2[0].value(24), 999);
  EXPECT_EQ(m2[0].value(29), 1003);
  EXPECT_EQ(m2[1].value(24), 20);
  EXPECT_EQ(m2[1].value(29), 20) << "the fair value at the end is stored for 2015 too";
}

// ---- Management report ----------------------------------------------------------------

TEST_F(AccountsEntryTest, ShouldShowTheReportWithItsFiguresAndWriteEightRowsWhenEdited) {
  Accounts(500, {{1, 1000}, {2, 234.5}, {51, 777.77}});
  std::string title, intro, turnover, result, heading1, heading4;
  Pos shown_cursor{};
  d_.Type("14{Enter}62");
  d_.keys().Call([&] {
    title = d_.Row(3);
    intro = d_.Text(5, 1, 40);
    turnover = d_.Text(7, 1, 67);
    result = d_.Text(8, 55, 13);
    heading1 = d_.Text(9, 1, 40);
    heading4 = d_.Text(18, 1, 40);
    shown_cursor = d_.Cursor();
  });
  d_.Type("+Buena marcha{Enter}{Enter}{Enter}Sin novedad{PgDn}{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(title.find(" 1.6.2.- INFORME DE GESTION "), std::string::npos) << title;
  EXPECT_EQ(intro, "Capital, los administradores presentan e");
  EXPECT_EQ(turnover,
            "Importe neto de la cifra de negocios .........        " + Shown(123450));
  EXPECT_EQ(result, Shown(77777));
  EXPECT_EQ(heading1, "1. EVOLUCION DE LOS NEGOCIOS Y SITUACION");
  EXPECT_EQ(heading4, "4. ACTIVIDADES DE I+D, ADQUISICION DE AC");
  EXPECT_EQ(shown_cursor.row, 23) << "shown first";
  const std::vector<std::string> ig = Carac("IG");
  ASSERT_EQ(ig.size(), 8u);
  EXPECT_EQ(ig[0], Pad("Buena marcha"));
  EXPECT_EQ(ig[3], Pad("Sin novedad"));
  EXPECT_EQ(ig[7], Pad(""));
  EXPECT_EQ(Memoria(), "  ");
}

TEST_F(AccountsEntryTest, ShouldWriteEightBlankRowsForAnEditedBlankReportAndNothingWhenShown) {
  size_t rows_after_shown = 99;
  std::string state_after_shown;
  d_.Type("14{Enter}62{Enter}");
  d_.keys().Call([&] {
    rows_after_shown = Carac("IG").size();
    state_after_shown = Memoria();
  });
  d_.Type("2+{PgDn}{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(rows_after_shown, 0u) << "accepted as shown";
  EXPECT_EQ(state_after_shown, "+ ");
  EXPECT_EQ(Carac("IG"), std::vector<std::string>(8, Pad("")));
  EXPECT_EQ(Memoria(), "  ");
}

// ---- Certificate of the general meeting ------------------------------------------------

// Row 1 of "CJ" as stored: model, place (15), certificate date, audit pages
// (3 + 3), newspaper (15), its date, gazette date, convocation, partners
// present, % present, represented, % represented, % approving (3 each).
const std::string kBlankDate = "  -  -  ";

TEST_F(AccountsEntryTest, ShouldOfferTheModelsAndWriteANewCertificateWithTheLossProposal) {
  Accounts(-1234.56);
  std::string window_title, header, first_model, last_model, prompt, heading, meeting_row,
      apply_row, result1, signed_row;
  Pos cursor{};
  d_.Type("14{Enter}63");
  d_.keys().Call([&] {
    window_title = d_.Text(8, 39, 40);
    header = d_.Text(11, 40, 37);
    first_model = d_.Text(13, 40, 30);
    last_model = d_.Text(20, 40, 30);
    prompt = d_.Text(23, 4, 27);
  });
  d_.Type("1");
  d_.keys().Call([&] {
    heading = d_.Text(5, 1, 51);
    meeting_row = d_.Text(7, 1, 50);
    apply_row = d_.Text(8, 1, 50);
    result1 = d_.Text(9, 5, 60);
    signed_row = d_.Text(11, 1, 41);
    cursor = d_.Cursor();
  });
  d_.Type("{PgDn}{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(window_title.find(" TABLA DE MODELOS "), std::string::npos) << window_title;
  EXPECT_EQ(header, "TIPO SOCIEDAD   JUNTA       AUDITORIA");
  EXPECT_EQ(first_model, " C1  S.A./S.L.  UNIVERSAL   NO");
  EXPECT_EQ(last_model, " C8  UNIPERSONAL            SI");
  EXPECT_EQ(prompt, "¿ MODELO ? [C ]   [-] Salir");
  EXPECT_EQ(heading, "Modelo C1 : S.A./S.L. Junta Universal Sin Auditoría");
  EXPECT_EQ(meeting_row, "La Junta se celebró el 30-06-17 en VILLANUEVA DE L");
  EXPECT_EQ(apply_row, "Aplicar el resultado en los siguientes términos : ");
  EXPECT_EQ(result1, "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.56 EUROS,");
  EXPECT_EQ(signed_row, "Certificación firmada en fecha : 30-06-17");
  EXPECT_EQ(cursor, (Pos{7, 24})) << "a new certificate is edited at once";
  const std::vector<std::string> cj = Carac("CJ");
  ASSERT_EQ(cj.size(), 3u);
  EXPECT_EQ(cj[0], Pad("1VILLANUEVA DE L30-06-17  0  0" + std::string(15, ' ') + kBlankDate +
                       kBlankDate + "1  0  0  0  0  0"));
  EXPECT_EQ(cj[1], Pad("LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.56 EUROS,"));
  EXPECT_EQ(cj[2], Pad("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS."));
  EXPECT_EQ(Carac("CE"), std::vector<std::string>{Pad(std::string(17, ' ') + "30-06-17")});
  EXPECT_EQ(Memoria(), "  ");
}

// A stored certificate of model 3 (a public limited company, convened
// meeting, not audited) with its minutes lines and a meeting date in "CE"
// between other columns.
class StoredCertificateTest : public AccountsEntryTest {
 protected:
  StoredCertificateTest() {
    Accounts(0);
    AddCaracRow(d_.ctx(), kCompany, "CE", "REGISTRO MERCANT 15-06-17 OTRA INFORMACION");
    AddCaracRow(d_.ctx(), kCompany, "CJ", kRow1);
    AddCaracRow(d_.ctx(), kCompany, "CJ", "A RESERVAS");
    AddCaracRow(d_.ctx(), kCompany, "CJ", "");
    AddCaracRow(d_.ctx(), kCompany, "CJ", "EL ACTA SE APROBO AL FINAL");
    AddCaracRow(d_.ctx(), kCompany, "CJ", "DE LA MISMA JUNTA");
  }
  static constexpr const char* kRow1 =
      "3MERIDA         30-06-17  3  9EL PERIODICO   01-06-1702-06-171 12 60  5 20100";
};

TEST_F(StoredCertificateTest, ShouldSaveAChangedModelEvenWhenNothingElseIsTouched) {
  std::vector<std::string> rows;
  d_.Type("14{Enter}634");
  d_.keys().Call([&] {
    for (int r = 5; r <= 21; ++r) rows.push_back(TrimmedRight(d_.Text(r, 1, 70)));
  });
  d_.Type("{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  const std::vector<std::string> expected = {
      "Modelo C4 : Sociedad Anónima Junta Convocada Con Auditoría",
      "La Junta se celebró el 15-06-17 en MERIDA",
      "Junta Ordinaria convocada mediante anuncios en :",
      "a) Diario : EL PERIODICO    en fecha 01-06-17",
      "b) Boletín Ofic.Rgtro.Merc.     \"    02-06-17",
      "La Junta se celebro en 1ª convocatoria",
      "Con  12 socios presentes =  60% de capital",
      "Con   5 socios represen. =  20% de capital",
      "Acuerdos adoptados por el  100% de capital concurrente",
      "Informe de Auditores en hojas de la   3 a la   9",
      "Aplicar el resultado en los siguientes términos :",
      "    NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR.",
      "",
      "El acta de la Junta fué aprobada :",
      "    EL ACTA SE APROBO AL FINAL",
      "    DE LA MISMA JUNTA",
      "Certificación firmada en fecha : 30-06-17",
  };
  for (size_t i = 0; i < expected.size() && i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], expected[i]) << "row " << 5 + i;
  }
  const std::vector<std::string> cj = Carac("CJ");
  ASSERT_EQ(cj.size(), 5u);
  EXPECT_EQ(cj[0], Pad("4" + std::string(kRow1).substr(1)));
  EXPECT_EQ(cj[1], Pad("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."));
  EXPECT_EQ(cj[3], Pad("EL ACTA SE APROBO AL FINAL"));
  EXPECT_EQ(Carac("CE"), std::vector<std::string>{Pad("REGISTRO MERCANT 15-06-17 OTRA INFORMACION")});
  EXPECT_EQ(Memoria(), "  ");
}

TEST_F(StoredCertificateTest, ShouldSaveNothingWhenTheSameModelIsAcceptedAsShownOrTheModelRefused) {
  ASSERT_EQ(Road("33{Enter}3-"), Outcome::kKeysRanOut);
  EXPECT_EQ(Carac("CJ").at(0), Pad(kRow1));
  EXPECT_EQ(Carac("CJ").at(1), Pad("A RESERVAS"));
  EXPECT_EQ(Memoria(), "+ ");
  EXPECT_EQ(d_.Text(8, 17, 40), "[1] Memoria Anual : Cuadros normalizados") << d_.Dump();
}

TEST_F(StoredCertificateTest, ShouldKeepTheMinutesLinesOfAnEarlierModelInTheirRows) {
  ASSERT_EQ(Road("31{Enter}"), Outcome::kKeysRanOut);
  const std::vector<std::string> cj = Carac("CJ");
  ASSERT_EQ(cj.size(), 5u);
  EXPECT_EQ(cj[0].substr(0, 1), "1");
  EXPECT_EQ(cj[3], Pad("EL ACTA SE APROBO AL FINAL"));
  EXPECT_EQ(cj[4], Pad("DE LA MISMA JUNTA"));
}

TEST_F(AccountsEntryTest, ShouldAlternateTheTwoProfitProposalsFromVisitToVisit) {
  Accounts(1234.56);
  const std::string profit = "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE   1234.56 EUROS,";
  const std::string memoria = "EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.    ";
  std::string second, third;
  std::vector<std::string> stored1, stored2;
  d_.Type("14{Enter}631{PgDn}{Enter}");  // new: edited at once, the profit text saved
  d_.keys().Call([&] { stored1 = Carac("CJ"); });
  d_.Type("31");
  Look(&second, 9, 5, 60);
  d_.Type("+{PgDn}{Enter}");
  d_.keys().Call([&] { stored2 = Carac("CJ"); });
  d_.Type("31");
  Look(&third, 9, 5, 60);
  d_.Type("{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  ASSERT_EQ(stored1.size(), 3u);
  EXPECT_EQ(stored1[1], Pad(profit));
  EXPECT_EQ(stored1[2], Pad("SE APLICAN SEGUN LOS TERMINOS DE LA MEMORIA."));
  EXPECT_EQ(second, memoria);
  ASSERT_EQ(stored2.size(), 3u);
  EXPECT_EQ(stored2[1], Pad(memoria));
  EXPECT_EQ(stored2[2], Pad(""));
  EXPECT_EQ(third, profit);
}

TEST_F(AccountsEntryTest, ShouldRefuseAPercentageAbove100) {
  // Three digits fill the field and leave it.
  d_.Type("14{Enter}635{Enter*4}150");
  Pos refused{};
  int bells = 0;
  d_.keys().Call([&] {
    refused = d_.Cursor();
    bells = d_.Bells();
  });
  d_.Type("100");
  Pos accepted{};
  d_.keys().Call([&] { accepted = d_.Cursor(); });
  d_.Type("{Esc}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(refused.row, 10) << "the cursor stays in the field";
  EXPECT_GE(bells, 1);
  EXPECT_EQ(accepted, (Pos{11, 7})) << "100 is accepted: partners represented next";
  EXPECT_TRUE(Carac("CJ").empty()) << "Esc abandons the certificate";
}

// ---- Presenter ---------------------------------------------------------------------------

TEST_F(AccountsEntryTest, ShouldSaveThePresenterInTheSettingsFileAndReadItBackAfterARestart) {
  Pos cursor{};
  d_.Type("14{Enter}64");
  d_.keys().Call([&] { cursor = d_.Cursor(); });
  d_.Type("Gestoria Perez{Enter}12345678zCalle Mayor{PgDn}{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(cursor, (Pos{7, 22})) << "no presenter yet: edited at once";
  EXPECT_EQ(Memoria(), "+ ") << "the presenter is not company data";

  Driver again;
  UseInstallation(again, inst_);
  again.Type("x");
  ASSERT_EQ(again.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  EXPECT_EQ(again.ctx().mem.MMEMPRENOM, Pad("GESTORIA PEREZ", 40));
  EXPECT_EQ(again.ctx().mem.MMEMPRENIF, "12345678Z");
  EXPECT_EQ(again.ctx().mem.MMEMPREDIR, Pad("CALLE MAYOR", 30));
  std::string name, label;
  Pos shown{};
  AddCompany(again.ctx(), 5, "EPSILON SL");
  again.Type("15{Enter}64");  // another company of the same installation
  again.keys().Call([&] {
    name = again.Text(7, 22, 14);
    label = again.Text(9, 54, 10);
    shown = again.Cursor();
  });
  ASSERT_EQ(again.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(name, "GESTORIA PEREZ");
  EXPECT_EQ(label, "Número   :");
  EXPECT_EQ(shown.row, 23) << "a stored presenter is shown first";
}

// A settings file that cannot be written is named; giving up leaves the
// presenter in use as the file still has it.
TEST_F(AccountsEntryTest, ShouldKeepThePresenterOfTheFileWhenItCannotBeWritten) {
  const std::string file = inst_.File("SOCMEMOR.MEM");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // the replacement cannot be renamed into place
  std::string window;
  d_.Type("14{Enter}64Gestoria Perez{PgDn}{Enter}");
  d_.keys().Call([&] { window = d_.Dump(); });
  d_.Type("A");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(window.find("ERROR DE FICHERO"), std::string::npos) << window;
  EXPECT_NE(window.find("SOCMEMOR.MEM"), std::string::npos) << window;
  EXPECT_EQ(d_.ctx().mem.MMEMPRENOM, std::string(40, ' '));
  EXPECT_EQ(d_.Text(14, 17, 47), "[4] Datos Presentante para Instancia de Cuentas") << d_.Dump();
}

}  // namespace
}  // namespace talvera::testing
