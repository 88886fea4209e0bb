// The road of a declaration through the program's own menus: from the main
// menu to the other-data menu's settlement, the amount to pay, finishing
// with its bank data, the viewers that open afterwards, and a later change
// of the tax data that closes them again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "support/company_rows.h"
#include "support/datos_rows.h"
#include "support/driver.h"
#include "support/installation.h"

namespace talvera::testing {
namespace {

// The keys of the five adjustment screens that option 8 runs before the
// settlement, each accepted as shown.
const std::string kAdjustmentScreens = "{Enter*5}";

TEST(SettlementRoad, FromTheTaxBaseToAFinishedDeclarationAndBack) {
  Installation inst;
  AddCompanies(inst, {{4, "DELTA SA"}});
  {
    Workstation ws(inst);
    AddDatosRow(ws.ctx(), 4, "PE", {{51, 100000}});  // the result, taken as the base
  }
  Driver d;
  UseInstallation(d, inst);
  const auto look = [&d](std::string* into, int row) {
    d.keys().Call([&d, into, row] { *into = d.Row(row); });
  };
  std::string l5_result, state_after_settling, viewer_prompt, refusal, accounts_prompt;
  // Start-up, main menu "1", company 4; declaration menu "5", other-data
  // menu "8": the four settlement screens accepted as shown.
  d.Type("x14{Enter}58" + kAdjustmentScreens + "{Enter}{Enter}{Enter}");
  look(&l5_result, 18);
  d.Type("{Enter}");
  d.keys().Call([&] { state_after_settling = CompanyField(inst, 4, "ESTADO"); });
  // Back to the declaration menu; option 7: the list of what is missing
  // (this company has no NIF and no signer) gone past with "+", finished,
  // printed, the bank screen as shown, the accounts finished and printed,
  // the texts not.
  d.Type("-7+++{Enter}++-");
  // Option 8 opens the form viewer, option 9 the accounts viewer.
  d.Type("8");
  d.keys().Call([&] { viewer_prompt = d.Text(23, 4, 10); });
  d.Type("-9");
  d.keys().Call([&] { accounts_prompt = d.Text(23, 4, 10); });
  d.Type("-");
  // The settlement run again and left on its second screen: the tax data
  // have changed and the form viewer is closed again.
  d.Type("58{Enter}+{Esc}-8");
  look(&refusal, 23);
  ASSERT_EQ(d.Run([](RunContext& c) {
              StartUp(c);
              MainMenu(c);
            }),
            Outcome::kKeysRanOut)
      << d.Dump();
  EXPECT_NE(l5_result.find("25,000.00"), std::string::npos) << l5_result;
  EXPECT_EQ(state_after_settling, "L ");
  EXPECT_EQ(viewer_prompt, "¿ PAGINA ?");
  EXPECT_EQ(accounts_prompt, "¿ PAGINA ?");
  EXPECT_NE(refusal.find("¡ IMPUESTO DE SOCIEDADES INACABADO ! ... "), std::string::npos) << refusal;
  EXPECT_EQ(CompanyField(inst, 4, "ESTADO"), "  ");
  EXPECT_EQ(CompanyField(inst, 4, "CUENTA"), "+ ") << "the accounts keep their state";
  const std::vector<DatosRow> l5 = DatosRows(inst, 4, "L5");
  ASSERT_EQ(l5.size(), 1u);
  EXPECT_EQ(l5[0].value(19), 25000);
  EXPECT_EQ(DatosRows(inst, 4, "L1").size(), 1u);
}

}  // namespace
}  // namespace talvera::testing
