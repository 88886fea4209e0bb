// The main menu, its sub-menus and the confirmed exit, on a started
// workstation.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() {
    UseInstallation(d_, inst_);
    d_.Type("x");
    EXPECT_EQ(d_.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
    d_.ResetBells();
  }

  // Types `keys` into the main menu and runs it until it wants more.
  Outcome Menu(const std::string& keys) {
    return d_.Run(keys, [](RunContext& c) { MainMenu(c); });
  }

  // The texts from column 17 on rows 8, 10, 12 and 14.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int row = 8; row <= 14; row += 2) {
      std::string text = d_.Text(row, 17, 61);
      text.erase(text.find_last_not_of(' ') + 1);
      items.push_back(text);
    }
    return items;
  }

  Installation inst_;
  Driver d_;
};

TEST_F(MainMenuTest, ShowsTheThreeItemsAndAsksForAnOption) {
  ASSERT_EQ(Menu(""), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ") << d_.Dump();
  EXPECT_EQ(d_.Text(3, 28, 1), "░");
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"[1] Preparar Declaraciones", "[2] Listados Informativos",
                                      "[3] Mantenimiento de Ficheros", ""}));
  EXPECT_EQ(d_.Text(23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
}

TEST_F(MainMenuTest, RefusesAnyOtherKey) {
  ASSERT_EQ(Menu("5a{Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ");
  EXPECT_EQ(d_.Bells(), 1 + 3) << "the prompt's warning and one per refused key";
}

TEST_F(MainMenuTest, ListingsSubMenuRunsItsItemAndReturnsToItself) {
  ASSERT_EQ(Menu("2"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 26, 27), " 2.- LISTADOS INFORMATIVOS ") << d_.Dump();
  EXPECT_EQ(Items(),
            (std::vector<std::string>{
                "[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
                "[3] De Declaraciones Impresas", "[4] Total de Declarantes"}));

  // Listing 3 with its limits kept, left at its confirmation.
  ASSERT_EQ(Menu("23{Enter}{Enter}-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 26, 27), " 2.- LISTADOS INFORMATIVOS ") << "back to its sub-menu";
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));

  ASSERT_EQ(Menu("25-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ") << "5 refused, - back to the menu";
}

TEST_F(MainMenuTest, MaintenanceSubMenuRunsItsItemAndReturnsToItself) {
  ASSERT_EQ(Menu("3"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 24, 31), " 3.- MANTENIMIENTO DE FICHEROS ") << d_.Dump();
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"[1] Restaurar Indices", "[2] Eliminar una Declaración",
                                      "[3] Configuraciones", "[4] Traspaso desde 2015"}));
  // The transfer, left with a blank folder (typed full, it waits for Enter
  // with the delivered settings).
  ASSERT_EQ(Menu("34        {Enter}"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 24, 31), " 3.- MANTENIMIENTO DE FICHEROS ");
  ASSERT_EQ(Menu("3-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ");
}

TEST_F(MainMenuTest, PreparingDeclarationsAsksForTheCompanyAndMinusComesBack) {
  ASSERT_EQ(Menu("1"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 25, 28), " 1.- PREPARAR DECLARACIONES ") << d_.Dump();
  EXPECT_EQ(d_.Text(23, 4, 53), "¿ EMPRESA ?    0  (.) Buscar / (-) Salir / (+) Alta  ");
  EXPECT_EQ(d_.Text(23, 17, 3), "  0") << "the number field";
  EXPECT_EQ(d_.Cursor().row, 23);
  EXPECT_EQ(d_.ctx().g.MMENSAJE, "(+) Alta ");

  ASSERT_EQ(Menu("1-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ");
  EXPECT_EQ(d_.ctx().g.MMENSAJE, "");
  EXPECT_EQ(d_.ctx().g.MNUMERO, 0);
}

TEST_F(MainMenuTest, ExitAsksOverTheTitleScreen) {
  ASSERT_EQ(Menu("-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " SALIR DEL PROGRAMA ") << d_.Dump();
  EXPECT_NE(d_.Row(15).find("Impuesto de Sociedades"), std::string::npos) << "title screen";
  EXPECT_EQ(d_.Text(4, 0, 3), "║══") << "the title band box";
  EXPECT_EQ(d_.Text(23, 4, 46), "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú");
  EXPECT_EQ(d_.Cursor(), (Pos{23, 19}));
  EXPECT_FALSE(d_.ctx().con.confirm());
}

TEST_F(MainMenuTest, ExitMinusReturnsToTheMenuWithoutClosingAnything) {
  d_.ctx().mem.MMEMCONFIR = "+";
  ASSERT_EQ(Menu("-x-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(3, 29, 20), " MENU DE TALVERA-16 ") << d_.Dump();
  EXPECT_EQ(d_.Bells(), 1 + 1 + 1 + 1) << "menu, exit, refused x, menu again";
  EXPECT_TRUE(d_.ctx().db.EMPRE.is_open());
  EXPECT_TRUE(d_.ctx().db.TEXTO.is_open());
}

TEST_F(MainMenuTest, ExitPlusSaysGoodbyeAndClosesTheTables) {
  d_.ctx().mem.MMEMCONFIR = "+";
  ASSERT_EQ(Menu("-+"), Outcome::kReturned);
  EXPECT_EQ(d_.Text(23, 4, 48), "Salida de TALVERA-16. Gracias por su utilización");
  EXPECT_EQ(d_.display().last().RowText(23, 4, 9), "Salida de") << "shown before the end";
  EXPECT_FALSE(d_.ctx().db.TEXTO.is_open());
  EXPECT_FALSE(d_.ctx().db.EMPRE.is_open());
  EXPECT_FALSE(d_.ctx().db.CARAC.is_open());
  EXPECT_FALSE(d_.ctx().db.DATOS.is_open());
  EXPECT_TRUE(d_.ctx().con.confirm()) << "confirm mode back from the setting";
}

TEST(RunProgramTest, RunsStartUpAndTheMenuToTheConfirmedExit) {
  Installation inst;
  Driver d;
  UseInstallation(d, inst);
  d.Type("x2-3-1--+");  // through every item and out
  int code = -1;
  ASSERT_EQ(d.Run([&](RunContext& c) { code = RunProgram(c); }), Outcome::kReturned) << d.Dump();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(d.ctx().db.EMPRE.is_open());
}

}  // namespace
}  // namespace talvera::testing
