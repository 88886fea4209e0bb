#include "menus/declaration_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "accounts/accounts_entry.h"
#include "accounts/accounts_viewer.h"
#include "entry/balance.h"
#include "entry/equity_changes.h"
#include "entry/finishing.h"
#include "entry/identification.h"
#include "entry/profit_loss.h"
#include "entry/renta.h"
#include "forms/form_viewer.h"
#include "platform/cp850_literal.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/locks.h"
#include "store/store.h"
#include "tax/other_data_menu.h"

namespace talvera {
namespace {

constexpr std::string_view kTitle = " 1.- PREPARAR DECLARACIONES ";

struct Option {
  std::string_view text;
  void (*run)(RunContext&);
};

// Options 1 to 9 on rows 5, 7 ... 21 from column 17 (texts in code page
// 850; 8 and 9 run their viewer only when the states allow it).
const std::array<Option, 9> kOptions = {{
    {"[1] Datos de Identificación"_cp850, ENTRACAR},
    {"[2] Datos de Balance", ENTRABAL},
    {"[3] Datos de Pérdidas y Ganancias"_cp850, ENTRAPER},
    {"[4] Datos de Estado de Cambios (Voluntario en I.S.)", ENTRACAM},
    {"[5] Otros datos I. Sociedades", ENTRASOC},
    {"[6] Otros datos Cuentas Anuales", ENTRACUE},
    {"[7] Acabar Declaraciones", [](RunContext& c) { ACABAR(c); }},
    {"[8] I. Sociedades: Visualizar/Internet", VISUASOC},
    {"[9] Cuentas Anuales: Visualizar/Depósito Digital"_cp850, VISUACUE},
}};

constexpr std::string_view kTaxUnfinished = "¡ IMPUESTO DE SOCIEDADES INACABADO ! ... "_cp850;
constexpr std::string_view kAccountsUnfinished = "¡ CUENTAS ANUALES INACABADAS ! ... "_cp850;

void DrawMenu(RunContext& ctx) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, kTitle);
  for (size_t i = 0; i < kOptions.size(); ++i) {
    ctx.con.Say(5 + 2 * static_cast<int>(i), 17, kOptions[i].text);
  }
}

// The company row read again, as it is now in the file.
struct CompanyState {
  std::string estado, cuenta, memoria;
};

CompanyState ReadState(RunContext& ctx) {
  DbfTable& empre = ctx.db.EMPRE;
  Must(ctx, [&] { return empre.GoTo(static_cast<uint32_t>(ctx.g.MREGISLIS)); });
  return {std::string(empre.Text("ESTADO")), std::string(empre.Text("CUENTA")),
          std::string(empre.Text("MEMORIA"))};
}

void Refuse(RunContext& ctx, std::string_view message) {
  SoundWarning(ctx);
  MessageAndWait(ctx, message);
}

void RunOption(RunContext& ctx, int option) {
  if (option == 8) {
    const CompanyState state = ReadState(ctx);
    if (state.estado != "- " && state.estado != "+ ") return Refuse(ctx, kTaxUnfinished);
  }
  if (option == 9) {
    const CompanyState state = ReadState(ctx);
    if (state.cuenta == "  " || state.memoria == "  ") return Refuse(ctx, kAccountsUnfinished);
  }
  kOptions[static_cast<size_t>(option - 1)].run(ctx);
}

}  // namespace

void F_SOCENTRA(RunContext& ctx) {
  ctx.mem.MMEMLASER.assign(1, '-');  // the form viewers start in their non-laser layout
  if (ctx.g.MNUMERO == kNewCompanyNumber) {
    ENTRACAR(ctx);
    if (ctx.g.MNUMERO == 0) {
      ctx.g.MMENSAJE.clear();
      return;
    }
  }
  ctx.g.MMENSAJE.clear();
  for (;;) {
    DrawMenu(ctx);
    const char option = F_OPCION(ctx, "123456789-", ctx.g.MMENSAJE)[0];
    if (option == '-') break;
    RestoreMenuBackground(ctx);
    ShowCompanyLine(ctx);
    ctx.g.MMENSAJE.clear();
    RunOption(ctx, option - '0');
  }
  ReleaseCompany(Db(ctx));
}

}  // namespace talvera
