// Declarant selection: the company prompt (F_RENTA) reached from the main
// menu, its messages, the reservation against other workstations, and the
// name search window (F_LOCA).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/renta.h"
#include "menus/declaration_menu.h"
#include "menus/main_menu.h"
#include "platform/codepage.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// Thirteen companies, appended out of number order; 7 is left reserved by
// an interrupted run.  By number: 1 ALFA, 2 ABETOS, 3 CABRA, 4 OCA,
// 5 ABACO, 6 ROBLE, 7 ZETA, 8 NIDO, 9 ABEDUL, 10 PERA, 11 MANGO, 12 LIMA,
// 13 AZUL.
std::vector<TestCompany> Companies() {
  TestCompany abaco{5, "ABACO SA"};
  abaco.perini = Date::FromYmd(2016, 7, 1);
  abaco.perfin = Date::FromYmd(2017, 6, 30);
  TestCompany zeta{7, "ZETA SL"};
  zeta.caracter = "R ";
  return {{12, "LIMA SL"},  {3, "CABRA SL"},  zeta,
          {1, "ALFA SA"},   {9, "ABEDUL SL"}, abaco,
          {11, "MANGO SA"}, {2, "ABETOS SL"}, {8, "NIDO SL"},
          {4, "OCA SL"},    {10, "PERA SL"},  {6, "ROBLE SA"},
          {13, "AZUL SL"}};
}

// A started workstation of an installation with the companies above.
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    AddCompanies(inst_, Companies());
    Start(d_);
  }

  void Start(Driver& d) {
    UseInstallation(d, inst_);
    d.Type("x");
    EXPECT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    d.ResetBells();
  }

  // Main menu "1", then `keys` at the company prompt.
  Outcome Select(const std::string& keys) {
    return d_.Run("1" + keys, [](RunContext& c) { MainMenu(c); });
  }

  // The prompt line after the number field (from column 20), without
  // trailing blanks.
  std::string PromptLine() const {
    std::string line = d_.Text(23, 20, 59);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  // The list of the search window: "number name" per list row (15-19),
  // then the window's message line (21); the number starts at column 37.
  std::vector<std::string> ListRows() const {
    std::vector<std::string> rows;
    for (int row : {15, 16, 17, 18, 19, 21}) {
      std::string text = d_.Text(row, 37, 42);
      rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
    }
    return rows;
  }

  bool SearchWindowShown() const {
    return d_.Row(9).find("LOCALIZACION DE EMPRESAS") != std::string::npos;
  }

  Installation inst_;
  Driver d_;
};

constexpr char kPrompt[] = "  (.) Buscar / (-) Salir / ";

TEST_F(SelectionTest, AMissingCompanyIsReportedAndTheHintSurvives) {
  ASSERT_EQ(Select("77{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 13), "¿ EMPRESA ?  ");
  EXPECT_NE(PromptLine().find("(.) Buscar / (-) Salir / (+) Alta  ¡ NO EXISTE !"),
            std::string::npos)
      << d_.Dump();
  ASSERT_EQ(Select("77{Enter}78{Enter}"), Outcome::kKeysRanOut);
  EXPECT_NE(PromptLine().find("/ (+) Alta  ¡ NO EXISTE !"), std::string::npos)
      << "still the hint after two failures";
  EXPECT_EQ(Cp850ToUtf8(d_.ctx().g.MMENSAJE), "(+) Alta  ¡ NO EXISTE !");
}

TEST_F(SelectionTest, WithoutTheHintTheMessagesStandAlone) {
  // As the deletion task of file maintenance asks for its company.
  d_.ctx().g.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  d_.Type("77{Enter}");
  ASSERT_EQ(d_.Run([](RunContext& c) { F_RENTA(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + " ¡ NO EXISTE !");
  d_.Type("7{Enter}-");  // left by a run that ended: not taken over
  ASSERT_EQ(d_.Run([](RunContext& c) { F_RENTA(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + " ¡ EMPRESA RESERVADA !");
  d_.Type(".{Esc}");
  ASSERT_EQ(d_.Run([](RunContext& c) { F_RENTA(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "ELIJA DECLARACION");
}

TEST_F(SelectionTest, OnlyNumbersFrom1To998AreTaken) {
  ASSERT_EQ(Select("0{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Bells(), 1 + 1 + 1) << "menu, prompt, refused 0";
  EXPECT_EQ(d_.Text(23, 4, 13), "¿ EMPRESA ?  ") << "still the company prompt";
  EXPECT_EQ(d_.Cursor().row, 23);
  d_.ResetBells();
  ASSERT_EQ(Select("999"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Bells(), 1 + 1 + 1) << "999 is not a company number";
  EXPECT_EQ(PromptLine().find("NO EXISTE"), std::string::npos);
}

TEST_F(SelectionTest, ACompanyMarkedReservedIsRefusedAndLeftUnchanged) {
  const std::string before = ReadBytes(inst_.File("SOCEMPRE.DBF"));
  // Marked by a run that has ended: the offer to take it over, declined.
  ASSERT_EQ(Select("7{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 45), "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO") << d_.Dump();
  ASSERT_EQ(Select("7{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "(+) Alta  ¡ RESERVADA !") << d_.Dump();
  EXPECT_EQ(d_.Text(5, 17, 10), "          ") << "no declaration menu";
  EXPECT_EQ(ReadBytes(inst_.File("SOCEMPRE.DBF")), before) << "the row is not written";
  EXPECT_EQ(d_.ctx().g.MNUMERO, 7);
}

TEST_F(SelectionTest, ACompanyLeftByARunThatEndedCanBeTakenOver) {
  ASSERT_EQ(Select("7{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 73),
            "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO  [ ]  [+] Abrir / [-] Salir");
  EXPECT_EQ(d_.Cursor(), (Pos{23, 52}));
  d_.ResetBells();
  ASSERT_EQ(Select("7{Enter}x"), Outcome::kKeysRanOut);
  EXPECT_GE(d_.Bells(), 1) << "only + and - are answers";
  EXPECT_EQ(d_.Cursor(), (Pos{23, 52}));

  ASSERT_EQ(Select("7{Enter}+"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(1, 4, 24), "Empresa    :   7 ZETA SL") << d_.Dump();
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << "the declaration menu";
  EXPECT_EQ(CompanyField(inst_, 7, "CARACTER"), "R ");
  // Now held by a running workstation: refused to another one outright.
  Driver other;
  Start(other);
  ASSERT_EQ(other.Run("17{Enter}", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_NE(other.Text(23, 20, 59).find("(+) Alta  ¡ RESERVADA !"), std::string::npos)
      << other.Dump();
  // Leaving the declaration menu frees it.
  ASSERT_EQ(d_.Run("-", [](RunContext& c) { F_SOCENTRA(c); }), Outcome::kReturned);
  EXPECT_EQ(CompanyField(inst_, 7, "CARACTER"), "  ");
}

TEST_F(SelectionTest, ACompanyLockedByAnotherWorkstationIsRefused) {
  Driver other;
  Start(other);
  ASSERT_TRUE(LocateCompany(Db(other.ctx(), 5)));
  ASSERT_TRUE(other.ctx().db.EMPRE.RecLock(0).ok());

  ASSERT_EQ(Select("5{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "(+) Alta  ¡ RESERVADA !") << d_.Dump();
  EXPECT_EQ(CompanyField(inst_, 5, "CARACTER"), "  ");

  ASSERT_TRUE(other.ctx().db.EMPRE.UnlockAll().ok());
  ASSERT_EQ(Select("5{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(1, 4, 25), "Empresa    :   5 ABACO SA") << "free again";
}

TEST_F(SelectionTest, ACompanyOpenedByAnotherWorkstationIsRefused) {
  Driver other;
  Start(other);
  ASSERT_EQ(other.Run("15{Enter}", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  ASSERT_EQ(other.Text(1, 4, 25), "Empresa    :   5 ABACO SA") << other.Dump();
  ASSERT_EQ(CompanyField(inst_, 5, "CARACTER"), "R ");

  ASSERT_EQ(Select("5{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "(+) Alta  ¡ RESERVADA !");
}

TEST_F(SelectionTest, OpeningACompanyReservesItLoadsItAndShowsItOnRow1) {
  ASSERT_EQ(Select("5{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(1, 0, 30), "    Empresa    :   5 ABACO SA ") << d_.Dump();
  const Globals& g = d_.ctx().g;
  EXPECT_EQ(g.MNUMERO, 5);
  EXPECT_EQ(g.MNOMBRE, "ABACO SA" + std::string(27, ' '));
  EXPECT_EQ(g.MREGISLIS, 6) << "the sixth row appended";
  EXPECT_EQ(g.MPERINI, Date::FromYmd(2016, 7, 1));
  EXPECT_EQ(g.MPERFIN, Date::FromYmd(2017, 6, 30));
  EXPECT_EQ(g.MMENSAJE, "");
  EXPECT_EQ(CompanyField(inst_, 5, "CARACTER"), "R ");
  EXPECT_EQ(d_.Text(5, 17, 27), "[1] Datos de Identificación") << "the declaration menu";
}

TEST_F(SelectionTest, TheSearchListsNamesBeginningWithTheTextInNumberOrder) {
  ASSERT_EQ(Select(".AB{Enter}"), Outcome::kKeysRanOut);
  ASSERT_TRUE(SearchWindowShown()) << d_.Dump();
  EXPECT_EQ(d_.Text(11, 43, 25), "PRIMEROS DIGITOS A BUSCAR");
  EXPECT_EQ(d_.Text(12, 36, 14), "Número Nombre ");
  EXPECT_EQ(d_.Text(13, 43, 3), "AB ");
  EXPECT_EQ(ListRows(), (std::vector<std::string>{"   2  ABETOS SL", "   5  ABACO SA",
                                                  "   9  ABEDUL SL", "", "", ""}))
      << "CABRA holds AB but does not begin with it";
  EXPECT_EQ(d_.Text(15, 37, 4), "   2") << "mask 9999 at column 37";
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "(+) Alta") << "the hint is back";
  EXPECT_EQ(d_.ctx().con.A_VENTANA.size(), 1u) << "the window stays on screen";
}

TEST_F(SelectionTest, ChoosingANumberClosesTheWindowFirst) {
  ASSERT_EQ(Select(".AB{Enter}77{Enter}"), Outcome::kKeysRanOut);
  EXPECT_FALSE(SearchWindowShown()) << d_.Dump();
  EXPECT_TRUE(d_.ctx().con.A_VENTANA.empty());
  EXPECT_EQ(d_.Text(15, 36, 20), std::string(20, ' ')) << "what was under the window";
  EXPECT_NE(PromptLine().find("NO EXISTE"), std::string::npos);

  ASSERT_EQ(Select(".AB{Enter}9{Enter}"), Outcome::kKeysRanOut);
  EXPECT_TRUE(d_.ctx().con.A_VENTANA.empty());
  EXPECT_EQ(d_.Text(1, 4, 26), "Empresa    :   9 ABEDUL SL");
}

TEST_F(SelectionTest, NothingTypedListsEveryCompanyFiveAtATime) {
  ASSERT_EQ(Select(".{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows(), (std::vector<std::string>{
                            "   1  ALFA SA", "   2  ABETOS SL", "   3  CABRA SL", "   4  OCA SL",
                            "   5  ABACO SA", "      ¿ CONTINUAR ? [ ]  [-] Salir"}))
      << d_.Dump();
  EXPECT_EQ(d_.Cursor(), (Pos{21, 58}));

  ASSERT_EQ(Select(".{Enter}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows()[0], "   6  ROBLE SA");
  EXPECT_EQ(ListRows()[4], "  10  PERA SL");

  ASSERT_EQ(Select(".{Enter}{Enter} "), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows(), (std::vector<std::string>{"  11  MANGO SA", "  12  LIMA SL",
                                                  "  13  AZUL SL", "", "", ""}))
      << "a typed blank goes on too; the rows below the last are blanked";
  EXPECT_EQ(d_.Cursor().row, 23) << "back at the company prompt";
}

TEST_F(SelectionTest, MinusEndsTheListWhereItIs) {
  ASSERT_EQ(Select(".{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows(),
            (std::vector<std::string>{"   1  ALFA SA", "   2  ABETOS SL", "   3  CABRA SL",
                                      "   4  OCA SL", "   5  ABACO SA", ""}));
  EXPECT_EQ(d_.Cursor().row, 23);
}

TEST_F(SelectionTest, TheContinueAnswerTakesOnlyBlankOrMinus) {
  ASSERT_EQ(Select(".{Enter}x7+"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Cursor(), (Pos{21, 58}));
  EXPECT_EQ(ListRows()[0], "   1  ALFA SA");
}

TEST_F(SelectionTest, NoMoreCompaniesAfterAFullScreenSaysSo) {
  ASSERT_EQ(Select(".A{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows()[4], "  13  AZUL SL") << "exactly five begin with A";
  EXPECT_EQ(d_.Cursor(), (Pos{21, 58}));
  ASSERT_EQ(Select(".A{Enter}{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows(),
            (std::vector<std::string>{"      ¡ NO HAY EMPRESAS !", "", "", "", "", ""}));
}

TEST_F(SelectionTest, NoMatchSaysThereAreNoCompanies) {
  ASSERT_EQ(Select(".XYZ{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(ListRows(),
            (std::vector<std::string>{"      ¡ NO HAY EMPRESAS !", "", "", "", "", ""}));
  EXPECT_TRUE(SearchWindowShown());
  EXPECT_EQ(
      d_.Text(20, 35, 45), "║" + std::string() +
                               [] {
                                 std::string line;
                                 for (int i = 0; i < 43; ++i) line += "═";
                                 return line;
                               }() +
                               "║")
      << "blanking the list keeps the frame of the message band";
}

TEST_F(SelectionTest, EscInTheSearchWindowClosesIt) {
  ASSERT_EQ(Select(".AB{Esc}"), Outcome::kKeysRanOut);
  EXPECT_FALSE(SearchWindowShown()) << d_.Dump();
  EXPECT_TRUE(d_.ctx().con.A_VENTANA.empty());
  EXPECT_EQ(PromptLine(), std::string(kPrompt) + "(+) Alta");
  EXPECT_EQ(d_.ctx().con.Binding(kEsc), nullptr) << "Esc unbound again";
}

TEST_F(SelectionTest, MinusLeavesThePromptForTheMainMenu) {
  ASSERT_EQ(Select("5{Enter}--"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ") << d_.Dump();
  EXPECT_EQ(d_.Text(1, 1, 78), std::string(78, ' '));
  EXPECT_EQ(d_.ctx().g.MNUMERO, 0);
  EXPECT_EQ(d_.ctx().g.MMENSAJE, "");
}

}  // namespace
}  // namespace talvera::testing
