// The declaration menu: its options, the state tests of the two viewers,
// leaving (which frees the company) and a new company whose creation is
// abandoned.
#include "menus/declaration_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/company_rows.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

constexpr char kTaxUnfinished[] = "¡ IMPUESTO DE SOCIEDADES INACABADO ! ... ";
constexpr char kAccountsUnfinished[] = "¡ CUENTAS ANUALES INACABADAS ! ... ";

class DeclarationMenuTest : public ::testing::Test {
 protected:
  // Company `number` with the three states, on a started workstation.
  void SetUpCompany(const std::string& estado, const std::string& cuenta,
                    const std::string& memoria) {
    TestCompany c{4, "DELTA SA"};
    c.estado = estado;
    c.cuenta = cuenta;
    c.memoria = memoria;
    AddCompanies(inst_, {{1, "UNO SL"}, c});
    UseInstallation(d_, inst_);
    d_.Type("x");
    ASSERT_EQ(d_.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kReturned);
  }

  // Main menu "1", company 4, then `keys` in the declaration menu.
  Outcome Menu(const std::string& keys) {
    d_.ResetBells();
    return d_.Run("14{Enter}" + keys, [](RunContext& c) { MainMenu(c); });
  }

  std::string MessageLine() const {
    std::string line = d_.Text(23, 4, 75);
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  bool AtMenuPrompt() const {
    return d_.Text(5, 17, 27) == "[1] Datos de Identificación" &&
           d_.Text(23, 4, 10) == "¿ OPCION ?";
  }

  Installation inst_;
  Driver d_;
};

TEST_F(DeclarationMenuTest, ShowsTheCompanyAndTheNineOptions) {
  SetUpCompany("  ", "  ", "  ");
  d_.ctx().mem.MMEMLASER = "+";
  ASSERT_EQ(Menu(""), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(1, 4, 25), "Empresa    :   4 DELTA SA") << d_.Dump();
  EXPECT_EQ(d_.Text(3, 25, 28), " 1.- PREPARAR DECLARACIONES ");
  const std::vector<std::string> expected = {
      "[1] Datos de Identificación",
      "[2] Datos de Balance",
      "[3] Datos de Pérdidas y Ganancias",
      "[4] Datos de Estado de Cambios (Voluntario en I.S.)",
      "[5] Otros datos I. Sociedades",
      "[6] Otros datos Cuentas Anuales",
      "[7] Acabar Declaraciones",
      "[8] I. Sociedades: Visualizar/Internet",
      "[9] Cuentas Anuales: Visualizar/Depósito Digital",
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string row = d_.Text(5 + 2 * static_cast<int>(i), 17, 61);
    EXPECT_EQ(row.erase(row.find_last_not_of(' ') + 1), expected[i]);
  }
  EXPECT_EQ(MessageLine(), "¿ OPCION ?   [ ]  [-] Salir");
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
  EXPECT_EQ(d_.ctx().mem.MMEMLASER, "-");
  EXPECT_EQ(d_.ctx().g.MMENSAJE, "");
}

TEST_F(DeclarationMenuTest, OptionsOneToSevenComeBackToTheMenu) {
  SetUpCompany("  ", "  ", "  ");
  // Option 1 shows identification page 1 and options 2, 3 and 4 the first
  // page of their amount screens, each left with "-" at its review prompt;
  // options 5 and 6 are the other-data and accounts data menus, left with
  // "-"; option 7 refuses an unsettled declaration until a key is pressed.
  ASSERT_EQ(Menu("1-2-3-4-5-6-7x"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt()) << d_.Dump();
  EXPECT_EQ(d_.Bells(), 1 + 1 + 8 + 4 + 1 + 1 + 1)
      << "main menu, company prompt, the menu eight times, four review prompts, "
         "the other-data menu, the accounts data menu, the refusal to finish";
  EXPECT_EQ(d_.ctx().g.MNUMERO, 4);
  EXPECT_EQ(CompanyField(inst_, 4, "CARACTER"), "R ") << "still reserved";
}

TEST_F(DeclarationMenuTest, RefusesAnyOtherKey) {
  SetUpCompany("  ", "  ", "  ");
  ASSERT_EQ(Menu("0+"), Outcome::kKeysRanOut);
  EXPECT_TRUE(AtMenuPrompt());
  EXPECT_EQ(d_.Cursor(), (Pos{23, 18}));
}

TEST_F(DeclarationMenuTest, ASettledButUnfinishedDeclarationRefusesTheForms) {
  SetUpCompany("L ", "- ", "- ");
  std::string shown;
  d_.ResetBells();
  d_.Type("14{Enter}8");
  d_.keys().Call([&] { shown = d_.Text(23, 4, 41); });
  d_.Type("x");
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(shown, kTaxUnfinished);
  EXPECT_TRUE(AtMenuPrompt()) << "any key goes back to the menu\n" << d_.Dump();
  EXPECT_EQ(d_.Bells(), 1 + 1 + 1 + 1 + 1) << "menu, prompt, menu, refusal, menu again";
}

TEST_F(DeclarationMenuTest, AFinishedDeclarationOpensTheForms) {
  for (const char* estado : {"- ", "+ "}) {
    Installation inst;
    Driver d;
    TestCompany c{4, "DELTA SA"};
    c.estado = estado;
    AddCompanies(inst, {c});
    UseInstallation(d, inst);
    std::string viewer_prompt;
    d.Type("x14{Enter}8");
    d.keys().Call([&] { viewer_prompt = d.Text(23, 4, 10); });
    d.Type("-");  // leaves the viewer
    ASSERT_EQ(d.Run([](RunContext& ctx) {
      StartUp(ctx);
      MainMenu(ctx);
    }),
              Outcome::kKeysRanOut);
    EXPECT_EQ(viewer_prompt, "¿ PAGINA ?") << estado;
    EXPECT_EQ(d.Text(23, 4, 10), "¿ OPCION ?") << estado << d.Dump();
    EXPECT_EQ(d.Row(23).find("INACABADO"), std::string::npos);
  }
}

TEST_F(DeclarationMenuTest, UnfinishedAccountsRefuseTheAccountsViewer) {
  SetUpCompany("- ", "  ", "- ");
  ASSERT_EQ(Menu("9"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 35), kAccountsUnfinished) << d_.Dump();
}

TEST_F(DeclarationMenuTest, AccountsWithoutTheirTextsRefuseTheAccountsViewer) {
  SetUpCompany("- ", "+ ", "  ");
  ASSERT_EQ(Menu("9"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 35), kAccountsUnfinished);
}

TEST_F(DeclarationMenuTest, FinishedAccountsOpenTheAccountsViewer) {
  SetUpCompany("  ", "- ", "+ ");
  std::string viewer_prompt;
  d_.Type("14{Enter}9");
  d_.keys().Call([&] { viewer_prompt = d_.Text(23, 4, 10); });
  d_.Type("-");  // leaves the viewer
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(viewer_prompt, "¿ PAGINA ?");
  EXPECT_TRUE(AtMenuPrompt()) << d_.Dump();
  EXPECT_EQ(d_.Row(23).find("INACABADAS"), std::string::npos);
}

TEST_F(DeclarationMenuTest, TheStatesAreReadAtTheMomentOfTheChoice) {
  SetUpCompany("  ", "  ", "  ");
  d_.Type("14{Enter}");
  // While the menu waits, the declaration is finished (as option 7 does);
  // the menu must see it at once.
  d_.keys().Call([&] {
    RunContext& c = d_.ctx();
    ASSERT_TRUE(LocateCompany(Db(c, 4)));
    ASSERT_TRUE(c.db.EMPRE.RecLock(0).ok());
    ASSERT_TRUE(c.db.EMPRE.SetField("ESTADO", "- ").ok());
    ASSERT_TRUE(c.db.EMPRE.UnlockAll().ok());
  });
  std::string shown;
  d_.Type("8");
  std::string viewer_prompt;
  d_.keys().Call([&] {
    shown = d_.Row(23);
    viewer_prompt = d_.Text(23, 4, 10);
  });
  d_.Type("-");  // leaves the viewer
  ASSERT_EQ(d_.Run([](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(viewer_prompt, "¿ PAGINA ?");
  EXPECT_TRUE(AtMenuPrompt()) << d_.Dump();
  EXPECT_EQ(shown.find("INACABADO"), std::string::npos) << shown;
}

TEST_F(DeclarationMenuTest, LeavingFreesTheCompanyAndReturnsToThePrompt) {
  SetUpCompany("- ", "- ", "- ");
  ASSERT_EQ(Menu("-"), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 13), "¿ EMPRESA ?  ") << d_.Dump();
  EXPECT_EQ(CompanyField(inst_, 4, "CARACTER"), "  ");
  EXPECT_EQ(CompanyField(inst_, 4, "ESTADO"), "- ") << "nothing else changed";

  Driver other;
  UseInstallation(other, inst_);
  other.Type("x");
  ASSERT_EQ(other.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
  ASSERT_TRUE(LocateCompany(Db(other.ctx(), 4)));
  bool acquired = false;
  ASSERT_TRUE(other.ctx().db.EMPRE.TryRecLock(&acquired).ok());
  EXPECT_TRUE(acquired) << "no lock left behind";
}

TEST_F(DeclarationMenuTest, AnAbandonedNewCompanyReturnsToThePromptWithoutTheMenu) {
  SetUpCompany("  ", "  ", "  ");
  ASSERT_EQ(d_.Run("1+{Esc}", [](RunContext& c) { MainMenu(c); }), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Text(23, 4, 13), "¿ EMPRESA ?  ") << d_.Dump();
  EXPECT_EQ(d_.Text(5, 17, 10), std::string(10, ' ')) << "no declaration menu";
  EXPECT_EQ(d_.ctx().g.MNUMERO, 0);
  EXPECT_NE(d_.Row(23).find("(+) Alta"), std::string::npos);
}

}  // namespace
}  // namespace talvera::testing
