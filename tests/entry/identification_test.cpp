// Identification page 1 and the creation of a new company: the whole road
// through the real menus ("1", "+" at the company prompt, page 1, "Alta
// Número"), the refused numbers, leaving without a trace, the page's
// validations and an existing company's page.
#include "entry/identification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/locks.h"
#include "store/sections.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/identification_keys.h"
#include "support/installation.h"

namespace talvera::testing {
namespace {

std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<TestCompany> Numbered(const std::vector<int>& numbers) {
  std::vector<TestCompany> companies;
  for (int n : numbers) companies.push_back({n, "EMPRESA " + std::to_string(n)});
  return companies;
}

// An installation with the given companies and a started workstation on it
// (title screen passed).
class Office {
 public:
  explicit Office(const std::vector<int>& numbers) {
    AddCompanies(inst_, Numbered(numbers));
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    // Page1Keys leaves a field typed full by itself: confirm mode off, as
    // Configuraciones sets it for fast typists (the delivered settings have it on).
    d_.ctx().mem.MMEMCONFIR = "-";
    RestoreConfirm(d_.ctx());
    d_.ResetBells();
  }

  // Main menu "1", "+" at the company prompt, page 1 typed, then `keys`.
  Outcome Create(const std::string& keys, const NewCompanyPage1& page = {}) {
    return d_.Run("1+" + Page1Keys(page) + keys, [](RunContext& c) { MainMenu(c); });
  }

  std::string Empresas() const { return FileBytes(inst_.File("SOCEMPRE.DBF")); }
  const Installation& inst() const { return inst_; }
  Driver& d() { return d_; }

 private:
  Installation inst_;
  Driver d_;
};

// Page 2 of a new company (an empty list, edited at once): one activity
// typed, "-" on the next line, Enter at the review question.
constexpr char kActivity[] = "COMERCIO AL POR MENOR{Enter}4711{Enter}-{Enter}";
// Page 4 (no persons yet): "-" on the blank line, Enter at the review
// question.
constexpr char kNoPersons[] = "-{Enter}";

struct NumberCase {
  const char* what;
  std::vector<int> existing;
  const char* keys;  // at "Alta Número"
  int expected;
};

TEST(NewCompany, CreatesTheCompanyWithEveryFieldOfPage1) {
  const NumberCase cases[] = {
      {"the next number after 1, 2 and 7", {1, 2, 7}, "+", 8},
      {"the first company of the installation", {}, "+", 1},
      {"a free number typed", {1, 2, 7}, "5{Enter}", 5},
      {"a number typed full", {1}, "998", 998},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    Office o(c.existing);
    Driver& d_ = o.d();
    NewCompanyPage1 page;
    page.perini = "010716";
    page.perfin = "300617";
    page.periodo = "2";
    std::map<std::string, std::string> while_open;
    std::string company_line;
    // "Alta Número"; an activity on page 2; page 3 shown and passed; page 4
    // left without persons.
    std::string page3_title;
    d_.Type("1+" + Page1Keys(page) + c.keys + kActivity);
    d_.keys().Call([&] { page3_title = d_.Row(3); });
    d_.Type(std::string("{Enter}") + kNoPersons);
    d_.keys().Call([&] {
      for (const char* field : {"CARACTER", "ESTADO", "CUENTA", "MEMORIA"}) {
        while_open[field] = CompanyField(o.inst(), c.expected, field);
      }
      company_line = d_.Text(1, 4, 30);
    });
    d_.keys().Type("-");  // leave the declaration menu
    ASSERT_EQ(d_.Run([](RunContext& ctx) { MainMenu(ctx); }), Outcome::kKeysRanOut);
    EXPECT_EQ(d_.Text(23, 4, 11), "¿ EMPRESA ?") << d_.Dump();
    EXPECT_EQ(while_open["CARACTER"], "R ");
    EXPECT_EQ(while_open["ESTADO"], "  ");
    EXPECT_EQ(while_open["MEMORIA"], "  ");
    EXPECT_EQ(Trimmed(company_line), "Empresa    : " +
                                         std::string(c.expected < 10    ? "  "
                                                     : c.expected < 100 ? " "
                                                                        : "") +
                                         std::to_string(c.expected) + " ALFA SL");
    EXPECT_EQ(CompanyField(o.inst(), c.expected, "CARACTER"), "  ")
        << "released on leaving the menu";
    const std::map<std::string, std::string> stored = {
        {"DELEG", "DELEGACION MADRID"},
        {"ADMIN", "ADMON CENTRO"},
        {"CODIGADM", "28601"},
        {"PERINI", "20160701"},
        {"PERFIN", "20170630"},
        {"PERIODO", "2"},
        {"CNAE", "6201"},
        {"NIF", "B12345678"},
        {"NOMBRE", "ALFA SL"},
        {"CODIGVIA", "CL"},
        {"NOMBRVIA", "MAYOR"},
        {"NUMERVIA", "12"},
        {"ESCALVIA", "A"},
        {"PISOVIA", "3"},
        {"PUERTVIA", "B"},
        {"TELEFONO", "915550000"},
        {"MUNIC", "MADRID"},
        {"PROVI", "MADRID"},
        {"CODIGPOS", "28013"},
        {"TOMO", "1234"},
        {"FOLIO", "56"},
        {"HOJA", "M-123"},
    };
    for (const auto& [field, value] : stored) {
      EXPECT_EQ(Trimmed(CompanyField(o.inst(), c.expected, field)), value) << field;
    }
    for (int n : c.existing) EXPECT_EQ(CompanyField(o.inst(), n, "CARACTER"), "  ");
    EXPECT_NE(page3_title.find("REGIMEN Y PERSONAL (3/4)"), std::string::npos) << page3_title;
    Workstation check(o.inst());
    const std::vector<TextRow> activities = ReadTextSection(Db(check.ctx(), c.expected), "I2");
    ASSERT_EQ(activities.size(), 1u) << "page 2 saved under the new number";
    EXPECT_EQ(activities[0].text.substr(0, 21), "COMERCIO AL POR MENOR");
    EXPECT_EQ(activities[0].text.substr(50, 6), "4711  ");
    EXPECT_TRUE(ReadTextSection(Db(check.ctx(), c.expected), "I3").empty()) << "page 3 only shown";
  }
}

TEST(NewCompany, IsReservedLikeAnOpenedCompanyUntilTheMenuIsLeft) {
  Office o({1, 2, 7});
  Driver& d_ = o.d();
  Workstation other(o.inst());
  Reservation while_open = Reservation::kNotFound;
  Reservation take_over = Reservation::kNotFound;
  d_.Type("1+" + Page1Keys(NewCompanyPage1()) + "+" + kActivity + "{Enter}" + kNoPersons);
  d_.keys().Call([&] {
    while_open = ReserveCompany(Db(other.ctx(), 8));
    // Without the row lock the claim still says its workstation is running.
    ASSERT_TRUE(d_.ctx().db.EMPRE.UnlockAll().ok());
    take_over = TakeOverCompany(Db(other.ctx(), 8));
  });
  d_.Type("-");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(while_open, Reservation::kInUse);
  EXPECT_EQ(take_over, Reservation::kInUse);
  EXPECT_EQ(ReserveCompany(Db(other.ctx(), 8)), Reservation::kReserved) << "free once left";
}

TEST(NewCompany, RefusesANumberInUseAndANextNumberOf999) {
  const struct {
    const char* what;
    std::vector<int> existing;
    const char* keys;
    const char* message;
  } cases[] = {
      {"a number in use", {1, 2, 7}, "7{Enter}", "  ¡ YA EXISTE ESTE NUMERO !"},
      {"the next number after 998", {3, 998}, "+", "  ¡ NUMERO DEMASIADO ALTO !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Office o(c.existing);
    Driver& d_ = o.d();
    const std::string before = o.Empresas();
    ASSERT_EQ(o.Create(c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(d_.Text(23, 4, 11), "Alta Número") << d_.Dump();
    EXPECT_EQ(Trimmed(d_.Text(23, 21, 57)), std::string("(-) Salir / (+) Correlativo") + c.message);
    EXPECT_EQ(d_.Bells(), 6)
        << "main menu, company prompt, ¿ CORRECTO ?, Alta Número, the refusal, Alta Número again";
    EXPECT_EQ(o.Empresas(), before) << "no row appended";
  }
}

TEST(NewCompany, MinusAtAltaNumeroLeavesNoTraceAndReturnsToThePrompt) {
  Office o({1, 2, 7});
  Driver& d_ = o.d();
  const std::string before = o.Empresas();
  ASSERT_EQ(o.Create("-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 11), "¿ EMPRESA ?") << d_.Dump();
  EXPECT_EQ(Trimmed(d_.Row(1)), "") << "row 1 blanked";
  EXPECT_EQ(d_.ctx().g.MNUMERO, 0);
  EXPECT_EQ(o.Empresas(), before);
  EXPECT_FALSE(d_.ctx().db.dbf.deleted_visible);
}

TEST(NewCompany, EscOnPage1AbandonsTheCreation) {
  Office o({1});
  Driver& d_ = o.d();
  const std::string before = o.Empresas();
  bool visible_during_page = false;
  d_.keys().Type("1+DELEG{Enter}");
  d_.keys().Call([&] { visible_during_page = d_.ctx().db.dbf.deleted_visible; });
  d_.keys().Type("{Esc}");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_TRUE(visible_during_page);
  EXPECT_EQ(d_.Text(23, 4, 11), "¿ EMPRESA ?") << d_.Dump();
  EXPECT_EQ(d_.ctx().g.MNUMERO, 0);
  EXPECT_EQ(o.Empresas(), before);
  EXPECT_FALSE(d_.ctx().db.dbf.deleted_visible);
}

TEST(NewCompany, DeletedRowsAreHiddenAgainWhenThePagesAreLeftHalfWay) {
  Office o({1});
  Driver& d_ = o.d();
  ASSERT_EQ(o.Create(""), Outcome::kKeysRanOut);  // waiting at "Alta Número"
  EXPECT_FALSE(d_.ctx().db.dbf.deleted_visible);
}

// ---- Page 1 on its own ------------------------------------------------------------

// Page 1 of a new company on a workstation: edited at once, from form 1.
class Page1Test : public ::testing::Test {
 protected:
  Page1Test() : ws_(inst_) { ws_.ctx().g.MNUMERO = 999; }

  Outcome Page1(const std::string& keys) {
    ws_.ResetBells();
    return ws_.Run(keys, [](RunContext& c) { F_DATOS1(c); });
  }

  Installation inst_;
  Workstation ws_;
};

TEST_F(Page1Test, RefusesWhatPage1DoesNotAccept) {
  constexpr char kForm1[] = "{Enter}{Enter}{Enter}";
  constexpr char kForm2[] = "{Enter}{Enter}1{Enter}";
  const struct {
    const char* what;
    std::string keys;
    Pos cursor;
    int bells;
  } cases[] = {
      {"a period starting in 2015", "010115", {6, 69}, 0},
      {"a period starting in 2017", "010117", {6, 69}, 0},
      {"the first day of 2016", "010116", {7, 69}, 0},
      {"an end before the start", "010616310516", {7, 69}, 0},
      {"an end 366 days after the start", "{Enter}010117", {7, 69}, 0},
      {"an end 365 days after the start", "{Enter}311216", {8, 72}, 0},
      {"a blank end", "{Enter}{Del}{Del}{Del}{Del}{Del}{Del}{Enter}", {7, 69}, 0},
      {"period type 4", "{Enter}{Enter}4", {8, 72}, 1},
      {"period type 3", "{Enter}{Enter}3", {9, 69}, 0},
      {"an empty NIF", std::string(kForm2) + "{Enter}", {12, 2}, 0},
      {"a NIF without its letter", std::string(kForm2) + "12345678{Enter}", {12, 2}, 0},
      {"a NIF completed, Enter again", std::string(kForm2) + "12345678{Enter}{Enter}", {12, 13}, 0},
      {"a NIF with its letter", std::string(kForm2) + "12345678Z{Enter}", {12, 13}, 0},
      {"an empty name", std::string(kForm2) + "B12345678{Enter}{Enter}", {12, 13}, 0},
      {"PgDn with an empty NIF", std::string(kForm2) + "{PgDn}", {12, 2}, 1},
      {"PgUp with an empty NIF", std::string(kForm2) + "{PgUp}", {12, 2}, 1},
      {"PgDn with the NIF typed", std::string(kForm2) + "B12345678{PgDn}", {15, 2}, 0},
      {"PgDn on an empty name", std::string(kForm2) + "B12345678{Enter}{PgDn}", {12, 13}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Page1(kForm1 + c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(ws_.Cursor(), c.cursor) << ws_.Dump();
    EXPECT_EQ(ws_.Bells(), c.bells);
  }
}

TEST_F(Page1Test, CompletesTheNifLetterAndShowsIt) {
  ASSERT_EQ(Page1("{Enter*3}{Enter}{Enter}1{Enter}12345678{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(12, 2, 10), " 12345678Z");
}

TEST_F(Page1Test, ShowsTheHelpOfEachField) {
  const struct {
    std::string keys;
    std::string help;
  } cases[] = {
      {"", ""},
      {"{Enter*3}{Enter}{Enter}", "1 : Año Natural / 2: No Natural / 3: <12 meses"},
      {"{Enter*3}{Enter}{Enter}1{Enter}", "Dato obligatorio . Cálculo Automático del N.I.F."},
      {"{Enter*3}{Enter}{Enter}1{Enter}B1{Enter}", "Dato obligatorio"},
      {"{Enter*3}{Enter}{Enter}1{Enter}B1{Enter}X{Enter}{Enter}", "Nombre Vía"},
      {"{Enter*3}{Enter}{Enter}1{Enter}B1{Enter}X{Enter}{PgDn}{Enter}{Enter}", "Código Postal"},
      {"{Enter*3}{Enter}{Enter}1{Enter}B1{Enter}X{Enter}{PgDn}{PgDn}{Enter}{Enter}", "Hoja"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(Page1(c.keys), Outcome::kKeysRanOut);
    EXPECT_EQ(Trimmed(ws_.Text(23, 1, 78)), (c.help.empty() ? "" : "   ") + c.help) << ws_.Dump();
  }
}

// An existing company: shown first, saved only after an edit.
TEST(ExistingCompanyPage1, IsShownFirstAndSavedOnlyAfterAnEdit) {
  Installation inst;
  TestCompany cinco{5, "CINCO SA"};
  cinco.estado = "- ";
  cinco.cuenta = "+ ";
  cinco.memoria = "+ ";
  AddCompanies(inst, {cinco});
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  ASSERT_EQ(ReserveCompany(Db(ctx, 5)), Reservation::kReserved);
  DbfTable& empre = ctx.db.EMPRE;
  ASSERT_TRUE(empre.SetField("NIF", "A11111111").ok());
  ASSERT_TRUE(empre.SetField("MUNIC", "SORIA").ok());
  ASSERT_TRUE(empre.GoTo(empre.RecNo()).ok());
  ctx.g.MNUMERO = 5;
  ctx.g.MREGISLIS = ctx.db.EMPRE.RecNo();
  const std::string before = FileBytes(inst.File("SOCEMPRE.DBF"));

  ASSERT_EQ(ws.Run("{Enter}", [](RunContext& c) { EXPECT_TRUE(F_DATOS1(c)); }), Outcome::kReturned);
  EXPECT_EQ(ws.Text(12, 13, 8), "CINCO SA");
  EXPECT_EQ(ws.Text(18, 2, 5), "SORIA");
  EXPECT_EQ(FileBytes(inst.File("SOCEMPRE.DBF")), before) << "shown and passed: nothing written";

  // "+" edits from the first field; the name is retyped.
  ASSERT_EQ(ws.Run("+{Enter*3}{Enter}{Enter}1{Enter}{Enter}CINCO DOS SA{Enter}{PgDn}{PgDn}{PgDn}"
                   "{Enter}",
                   [](RunContext& c) { EXPECT_TRUE(F_DATOS1(c)); }),
            Outcome::kReturned);
  EXPECT_EQ(Trimmed(CompanyField(inst, 5, "NOMBRE")), "CINCO DOS SA");
  EXPECT_EQ(Trimmed(CompanyField(inst, 5, "MUNIC")), "SORIA");
  for (const char* state : {"ESTADO", "CUENTA", "MEMORIA"}) {
    EXPECT_EQ(CompanyField(inst, 5, state), "  ") << state;
  }
  EXPECT_EQ(CompanyField(inst, 5, "CARACTER"), "R ") << "still reserved";
  EXPECT_EQ(Trimmed(ws.Text(1, 4, 40)), "Empresa    :   5 CINCO DOS SA");
  EXPECT_EQ(Trimmed(ctx.g.MNOMBRE), "CINCO DOS SA");
}

}  // namespace
}  // namespace talvera::testing

namespace talvera::testing {
namespace {

// Option 1 of the declaration menu for an existing company: the four pages
// in order, pages 2 and 4 through the list editor, each drawn from the next
// text block; the first page abandoned ends the sequence.
TEST(IdentificationPages, RunInOrderAndStopAtTheFirstAbandonedPage) {
  Office o({5});
  Driver& d = o.d();
  std::vector<std::string> titles;
  auto title = [&] {
    std::string row = d.Row(3);
    const size_t start = row.find("1.1.-");
    titles.push_back(start == std::string::npos ? row
                                                : row.substr(start, row.find(" ░", start) - start));
  };
  d.Type("15{Enter}1");
  d.keys().Call(title);
  d.Type("{Enter}");  // page 1 shown and passed
  d.keys().Call(title);
  d.Type(kActivity);
  d.keys().Call(title);
  d.Type("+0{PgDn}{PgDn}{PgDn}{PgDn}{Enter}");  // page 3 edited and saved
  d.keys().Call(title);
  d.Type("{Esc}");  // page 4 abandoned
  d.keys().Call(title);
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  const std::vector<std::string> expected = {
      "1.1.- DATOS DE IDENTIFICACION (1/4)",
      "1.1.- DATOS DE IDENTIFICACION : ACTIVIDADES (2/4)",
      "1.1.- DATOS DE IDENTIFICACION : REGIMEN Y PERSONAL (3/4)",
      "1.1.- DATOS DE IDENTIFICACION : PERSONAS (4/4)",
  };
  ASSERT_GE(titles.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4), expected);
  EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << "back in the declaration menu\n" << d.Dump();
  EXPECT_FALSE(d.ctx().db.dbf.deleted_visible);
  Workstation check(o.inst());
  EXPECT_EQ(ReadTextSection(Db(check.ctx(), 5), "I2").size(), 1u);
  EXPECT_EQ(ReadTextSection(Db(check.ctx(), 5), "I3").size(), 2u);
  EXPECT_EQ(CompanyField(o.inst(), 5, "CARACTER"), "R ");
}

TEST(IdentificationPages, AnAbandonedPage3SkipsPage4) {
  Office o({5});
  Driver& d = o.d();
  d.Type("15{Enter}1{Enter}-{Enter}+{Esc}");  // page 2 left at once, Esc on page 3
  ASSERT_EQ(d.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << d.Dump();
  Workstation check(o.inst());
  EXPECT_TRUE(ReadTextSection(Db(check.ctx(), 5), "I3").empty());
}

}  // namespace
}  // namespace talvera::testing
